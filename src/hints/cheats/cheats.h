#pragma once

#include "app/api/item_assets.h"
#include "app/api/cancellation.h"
#include "app/api/session.h"
#include "hints/api/hints.h"
#include "interaction/api/items.h"
#include "interaction/items/grabbable.h"
#include "player/api/player.h"
#include "player/api/controls.h"
#include "puzzles/api/items_facade.h"
#include "ui/api/canvas_root.h"

namespace Tolbarrows::Data::Progression::Cheat {

using Game::Hints::ICheatElement;
using Game::Hints::ICheatItem;
using Game::Interaction::IGrabbable;

/// A power-up target of the level: the hint book and the radars ask for it by `Name` under the `CheaterManager`, and
/// its consequences are the `IOnCheat` components of its own object.
class CheatElement : public Component, public virtual ICheatElement {
protected:
    std::string text;

public:
    COMPONENT(CheatElement, Component, FIELD(text));

    std::string TextToDisplay() const override { return text; }
    /// Starts every consequence of its own object, in component order, and waits for them all.
    virtual Task<> DoOnCheatConsequences(CancellationToken token);
};

/// Where the radar looks for an item. A missing item (none in the level, or used up) counts as not active: the
/// providers with an alternative answer it, the others answer none.
class CheatItemPositionProvider : public Component {
public:
    COMPONENT(CheatItemPositionProvider, Component);

    virtual std::optional<Vector3> GetItemPosition(Ref<IGrabbable> item);

protected:
    static bool IsActive(const Ref<IGrabbable>& item);
    static std::optional<Vector3> PositionOf(const Ref<IGrabbable>& item);
};

/// Hands the player the first copy of an item of the level, put in play if it was not. A copy already used up is no
/// item: the power-up then does nothing.
class CheatItem : public CheatElement, public virtual ICheatItem {
protected:
    Ref<CheatItemPositionProvider> positionProvider;
    Ref<ItemDataAsset> grabbableItemDataAsset;
    Ref<Game::Items::Spawn::IItemsFacade> itemsFacade;
    Ref<Game::Player::IPlayer> player;

public:
    COMPONENT(CheatItem, CheatElement, FIELD(positionProvider), FIELD(grabbableItemDataAsset), SERVICE(itemsFacade),
              SERVICE(player));

    std::string Name() const override;
    std::optional<Vector3> ElementPosition() const override;
    Task<> DoCheat(CancellationToken token) override;
    Ref<IGrabbable> GrabbableItem() const override { return const_cast<CheatItem*>(this)->GetItem(); }
    virtual Ref<IGrabbable> GetItem();

protected:
    /// The grabbable of that object, unless the object is missing or its item used up.
    static Ref<IGrabbable> Usable(const Ref<SceneObject>& object);
};

/// An item placed in the scene by hand rather than spawned.
class CheatItemInScene final : public CheatItem {
    Ref<Game::Interaction::Grabbable> grabbableItem;
    bool getIfNotActive = false;

public:
    COMPONENT(CheatItemInScene, CheatItem, FIELD(grabbableItem), FIELD(getIfNotActive));

    std::optional<Vector3> ElementPosition() const override;
    Ref<IGrabbable> GetItem() override;
    void SetGrabbableItem(Ref<Game::Interaction::Grabbable> item) { grabbableItem = std::move(item); }
};

/// Runs the power-ups that the hint book asks for, by the name of the element below it. Exactly one active element
/// below the manager may answer each name.
class CheaterManager final : public Component {
    Ref<::Tolbarrows::Views::ICanvasRoot> canvasRoot;
    Ref<Game::Input::IGameInputControllerManager> gameInput;
    Ref<ICancellationTokenProvider> ctProvider;
    Ref<IGameRestarter> gameRestarter;
    Ref<Game::Hints::IHintsUIView> hintsView;

public:
    COMPONENT(CheaterManager, Component, SERVICE(canvasRoot), SERVICE(gameInput), SERVICE(ctProvider),
              SERVICE(gameRestarter));

    /// Empty, with an error in the log, when no element or several answer the name.
    Ref<ICheatElement> GetCheatElement(std::string name);
    Task<> Cheat(std::string name, CancellationToken token);
    void CheatRequested(std::string name);
    void InitCheater();

protected:
    void Start() override;
    void OnDestroy() override;
};

} // namespace Tolbarrows::Data::Progression::Cheat
