/*
 * Copies an entry prefab for each hint of the data, hands the hint to the copy and keeps the
 * copies' typed views as the book's item and puzzle lists.
 */
#include "ui/widgets/hints_ui_loader.h"

#include "hints/book/hint_views.h"

namespace Tolbarrows::UI::Utilities {

namespace {

template <class View>
List<Ref<View>> Build(ITolbarrowsFactory& factory, const HintsLoaderData& config,
                      const List<Ref<Game::Hints::IHintData>>& entries) {
    List<Ref<View>> views;
    for (const Ref<Game::Hints::IHintData>& entry : entries) {
        const Ref<SceneObject> copy = factory.InstantiatePrefab(config.entryTemplate);
        copy->SetParent(config.parent, true);
        // Joining a parent can change a copy's local scale, so the scale is set after SetParent,
        // not before.
        copy->SetLocalScale({1, 1, 1});
        copy->Find<Game::Hints::IHintDataView>()->Initialize(entry);
        views.Add(copy->Find<View>());
    }
    return views;
}

} // namespace

void HintsUILoader::Initialize(Ref<Game::Hints::IHintsData> data) {
    ItemViews = Build<Game::Hints::IHintItemView>(*factory, itemsConfig, data->Items());
    PuzlesViews = Build<Game::Hints::IHintPuzleView>(*factory, puzlesConfig, data->Puzles());
}

} // namespace Tolbarrows::UI::Utilities
