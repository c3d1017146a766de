/*
 * Reads and writes typed values in the player preferences, passing every key through the same
 * prefix rule. Awake builds one key rule and gives a copy to both the reader and the writer, so a
 * value saved by one is found by the other.
 */
#include "state/settings/save_load_service.h"

#include "platform/storage/preferences.h"

namespace Tolbarrows::Data {

// With prefix "a_", "Music" is stored as "a_Music", or as "Music" when exempt. Exempting a key
// later makes values saved under the prefixed name unreachable through it.
std::string PrefixedKeys::Effective(const std::string& key) const {
    if (keysToIgnorePrefix && keysToIgnorePrefix->Contains(key))
        return key;
    return prefix + key;
}

bool LoadService::HasKey(std::string key) {
    return Preferences::Has(keys.Effective(key));
}

int LoadService::LoadIntProperty(std::string propertyName) {
    return Preferences::GetInt(keys.Effective(propertyName));
}

std::string LoadService::LoadStringProperty(std::string propertyName) {
    return Preferences::GetString(keys.Effective(propertyName));
}

bool LoadService::LoadBoolProperty(std::string propertyName) {
    // Bools are stored as the ints 1 and 0; any other number reads as false.
    return Preferences::GetInt(keys.Effective(propertyName)) == 1;
}

float LoadService::LoadFloatProperty(std::string propertyName) {
    return Preferences::GetFloat(keys.Effective(propertyName));
}

void LoadService::DeleteKey(std::string key) {
    Preferences::Delete(keys.Effective(key));
}

void SaveService::SaveStringProperty(std::string propertyName, std::string saveString) {
    Preferences::SetString(keys.Effective(propertyName), std::move(saveString));
}

void SaveService::SaveIntProperty(std::string propertyName, int saveInt) {
    Preferences::SetInt(keys.Effective(propertyName), saveInt);
}

void SaveService::SaveBoolProperty(std::string propertyName, bool saveBool) {
    Preferences::SetInt(keys.Effective(propertyName), saveBool ? 1 : 0);
}

void SaveService::SaveFloatProperty(std::string propertyName, float saveFloat) {
    Preferences::SetFloat(keys.Effective(propertyName), saveFloat);
}

void SaveLoadService::Awake() {
    Log::Info("Init SaveLoad Service");
    // Copies the designers' list, so later exemptions must go into sharedKeys. Without a list the
    // pointer stays null, which Effective accepts.
    if (keysToIgnorePrefix)
        sharedKeys = std::make_shared<List<std::string>>(*keysToIgnorePrefix);
    const PrefixedKeys keys{prefix, sharedKeys};
    // The word class is needed because the accessor of the same name hides the type here.
    loadService = MakeShared<class LoadService>(keys);
    saveService = MakeShared<class SaveService>(keys);
}

} // namespace Tolbarrows::Data
