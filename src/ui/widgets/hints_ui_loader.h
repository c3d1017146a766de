#pragma once

#include "app/api/factory.h"
#include "hints/api/hints.h"
#include "platform/canvas/controls.h"

namespace Tolbarrows::UI::Utilities {

/// One list of the hint book: where it scrolls, the entry to copy and where the copies go.
struct HintsLoaderData {
    Ref<ScrollRect> scroll;
    Ref<SceneObject> entryTemplate;
    Ref<Transform> parent;

    RECORD(FIELD(scroll), members.AddField("template", this->entryTemplate), FIELD(parent));
};

/// Builds the hint book's two lists, one entry per page of the data in its order. Building again makes new entries
/// and leaves the old ones where they are.
class HintsUILoader final : public Component {
public:
    List<Ref<Game::Hints::IHintItemView>> ItemViews;
    List<Ref<Game::Hints::IHintPuzleView>> PuzlesViews;
    HintsLoaderData itemsConfig;
    HintsLoaderData puzlesConfig;

    COMPONENT(HintsUILoader, Component, FIELD(itemsConfig), FIELD(puzlesConfig), SERVICE(factory));

    void Initialize(Ref<Game::Hints::IHintsData> data);

private:
    Ref<ITolbarrowsFactory> factory;
};

} // namespace Tolbarrows::UI::Utilities
