#pragma once

#include "hints/api/hints.h"

namespace Engine {
class RectTransform;
}

namespace Tolbarrows::Game::Hints {

/// A page entry made by the views rather than read from designer data: it keeps its forbidding events itself, set
/// once, and leaves the rest to its maker.
class HintData : public virtual IHintData {
public:
    List<std::string> EventsNotAchievedToUnlockCheat() const override { return eventsNotAchieved; }
    /// Later calls change nothing.
    void SetEventsNotAchievedToUnlockCheat(List<std::string> events) {
        if (eventsNotAchievedSet)
            return;
        eventsNotAchieved = std::move(events);
        eventsNotAchievedSet = true;
    }

private:
    List<std::string> eventsNotAchieved;
    bool eventsNotAchievedSet = false;
};

/// A list entry that can be selected and unselected.
class ISelectableView : public virtual Object {
public:
    Event<> OnSelect;
    Event<> OnUnselect;

    virtual Ref<Engine::RectTransform> GetRectTransform() const = 0;
    virtual void Select() = 0;
    virtual void UnSelect() = 0;
};

/// A list entry of the hint book, with the page data it stands for.
class ISelectableHintView : public virtual ISelectableView {
public:
    Event<Ref<ISelectableHintView>> OnSelectHintView;

    virtual Ref<IHintData> Data() const = 0;
    virtual void SetData(Ref<IHintData> data) = 0;
    virtual void SetCompleted() = 0;
};

/// What the list loader fills: the entry is itself the selectable.
class IHintDataView : public virtual Object {
public:
    virtual void Initialize(Ref<IHintData> entry) = 0;
    virtual Ref<ISelectableHintView> Selectable() = 0;
};

/// One page of the book. Requests carry the page's element name and are raised only once a page was filled.
class IHintModule : public virtual Object {
public:
    /// A part of the page was unlocked.
    Event<> OnGetDirtyEvent;
    Event<std::string> OnCheatRequested;
    Event<std::string, bool> OnRadarRequested;
    Event<std::string, bool> OnAdvancedRadarRequested;

    virtual void UpdateData(Ref<IHintData> entry) = 0;
    virtual Ref<::Tolbarrows::Views::IWindow> View() = 0;
};

class IHintItemModule : public virtual IHintModule {
public:
    Event<Ref<IPuzleData>> OnClickedLinkedPuzleEvent;
};

class IHintPuzleModule : public virtual IHintModule {
public:
    Event<Ref<IItemData>> OnClickLinkedItemEvent;
    Event<Ref<IPuzleData>> OnClickLinkedPuzleEvent;
};

/// Remembers that one part of a page was unlocked, in the hint book's save record.
class IHintModuleSave : public virtual Object {
public:
    /// Sets the flag; the write follows from the page's dirty event.
    virtual void OnSave(Ref<IHintData> entry) = 0;
    virtual bool Unlocked(Ref<IHintData> entry) = 0;
};

class IHintContentView : public virtual Object {};

class IHintUnlockableView : public virtual Object {
public:
    Event<> OnClickUnlockEvent;

    virtual Ref<IHintModuleSave> SaveModule() const = 0;
    virtual void OnClickUnlock() = 0;
};

class IHintCheatView : public virtual Object {
public:
    Event<> OnCheatRequested;
};

class IHintRadarView : public virtual Object {
public:
    Event<bool> OnRadarRequested;
};

/// The scenes' source of the hint data when loaded by path. The mediator takes its data from its own reference.
class IHintsSource : public virtual Object {
public:
    virtual Ref<IHintsData> Data() const = 0;
    virtual void Initialize() = 0;
    virtual void Initialize(std::string path) = 0;
};

} // namespace Tolbarrows::Game::Hints
