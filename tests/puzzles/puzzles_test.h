/*
 * Supplies the shared fixture and service doubles for the puzzle tests. PuzzleTest::LoadLevel puts
 * a PuzzleServices installer in front of the test's own objects, and that installer binds the
 * doubles which the level components then receive. The doubles finish at once and record their
 * calls, so a test acts on the level and afterwards reads the logs. Tests that need more services
 * add an installer of their own to the level text.
 */
#pragma once

#include "../app/null_services.h"
#include "support/engine_test.h"

#include "app/api/factory.h"
#include "interaction/api/selection.h"
#include "platform/physics/collider.h"
#include "state/events/checkable_events.h"

namespace Testing {

/// Counts the sounds asked for, by name.
class SoundLog final : public Service, public NullAudioProvider {
public:
    // Plain sounds and sounds that follow a transform are kept apart, each in the order of the
    // calls. Callers get an empty result, so there is no playing sound to hold on to.
    std::vector<std::string> played;
    std::vector<std::string> followed;
    int stopsOfTransform = 0;

    Shared<IAudioResult> PlaySound(std::string name) override {
        played.push_back(std::move(name));
        return {};
    }
    Shared<IAudioResult> Play3DSoundFollowingTransform(std::string name, Ref<Transform>) override {
        followed.push_back(std::move(name));
        return {};
    }
    void StopAll3DSoundOfTransform(Ref<Transform>) override { ++stopsOfTransform; }
};

/// What a level object answers to being pointed at: its name and the colliders below it.
class PuzzleSelectable final : public Component, public virtual ISelectable {
public:
    std::string itemName;
    // Not a level field, unlike itemName: it is empty until SetLocalizedName is called.
    std::string localizedName;

    COMPONENT(PuzzleSelectable, Component, FIELD(itemName));

    std::string ItemName() const override { return itemName; }
    void SetItemName(std::string key) override { itemName = std::move(key); }
    std::string LocalizedName() const override { return localizedName; }
    // Looked up at each call and not stored, so it reflects the components present at that moment.
    Ref<IInteractable> Interactable() const override { return Find<IInteractable>(); }
    Ref<IGrabbable> Grabbable() const override { return {}; }
    Ref<IConsumable> Consumable() const override { return {}; }
    // The type is written with its full namespace because this method's own name hides it inside
    // the class. The same holds for Transform below.
    List<Ref<::Engine::Collider>> Collider() const override { return FindAllInChildren<::Engine::Collider>(); }
    Ref<Sprite> InteractIcon() const override { return {}; }
    bool IsActive() const override { return Owner().ActiveInHierarchy(); }
    Ref<::Engine::Transform> Transform() const override { return Owner(); }
    void SetLocalizedName(std::string name) override { localizedName = std::move(name); }
    // Select and Unselect only raise their events; no selected state is kept, so selecting twice
    // raises the event twice.
    void Select() override { OnSelect(); }
    void Unselect() override { OnUnselect(); }
    void DoOnDrop() override {}
};

// Consume ignores its flag and just marks the object, and SetConsumed(false) makes it usable
// again.
class PuzzleConsumable final : public Component, public virtual IConsumable {
public:
    bool consumed = false;

    COMPONENT(PuzzleConsumable, Component);

    bool Consumed() const override { return consumed; }
    void SetConsumed(bool value) override { consumed = value; }
    void Consume(bool) override { consumed = true; }
};

/// Copies through the scene's container, as the game's factory does.
class CopyFactory final : public Service, public virtual ITolbarrowsFactory {
public:
    DESCRIBE(Service, SERVICE(container));
    // Filled by injection through the SERVICE entry and used unchecked, so the factory works only
    // once the container has been injected.
    Ref<Container> container;

    Ref<SceneObject> InstantiatePrefab(Ref<SceneObject> original) override { return container->Instantiate(original); }
    Ref<SceneObject> InstantiatePrefab(Ref<SceneObject> original, Ref<Transform> parent) override {
        return container->Instantiate(original, parent);
    }
};

// All tokens come from one source, so CancelToken reaches every holder. The source is not
// replaced, and tokens asked for afterwards are cancelled too.
class AppTokens final : public Service, public virtual ICancellationTokenProvider {
public:
    CancellationSource source;
    void CancelToken() override { source.Cancel(); }
    CancellationToken GetToken() override { return source.Token(); }
};

/// The transition view's fades, in seconds: shows positive, hides negative.
class TransitionLog final : public Service, public NullSceneTransitionView {
public:
    // Kept in call order: Show(0.5) followed by Hide(0.25) gives 0.5, -0.25. A fade of zero
    // seconds does not tell which of the two it was, since -0 equals 0.
    std::vector<float> fades;

    // The duration is recorded but not waited for, so code that awaits a fade goes on without it.
    Task<> Show(float seconds, CancellationToken) override {
        fades.push_back(seconds);
        co_return;
    }
    Task<> Hide(float seconds, CancellationToken) override {
        fades.push_back(-seconds);
        co_return;
    }
};

/// A cutscene that only has a name and a remaining time.
class NamedCutscene final : public Service, public NullCutscene {
public:
    std::string name;
    // Set by the test and never counted down here.
    float leftTime = 0;

    std::string CutSceneName() const override { return name; }
    float LeftTime() const override { return leftTime; }
};

/// Plays listed cutscenes at once and remembers the calls.
class CutsceneLog final : public Service, public NullCutsceneManager {
public:
    // This list owns the cutscenes. Cutscenes() hands out references to them, so entries must stay
    // here while a component may use them.
    List<Shared<NamedCutscene>> cutscenes;
    std::vector<std::string> played, stopped;

    List<Ref<ICutscene>> Cutscenes() const override {
        List<Ref<ICutscene>> all;
        for (const Shared<NamedCutscene>& cutscene : cutscenes)
            all.Add(cutscene.Get());
        return all;
    }
    // The name is logged even if no listed cutscene has it; the other arguments have no effect.
    Task<> PlayCutscene(std::string name, float, bool, bool, CancellationToken) override {
        played.push_back(std::move(name));
        co_return;
    }
    void StopCutscene(std::string name) override { stopped.push_back(std::move(name)); }
};

/// The services of the level components of these tests.
class PuzzleServices final : public Installer {
public:
    COMPONENT(PuzzleServices, Installer);

    void InstallBindings(Container& container) override {
        // Flag resolves this same provider, so an event achieved by a test is the one a level
        // component looks up by that name.
        container.Bind<ICheckableEventsProvider>().To<CheckableEventsProvider>();
        container.Bind<IAudioProvider>().To<SoundLog>();
        container.Bind<ITolbarrowsFactory>().To<CopyFactory>();
        container.Bind<ICancellationTokenProvider>().To<AppTokens>();
        container.Bind<ISceneTransitionView>().To<TransitionLog>();
        container.Bind<ICutsceneManager>().To<CutsceneLog>();
    }
};

/// A level with the services above.
class PuzzleTest : public EngineTest {
protected:
    // The services entry is simply put before the text, so the level must be a YAML list starting
    // at the first column. A fixture that calls Load directly has to list PuzzleServices itself.
    void LoadLevel(const std::string& level) { Load("- {name: Services, components: [PuzzleServices]}\n" + level); }

    Ref<ICheckableSimpleEvent> Flag(const std::string& name) {
        return Resolve<ICheckableEventsProvider>()->GetCheckableEvent(name);
    }
    // Throws if the audio provider is bound to another class, for instance by a level's own
    // installer.
    SoundLog& Sounds() { return dynamic_cast<SoundLog&>(*Resolve<IAudioProvider>()); }
};

} // namespace Testing
