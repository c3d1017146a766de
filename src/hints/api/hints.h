#pragma once

#include "hints/api/hint_save.h"
#include "ui/api/menus.h"

namespace Engine {
class Image;
}

namespace Tolbarrows::Game::Interaction {
class IGrabbable;
}

namespace Tolbarrows::Game::Hints {

class IHintModule;
class ShowTextSource;

/// Where radar requests come from: the element's name and whether to switch it on.
class IRadarListener : public virtual Object {
public:
    Event<std::string, bool> OnRadar;
    Event<std::string, bool> OnAdvancedRadar;
};

/// The hint book screen, found among the game views by type.
class IHintsUIView : public virtual IUIView, public virtual IGameView {
public:
    /// The name of the element whose power-up the player asked for.
    Event<std::string> OnCheat;

    virtual List<Ref<IHintModule>> Modules() const = 0;
    virtual Ref<IHintModule> SelectedModule() const = 0;
    virtual void SelectItemAndShow(Ref<IItemData> item) = 0;
    virtual void SelectPuzleAndShow(Ref<IPuzleData> puzzle) = 0;
    /// As a click on a linked entry does.
    virtual void SelectItem(Ref<IItemData> item) = 0;
    virtual void SelectPuzle(Ref<IPuzleData> puzzle) = 0;
    virtual void Init() = 0;
};

/// A list entry of the hint book for an item.
class IHintItemView : public virtual Object {
public:
    virtual Ref<IHintItemData> ItemData() const = 0;
};

class IHintPuzleView : public virtual Object {
public:
    virtual Ref<IHintPuzleData> PuzleData() const = 0;
};

/// A power-up target, found by exact name under the level's power-up manager.
class ICheatElement : public virtual Object {
public:
    virtual std::string Name() const = 0;
    /// A localisation key of a text about the element.
    virtual std::string TextToDisplay() const = 0;
    /// For the radar; none while the element is nowhere to be found (an item not in the level, or used up).
    virtual std::optional<Vector3> ElementPosition() const = 0;
    virtual Task<> DoCheat(CancellationToken token) = 0;
};

/// A power-up target that hands the player an item.
class ICheatItem : public virtual ICheatElement {
public:
    virtual Ref<IGrabbable> GrabbableItem() const = 0;
};

/// Where the radar looks for an item; none when it has nowhere to point.
class ICheatItemPositionProvider : public virtual Object {
public:
    virtual std::optional<Vector3> GetItemPosition(Ref<IGrabbable> item) = 0;
};

class ICheatElementSelector : public virtual Object {
public:
    virtual Ref<ICheatElement> CheatElementSelected() = 0;
};

/// Names one puzzle-skip target, such as the element on a locker chosen at random for the game.
class CheatElementSelector : public Component, public virtual ICheatElementSelector {
public:
    COMPONENT(CheatElementSelector, Component);
};

/// One consequence of a power-up.
class IOnCheat : public virtual Object {
public:
    virtual Task<> DoOnCheat(CancellationToken token) = 0;
};

/// Turns a hint's key into what the player reads, and shows it.
class IShowTextSource : public virtual Object {
public:
    virtual Task<> ShowText(std::string text, CancellationToken token, Color colour) = 0;
    virtual std::string GetFinalText(std::string text) = 0;
};

/// A named checkable event that must be achieved (mandatory) or must not be.
struct HintCondition {
    std::string conditionName;
    bool isMandatory = false;

    RECORD(FIELD(conditionName), FIELD(isMandatory));
};

/// One hint of an interactable, in priority order.
struct HintInfo {
    /// The localisation key of the text.
    std::string hint;
    Ref<IShowTextSource> textSource;
    /// All must hold; none means the hint always applies.
    List<HintCondition> conditions;
    bool canBeRepeated = false;
    /// Set the first time it is shown; it lasts for one game.
    bool hasBeenShown = false;

    RECORD(FIELD(hint), FIELD(textSource), FIELD(conditions), FIELD(canBeRepeated), FIELD(hasBeenShown));
};

/// The hints of one interactable.
class IInteractableHint : public virtual Object {
public:
    /// The hint key and the final message.
    Event<std::string, std::string> OnShowHint;

    /// Computed by `UpdateHint`.
    virtual bool HintAvailable() const = 0;
    virtual List<HintInfo> Hints() const = 0;
    /// The hint the last update chose, or none.
    virtual std::optional<HintInfo> LastHint() const = 0;
    /// The first time, it marks the hint shown and chooses the next one.
    virtual Task<> ShowHint(CancellationToken token) = 0;
    /// The first hint that may still be shown and whose conditions hold.
    virtual bool UpdateHint() = 0;
};

/// The hint diary: the interactables' hints and the current recipe.
class IHintsManager : public virtual Object {
public:
    Event<> OnAddHint;

