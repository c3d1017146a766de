#pragma once

#include "app/api/audio.h"
#include "app/api/cancellation.h"
#include "app/api/item_data.h"
#include "app/api/localization.h"
#include "environment/api/book.h"
#include "environment/api/noise.h"
#include "hints/api/hint_save.h"
#include "interaction/api/interactable.h"
#include "interaction/api/text_contracts.h"
#include "player/api/controls.h"
#include "player/api/player.h"
#include "state/api/checkable_events.h"
#include "ui/api/canvas_root.h"
#include "ui/api/device_keyboard.h"
#include "ui/api/messages.h"

namespace Tolbarrows::Game::Interaction {

/// Shows a line for `duration` seconds, 0 meaning the message view's own time. The use lasts as long as the line.
/// Without a message view the reaction fails, after `OnShowText`.
class ShowTextOnInteract : public OnInteract, public virtual ITextShower {
    std::string text;
    float duration = 0;
    Ref<ICanvasRoot> canvasRoot;
    Ref<ILocalizationService> locService;

public:
    COMPONENT(ShowTextOnInteract, OnInteract, FIELD(text), FIELD(duration), SERVICE(canvasRoot), SERVICE(locService));
    Task<> DoOnInteract(CancellationToken token) override;
};

/// A line about something done out of the player's sight, such as a door opened upstairs. It waits until `after`
/// seconds of play have passed: the clock of play stands still while the hint book or a menu is open, so the line comes
/// once they are shut and never lies over their buttons. The use does not wait for it.
class ShowTextInPlayOnInteract : public OnInteract {
    std::string text;
    float after = 0.3f;
    float duration = 0;
    Ref<ICanvasRoot> canvasRoot;
    Ref<ILocalizationService> locService;
    Ref<ICancellationTokenProvider> ctProvider;

public:
    COMPONENT(ShowTextInPlayOnInteract, OnInteract, FIELD(text), FIELD(after), FIELD(duration), SERVICE(canvasRoot),
              SERVICE(locService), SERVICE(ctProvider));
    Task<> DoOnInteract(CancellationToken token) override;
};

class ShowTextOnInteractWithFontSize : public OnInteract {
    std::string text;
    float duration = 0;
    int maxFontSize = 0;
    Ref<ICanvasRoot> canvasRoot;
    Ref<ILocalizationService> locService;

public:
    COMPONENT(ShowTextOnInteractWithFontSize, OnInteract, FIELD(text), FIELD(duration), FIELD(maxFontSize),
              SERVICE(canvasRoot), SERVICE(locService));
    Task<> DoOnInteract(CancellationToken token) override;
};

/// One line for empty hands and another for any held item: which item is held does not matter.
class ShowTextOnInteractByItemCondition : public OnInteract {
    std::string responseTextWithoutItem;
    std::string responseTextWithWrongItem;
    Ref<ICanvasRoot> canvasRoot;
    Ref<IPlayer> player;
    Ref<ILocalizationService> locService;

public:
    COMPONENT(ShowTextOnInteractByItemCondition, OnInteract, FIELD(responseTextWithoutItem),
              FIELD(responseTextWithWrongItem), SERVICE(canvasRoot), SERVICE(player), SERVICE(locService));
    Task<> DoOnInteract(CancellationToken token) override;
};

/// A line with every "{0}" replaced by a second localised text, shown until the named event is achieved.
class ShowTextModifiableOnInteract : public OnInteract {
    std::string text;
    std::string replaceText;
    std::string checkEventToShowOrNot;
    Ref<ICanvasRoot> canvasRoot;
    Ref<ILocalizationService> locService;
    Ref<ICheckableEventsProvider> checkableEvents;

public:
    COMPONENT(ShowTextModifiableOnInteract, OnInteract, FIELD(text), FIELD(replaceText), FIELD(checkEventToShowOrNot),
              SERVICE(canvasRoot), SERVICE(locService), SERVICE(checkableEvents));
    Task<> DoOnInteract(CancellationToken token) override;
};

/// How many of the listed events are achieved, as "{0}" and, with `showMaxCount`, "{1}" out of the list's length. An
/// empty list counts as complete; an empty text for the case shows nothing.
class ShowModifiableTextByCheckableEventCountOnInteract : public OnInteract {
    std::string notCompletedCountText;
    std::string completedCountText;
    bool showMaxCount = false;
    List<std::string> checkableEventsToCount;
    Ref<ICanvasRoot> canvasRoot;
    Ref<ICheckableEventsProvider> checkableEvents;
    Ref<ILocalizationService> locService;

public:
    COMPONENT(ShowModifiableTextByCheckableEventCountOnInteract, OnInteract, FIELD(notCompletedCountText),
              FIELD(completedCountText), FIELD(showMaxCount), FIELD(checkableEventsToCount), SERVICE(canvasRoot),
              SERVICE(checkableEvents), SERVICE(locService));
    Task<> DoOnInteract(CancellationToken token) override;
};

/// The same count with the designer's two placeholders, both always replaced.
class ShowModifiableTextByCheckableEventCountAmountOnInteract : public OnInteract {
    std::string notCompletedCountText;
    std::string completedCountText;
    List<std::string> checkableEventsToCount;
    std::string completeAmountReplaceString = "{x}";
    std::string totalAmountReplaceString = "{y}";
    Ref<ICanvasRoot> canvasRoot;
    Ref<ICheckableEventsProvider> checkableEvents;
    Ref<ILocalizationService> locService;

public:
    COMPONENT(ShowModifiableTextByCheckableEventCountAmountOnInteract, OnInteract, FIELD(notCompletedCountText),
              FIELD(completedCountText), FIELD(checkableEventsToCount), FIELD(completeAmountReplaceString),
              FIELD(totalAmountReplaceString), SERVICE(canvasRoot), SERVICE(checkableEvents), SERVICE(locService));
    Task<> DoOnInteract(CancellationToken token) override;
};

/// Counts the achievements of one event, repeated ones included, with a progress line for each, and at exactly the
/// target shows the completion line and achieves the follow-up event. The count survives the end of a game.
class ShowModifiableTextByCheckableEventRepeatedCountOnInteract : public Component {
    std::string onAchieveEventMessage;
    std::string replaceStringX = "{x}";
    std::string replaceStringY = "{y}";
    std::string onCompleteEventsMessage;
    int checkableEventAmount = 0;
    std::string checkableEventName;
    std::string onAchieveEventCountEventName;
    Ref<ICanvasRoot> canvasRoot;
    Ref<ICheckableEventsProvider> checkableEvents;
    Ref<ILocalizationService> locService;
    Ref<ICancellationTokenProvider> cancellationTokenProvider;
    int eventAchievedAmount = 0;

