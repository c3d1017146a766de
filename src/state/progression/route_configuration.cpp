/*
 * Keeps the highest difficulty reached on one route as an integer property, under a key built from
 * routeIndex. LoadData has to run before SaveMaxDifficulty, which compares against the loaded
 * field.
 */
#include "state/api/route_configuration.h"

namespace Tolbarrows::Data {
namespace {

std::string KeyOf(int routeIndex) {
    return "MaxDifficultyAchieved_" + std::to_string(routeIndex);
}

} // namespace

void RouteConfiguration::LoadData(Ref<ISaveLoadService> store) {
    const Ref<ILoadService> load = store->LoadService();
    const std::string key = KeyOf(routeIndex);
    // -1 means no record, so a first result of 0 still counts as higher.
    maxDifficultyAchieved = load->HasKey(key) ? load->LoadIntProperty(key) : -1;
}

void RouteConfiguration::SaveMaxDifficulty(Ref<ISaveLoadService> store, int value) {
    // An equal value is written again: with 3 held, 2 is dropped while 3 and 4 are saved.
    if (value < maxDifficultyAchieved)
        return;
    maxDifficultyAchieved = value;
    store->SaveService()->SaveIntProperty(KeyOf(routeIndex), value);
}

} // namespace Tolbarrows::Data
