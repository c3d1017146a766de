#pragma once

#include "ads/api/ads.h"
#include "app/api/audio.h"
#include "app/api/cancellation.h"
#include "hints/book/hint_views.h"
#include "platform/canvas/controls.h"
#include "platform/canvas/graphic.h"
#include "platform/canvas/text.h"
#include "state/api/checkable_events.h"
#include "state/api/local_save.h"
#include "ui/api/canvas_root.h"
#include "ui/widgets/settings_widget.h"

namespace Tolbarrows::Game::Hints {

/// The base of every part of a hint page.
class HintContentView : public Component, public virtual IHintContentView {
public:
    COMPONENT(HintContentView, Component);
};

/// A part of a page that starts locked behind its unlock button and opens for a rewarded video. Its saver, on the same
/// object, remembers the unlock; without one the part is locked again at every fill.
class UnlockableHintContentView : public HintContentView, public virtual IHintUnlockableView {
protected:
    Ref<Button> unlockButton;
    std::string unlockContentAudioName;
    std::string adPlacementName;
    Ref<ICheckableEventsProvider> checkableEventsProvider;
    Ref<Monetization::Ads::IAdsRVDisplayer> adsRVDisplayer;
    Ref<IAudioProvider> audioProvider;
    Ref<ILocalDataSaver> localDataSaver;
    Ref<IHintData> data;

public:
    COMPONENT(UnlockableHintContentView, HintContentView, FIELD(unlockButton), FIELD(unlockContentAudioName),
              FIELD(adPlacementName), SERVICE(checkableEventsProvider), SERVICE(adsRVDisplayer), SERVICE(audioProvider),
              SERVICE(localDataSaver));

    Ref<IHintModuleSave> SaveModule() const override;
    void OnClickUnlock() override;
    virtual void Initialize(Ref<IHintData> entry);
    virtual bool CanUnlock() = 0;
    virtual void OnLockContent();
    virtual void OnSuccessClickToUnlock();
    virtual void OnFailClickToUnlock() {}
    virtual void OnUnlocked();
    virtual void SetContentUnlocked();

protected:
    void Awake() override;
    void OnDestroy() override;
    /// The entry's power-up gates: every required event achieved and no forbidding one.
    bool CanCheat();
    /// Shows the one-line message popup, without waiting for it.
    void ShowBlockedMessage(Ref<::Tolbarrows::Views::ICanvasRoot> canvasRoot,
                            Ref<ICancellationTokenProvider> ctProvider, std::string messageKey);

private:
    static Task<> WatchToUnlock(Ref<UnlockableHintContentView> self);
    mutable Ref<IHintModuleSave> saveModule;
};

/// The description of a page.
class HintTextView final : public UnlockableHintContentView {
    Ref<Text> textMesh;

public:
    COMPONENT(HintTextView, UnlockableHintContentView, FIELD(textMesh));

    void SetText(std::string text);
    bool CanUnlock() override { return true; }
};

/// An icon holder of a listing part, with the name of what it shows beside the icon when it has a label.
struct HintHolder {
    Ref<Image> spriteHolder;
    Ref<SceneObject> content;
    Ref<Button> button;
    Ref<LocalizedText> label;
    bool busy = false;

    RECORD(FIELD(spriteHolder), FIELD(content), FIELD(button), FIELD(label), FIELD(busy));
};

/// The icons of the places where the page's element lies. While locked they are transparent.
class HintImagesView final : public UnlockableHintContentView {
    List<HintHolder> images;

public:
    COMPONENT(HintImagesView, UnlockableHintContentView, FIELD(images));

    void SetIcons(List<Ref<Sprite>> sprites);
    /// The localisation terms of the places, one a holder as the icons.
    void SetNames(List<std::string> terms);
    bool CanUnlock() override { return true; }
    void OnLockContent() override;
    void SetContentUnlocked() override;

private:
    void SetAlpha(float alpha);
};

/// The puzzles that need the page's item; a press reports the puzzle. While locked they are transparent.
class HintPuzlesView final : public UnlockableHintContentView {
    List<HintHolder> puzleHolders;
    std::string clickedPuzleSoundName;

public:
    COMPONENT(HintPuzlesView, UnlockableHintContentView, FIELD(puzleHolders), FIELD(clickedPuzleSoundName));

