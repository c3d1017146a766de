/*
 * Changes a control when its location button prepares to be locked, selected or unlocked. Three
 * abstract bases find the button's interface in Awake and subscribe one reaction each; macros then
 * build effects on each base that set a button's interactability, a text's colour or an image's
 * enabled state from a value kept in the effect. Control runs from the prepare event to the base's
 * virtual method, and so to the effect's override. No effect puts back what was there before, so a
 * change that must be undone needs a second effect on another event.
 */
#include "platform/canvas/controls.h"
#include "ui/api/menus.h"

namespace Tolbarrows::UI::ButtonBehaviours {

// Each base reacts to one prepare event of the location button named by the designer, or else found on its own
// object or the nearest parent; without one it never reacts.

class OnButtonPrepareLocked : public Component {
protected:
    Ref<IButtonLockeable> lockeable;

public:
    COMPONENT(OnButtonPrepareLocked, Component, FIELD(lockeable));

protected:
    // An effect that overrides Awake has to call this one, or the event is never subscribed and
    // the effect stays silent.
    void Awake() override {
        if (!lockeable)
            lockeable = FindInParent<IButtonLockeable>();
        // The pointer names a virtual method, so the call lands in the effect's override, even
        // though the base subscribes before the effect has looked for its own control.
        if (lockeable)
            lockeable->OnPrepareLocked.Subscribe(this, &OnButtonPrepareLocked::PrepareLocked);
    }
    // The event passes no argument, so what to apply has to be held in the effect's own fields.
    virtual void PrepareLocked() = 0;
};

// Searches for IButtonSelectable by itself, so it can settle on a different object from the one a
// locked effect beside it finds, if the nearest parents with the two interfaces differ.
class OnButtonPrepareSelected : public Component {
protected:
    Ref<IButtonSelectable> selectable;

public:
    COMPONENT(OnButtonPrepareSelected, Component, FIELD(selectable));

protected:
    void Awake() override {
        // The search runs in Awake only: moving the object under another button later does not
        // change which button it follows.
        if (!selectable)
            selectable = FindInParent<IButtonSelectable>();
        if (selectable)
            selectable->OnPrepareSelected.Subscribe(this, &OnButtonPrepareSelected::PrepareSelected);
    }
    // Runs each time the event fires. The effects below assign a fixed value, so a repeated call
    // sets the same value again.
    virtual void PrepareSelected() = 0;
};

// Pairs with OnButtonPrepareLocked where a change has to be reversed: with state false on the
// locked effect and true on the unlocked one, a button stops being interactable on lock and
// becomes so again on unlock.
class OnButtonPrepareUnlocked : public Component {
protected:
    Ref<IButtonUnlockeable> unlockeable;

public:
    COMPONENT(OnButtonPrepareUnlocked, Component, FIELD(unlockeable));

protected:
    void Awake() override {
        if (!unlockeable)
            unlockeable = FindInParent<IButtonUnlockeable>();
        if (unlockeable)
            unlockeable->OnPrepareUnlocked.Subscribe(this, &OnButtonPrepareUnlocked::PrepareUnlocked);
    }
    // An effect built on this base has to pass this method's name as its Reaction argument, or its
    // override does not compile.
    virtual void PrepareUnlocked() = 0;
};

// Each effect fills its empty control from its own object after the base has found the button's interface.

#define CREWMOOR_INTERACTABLE_ON(Self, Base, Reaction)                                                                 \
    class Self final : public Base {                                                                                   \
        Ref<Button> button;                                                                                            \
        bool state = false;                                                                                            \
                                                                                                                       \
    public:                                                                                                            \
        COMPONENT(Self, Base, FIELD(button), FIELD(state));                                                            \
                                                                                                                       \
    protected:                                                                                                         \
        void Awake() override {                                                                                        \
            Base::Awake();                                                                                             \
            if (!button)                                                                                               \
                button = Find<Button>();                                                                               \
        }                                                                                                              \
        void Reaction() override {                                                                                     \
            button->SetInteractable(state);                                                                            \
        }                                                                                                              \
    };

// Paints the text in one fixed colour. Left unset, that colour is white and not the text's current
// one, so an effect with no colour chosen still changes a dark label. A text on another object has
// to be assigned in the field, since only the base's search for the button goes up the parents.
#define CREWMOOR_COLOR_TEXT_ON(Self, Base, Reaction)                                                                   \
    class Self final : public Base {                                                                                   \
        Ref<Text> text;                                                                                                \
        Color color = Colors::white;                                                                                   \
                                                                                                                       \
    public:                                                                                                            \
        COMPONENT(Self, Base, FIELD(text), FIELD(color));                                                              \
                                                                                                                       \
    protected:                                                                                                         \
        void Awake() override {                                                                                        \
            Base::Awake();                                                                                             \
            if (!text)                                                                                                 \
                text = Find<Text>();                                                                                   \
        }                                                                                                              \
        void Reaction() override {                                                                                     \
            text->SetColor(color);                                                                                     \
        }                                                                                                              \
    };

// Switches the image component and not its whole object. The default state is false, so an effect
// left as it is turns the image off at its event. To show a picture on lock and remove it on
// unlock, the locked effect gets true and the unlocked one keeps false.
#define CREWMOOR_IMAGE_ENABLED_ON(Self, Base, Reaction)                                                                \
    class Self final : public Base {                                                                                   \
        Ref<Image> image;                                                                                              \
        bool state = false;                                                                                            \
                                                                                                                       \
    public:                                                                                                            \
        COMPONENT(Self, Base, FIELD(image), FIELD(state));                                                             \
                                                                                                                       \
    protected:                                                                                                         \
        void Awake() override {                                                                                        \
            Base::Awake();                                                                                             \
            if (!image)                                                                                                \
                image = Find<Image>();                                                                                 \
        }                                                                                                              \
        void Reaction() override {                                                                                     \
            image->EnableComponent(state);                                                                             \
        }                                                                                                              \
    };

// Each line becomes one complete class, and the macro already ends in a semicolon. The last
// argument must be the pure virtual method of the base named second: this line gives a class on
// OnButtonPrepareLocked whose PrepareLocked calls SetInteractable(state). The value fields belong
// to each class, so effects for different events on one object can hold different values.
CREWMOOR_INTERACTABLE_ON(SetButtonInteractableOnPrepareLocked, OnButtonPrepareLocked, PrepareLocked)
CREWMOOR_INTERACTABLE_ON(SetButtonInteractableOnPrepareSelected, OnButtonPrepareSelected, PrepareSelected)
CREWMOOR_INTERACTABLE_ON(SetButtonInteractableOnPrepareUnlocked, OnButtonPrepareUnlocked, PrepareUnlocked)
CREWMOOR_COLOR_TEXT_ON(SetColorTextOnPrepareLocked, OnButtonPrepareLocked, PrepareLocked)
CREWMOOR_COLOR_TEXT_ON(SetColorTextOnPrepareSelected, OnButtonPrepareSelected, PrepareSelected)
CREWMOOR_COLOR_TEXT_ON(SetColorTextOnPrepareUnlocked, OnButtonPrepareUnlocked, PrepareUnlocked)
CREWMOOR_IMAGE_ENABLED_ON(SetImageEnabledOnPrepareLocked, OnButtonPrepareLocked, PrepareLocked)
CREWMOOR_IMAGE_ENABLED_ON(SetImageEnabledOnPreparedSelected, OnButtonPrepareSelected, PrepareSelected)
CREWMOOR_IMAGE_ENABLED_ON(SetImageEnabledOnPrepareUnlocked, OnButtonPrepareUnlocked, PrepareUnlocked)

} // namespace Tolbarrows::UI::ButtonBehaviours