    void Start() override;
    void HandleAchieve();

public:
    COMPONENT(ShowModifiableTextByCheckableEventRepeatedCountOnInteract, Component, FIELD(onAchieveEventMessage),
              FIELD(replaceStringX), FIELD(replaceStringY), FIELD(onCompleteEventsMessage), FIELD(checkableEventAmount),
              FIELD(checkableEventName), FIELD(onAchieveEventCountEventName), SERVICE(canvasRoot),
              SERVICE(checkableEvents), SERVICE(locService), SERVICE(cancellationTokenProvider));

    int EventAchievedAmount() const { return eventAchievedAmount; }
};

/// Reveals an item's description once for good: the unlock is saved with the hints, so later games show nothing.
/// The line is started, not awaited.
class ShowDescriptionHintOnInteract : public OnInteract {
    float duration = 0;
    Ref<IItemData> itemAsset;
    Color hintTextColor{0, 0, 0, 0};
    Ref<ICanvasRoot> canvasRoot;
    Ref<ILocalizationService> locService;
    Ref<Hints::IHintsMediator> hintsMediator;

public:
    COMPONENT(ShowDescriptionHintOnInteract, OnInteract, FIELD(duration), FIELD(itemAsset), FIELD(hintTextColor),
              SERVICE(canvasRoot), SERVICE(locService), SERVICE(hintsMediator));
    Task<> DoOnInteract(CancellationToken token) override;
};

class NextBookPageOnInteract : public OnInteract {
    Ref<Environment::IBook> book;

public:
    COMPONENT(NextBookPageOnInteract, OnInteract, FIELD(book));
    Task<> DoOnInteract(CancellationToken token) override;
};

class PreviousBookPageOnInteract : public OnInteract {
    Ref<Environment::IBook> book;

public:
    COMPONENT(PreviousBookPageOnInteract, OnInteract, FIELD(book));
    Task<> DoOnInteract(CancellationToken token) override;
};

/// Turns |`pageMovement`| / 2 double pages, back when it is negative; the book's own turns move its index by 2.
class ChangeBookPageOnInteract : public OnInteract {
    Ref<Environment::IBook> book;
    int pageMovement = 2;

public:
    COMPONENT(ChangeBookPageOnInteract, OnInteract, FIELD(book), FIELD(pageMovement));
    Task<> DoOnInteract(CancellationToken token) override;
};

/// Opens the game's keyboard and lasts until it closes, however it closes, then hands over the text typed, which may
/// be empty. The wait is in real time and no cancellation of the use ends it; an unload closes the keyboard.
class ShowDeviceKeyboardOnInteract : public OnInteract {
    Ref<ICanvasRoot> canvasRoot;

public:
    COMPONENT(ShowDeviceKeyboardOnInteract, OnInteract, SERVICE(canvasRoot));

    Event<std::string> OnIntroduceTextInKeyboard;

    Task<> DoOnInteract(CancellationToken token) override;
};

class ShowTrapInteractableButtonOnInteract : public OnInteract {
    Ref<IGameInputControllerManager> gameInputControllerManager;

public:
    COMPONENT(ShowTrapInteractableButtonOnInteract, OnInteract, SERVICE(gameInputControllerManager));
    Task<> DoOnInteract(CancellationToken token) override;
};

/// The sound of each line of the `ITextShower` on its own object, with a noise at the object.
class PlaySoundOnShowText : public Component {
    std::string audioName;
    NoiseIntensity noiseIntensity = NoiseIntensity::Silence;
    Ref<IAudioProvider> audioProvider;
    Ref<INoiseManager> noiseManager;
    Ref<ITextShower> textShower;

    void Start() override;
    void HandleShowText();

public:
    COMPONENT(PlaySoundOnShowText, Component, FIELD(audioName), FIELD(noiseIntensity), SERVICE(audioProvider),
              SERVICE(noiseManager));
};

} // namespace Tolbarrows::Game::Interaction