    Event<Ref<IPuzleData>> OnClickPuzleEvent;

    void SetPuzles(List<Ref<IPuzleData>> puzzles);
    bool CanUnlock() override { return true; }
    void OnLockContent() override;
    void SetContentUnlocked() override;

private:
    void SetAlpha(float alpha);
};

/// The items and then the sub-puzzles that the page's puzzle needs, on one set of holders.
class HintItemsAndPuzlesView final : public UnlockableHintContentView {
    List<HintHolder> itemHolders;
    std::string clickedItemSoundName;

public:
    COMPONENT(HintItemsAndPuzlesView, UnlockableHintContentView, FIELD(itemHolders), FIELD(clickedItemSoundName));

    Event<Ref<IItemData>> OnClickItemEvent;
    Event<Ref<IPuzleData>> OnClickPuzleEvent;

    void SetItems(List<Ref<IItemData>> items);
    void SetPuzles(List<Ref<IPuzleData>> puzzles);
    void SetData(List<Ref<IItemData>> items, List<Ref<IPuzleData>> puzzles);
    bool CanUnlock() override { return true; }

private:
    HintHolder* FreeHolder();
};

/// A plain list of items, as the puzzles part lists puzzles.
class HintItemsView final : public UnlockableHintContentView {
    List<HintHolder> itemHolders;
    std::string clickedItemSoundName;

public:
    COMPONENT(HintItemsView, UnlockableHintContentView, FIELD(itemHolders), FIELD(clickedItemSoundName));

    Event<Ref<IItemData>> OnClickItemEvent;

    void SetItems(List<Ref<IItemData>> items);
    bool CanUnlock() override { return true; }
};

/// The power-up part: once unlocked, its button asks for the power-up while the entry's gates allow it.
class HintCheatView final : public UnlockableHintContentView, public virtual IHintCheatView {
    Ref<Button> cheatButton;
    std::string textElementTempBlocked;
    Ref<::Tolbarrows::Views::ICanvasRoot> canvasRoot;
    Ref<ICancellationTokenProvider> ctProvider;

public:
    COMPONENT(HintCheatView, UnlockableHintContentView, FIELD(cheatButton), FIELD(textElementTempBlocked),
              SERVICE(canvasRoot), SERVICE(ctProvider));

    bool CanUnlock() override { return CanCheat(); }
    void OnFailClickToUnlock() override;
    void SetContentUnlocked() override { UnlockableHintContentView::SetContentUnlocked(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnCheatClicked();
};

/// A radar part. Its checkbox does not change on a press: the toggle decides, by the character being played and the
/// entry's gates.
class HintRadarView final : public UnlockableHintContentView, public virtual IHintRadarView {
    Ref<UI::Widgets::CustomCheckboxWidget> radarCheckbox;
    std::string textElementTempBlocked;
    Ref<::Tolbarrows::Views::ICanvasRoot> canvasRoot;
    Ref<ICancellationTokenProvider> ctProvider;

public:
    COMPONENT(HintRadarView, UnlockableHintContentView, FIELD(radarCheckbox), FIELD(textElementTempBlocked),
              SERVICE(canvasRoot), SERVICE(ctProvider));

    void Initialize(Ref<IHintData> entry) override;
    bool CanUnlock() override;
    void OnFailClickToUnlock() override;
    void OnUnlocked() override;
    void SetContentUnlocked() override;
    void UpdateEnableView(bool check);
    void StopAndDisable();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static Task<> SwitchOnAfterUnlock(Ref<HintRadarView> self);
    bool PlayingCharacter();
    void ToggleRadar();
};

/// The savers' base: it remembers nothing.
class SaveHintModuleBase : public Component, public virtual IHintModuleSave {
public:
    COMPONENT(SaveHintModuleBase, Component);

    void OnSave(Ref<IHintData>) override {}
    bool Unlocked(Ref<IHintData>) override { return false; }
};

} // namespace Tolbarrows::Game::Hints