    virtual List<Ref<IInteractableHint>> Hints() const = 0;
    virtual void AddInteractableHint(Ref<IInteractableHint> hint) = 0;
    virtual void OnShowHint(std::string hintKey, std::string hintMessage) = 0;
    /// Keeps the recipe as the diary's current one and raises `OnAddHint`.
    virtual void OnShowRecipe(std::string recipePwd, std::string recipeTitle, List<std::string> recipeItems) = 0;
    virtual Task<> OpenHintsMenu(CancellationToken token) = 0;
    virtual Ref<Image> VideoIcon() const = 0;
    virtual Ref<Image> HintIcon() const = 0;
    virtual Color HintMessageColor() const = 0;
};

/// Opens the hint book; completes when it is closed, or at once without one.
class IHintsService : public virtual Object {
public:
    virtual Task<> OpenHintsView(CancellationToken token) = 0;
};

class IRouteMission;

/// What a route hint says and where its radar points.
class IRouteHintData : public virtual Object {
public:
    virtual std::string Name() const = 0;
    virtual std::string NameLocalizationTerm() const = 0;
    virtual std::string HintLocalizationTerm() const = 0;
    virtual std::string RadarElementName() const = 0;
    virtual Ref<Sprite> Icon() const = 0;
};

/// The designer asset of one route hint. Its name, upper-cased, tags the advert that unlocks the hint; the radar
/// element is looked up by exact name among the level's power-up elements.
class RouteHintData final : public Asset, public virtual IRouteHintData {
    std::string hintName;
    /// Shown while the hint is locked.
    std::string nameLocalizationTerm;
    /// Shown once it is unlocked.
    std::string hintLocalizationTerm;
    std::string radarNameTerm;
    Ref<Sprite> hintIcon;

public:
    DATA_ASSET(RouteHintData, Asset, FIELD(hintName), FIELD(nameLocalizationTerm), FIELD(hintLocalizationTerm),
               FIELD(radarNameTerm), FIELD(hintIcon));

    std::string Name() const override { return hintName; }
    std::string NameLocalizationTerm() const override { return nameLocalizationTerm; }
    std::string HintLocalizationTerm() const override { return hintLocalizationTerm; }
    std::string RadarElementName() const override { return radarNameTerm; }
    Ref<Sprite> Icon() const override { return hintIcon; }
};

/// One hint of a route mission, unlocked by rewarded video.
class IRouteHint : public virtual Object {
public:
    Event<bool> OnForceFail;
    Event<bool> OnUnlock;
    Event<> OnInit;
    Event<Ref<IRouteHint>> OnAchieved;
    Event<Ref<IRouteHint>> OnFail;

    virtual int Index() const = 0;
    virtual std::string RadarElementName() const = 0;
    virtual std::string HintLocalizationName() const = 0;
    virtual std::string HintLocalizationDescription() const = 0;
    virtual bool Completed() const = 0;
    virtual bool Failed() const = 0;
    virtual bool Unlocked() const = 0;
    virtual bool OnlyShowOnFail() const = 0;
    virtual std::string Name() const = 0;
    virtual Ref<RouteHintData> HintData() const = 0;
    virtual void Init(int index) = 0;
    virtual void Erase() = 0;
    virtual void UnlockHint() = 0;
    virtual void OnFailHint() = 0;
    virtual void ForceFail(bool state) = 0;
    virtual void SetRouteHintData(Ref<RouteHintData> data) = 0;
};

/// One mission of a route and its hints.
class IRouteMission : public virtual Object {
public:
    Event<Ref<IRouteMission>, Ref<IRouteHint>> OnCompleteHint;
    Event<Ref<IRouteMission>, Ref<IRouteHint>> OnFailHint;
    Event<Ref<IRouteMission>> OnComplete;
    Event<Ref<IRouteMission>> OnFail;

    virtual int Index() const = 0;
    virtual bool Completed() const = 0;
    virtual std::string Name() const = 0;
    virtual std::string MissionTitle() const = 0;
    virtual List<Ref<IRouteHint>> Hints() const = 0;
    virtual void Init(int index) = 0;
    virtual void Erase() = 0;
    virtual void AchieveHint(Ref<IRouteHint> hint) = 0;
    virtual void FailHint(Ref<IRouteHint> hint) = 0;
};

/// The missions of the current route and the hint being followed.
class IRouteHintsManager : public virtual Object {
public:
    Event<> OnHint;
    Event<> OnStopRadar;
    Event<Ref<IRouteMission>, Ref<IRouteHint>> OnUpdateHint;
    Event<Ref<IRouteMission>> OnMissionCompleted;
    Event<Ref<IRouteMission>> OnMissionStarted;

    virtual int CurrentHintIndex() const = 0;
    virtual void SetCurrentHintIndex(int index) = 0;
    virtual int CurrentMissionIndex() const = 0;
    virtual void SetCurrentMissionIndex(int index) = 0;
    virtual bool IsRadarEnabled() const = 0;
    virtual Ref<IRouteMission> CurrentMission() const = 0;
    /// Empty when the hint index lies outside the mission's hints.
    virtual Ref<IRouteHint> CurrentHint() const = 0;
    virtual List<Ref<IRouteMission>> CurrentMissions() const = 0;
    virtual void SetCurrentMissions(List<Ref<IRouteMission>> missions) = 0;
    virtual void CompleteMission(Ref<IRouteMission> mission) = 0;
    virtual void GoToNextHint() = 0;
    virtual void GoToPrevHint() = 0;
    virtual void ShowHint(int missionIndex, int hintIndex) = 0;
    virtual void DoHint(Ref<IRouteMission> mission, Ref<IRouteHint> hint) = 0;
    virtual void FailHint(Ref<IRouteMission> mission, Ref<IRouteHint> hint) = 0;
    virtual void UnlockCurrentHint() = 0;
    virtual void UnlockHint(int missionIndex, int hintIndex) = 0;
    virtual void ChangeCurrentHint(int missionIndex, int hintIndex) = 0;
    virtual void StopRadar() = 0;
    virtual void SetRadarState(bool state) = 0;
    virtual void DoRadar(std::string name, bool enable) = 0;
};

} // namespace Tolbarrows::Game::Hints
