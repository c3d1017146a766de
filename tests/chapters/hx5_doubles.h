#pragma once

#include "support/engine_test.h"

#include "ai/api/abilities.h"
#include "ai/api/targets.h"
#include "environment/api/hit_contracts.h"

namespace Testing {

using namespace Tolbarrows::Game::IA;
using namespace Tolbarrows::Game::IA::Enemy;

/// An enemy's animator whose clips last until the test ends them, and which notes what it was asked.
class HeldClipsAnimator final : public Component, public virtual IEnemyAnimator {
public:
    COMPONENT(HeldClipsAnimator, Component);

    /// The clips asked for, in order, and whether each was to walk afterwards.
    std::vector<std::pair<List<Ref<AnimationClip>>, bool>> asked;
    // Filled only by the call that stops at a transform, while `asked` grows with each custom
    // clip. One plain clip followed by one at a transform gives two entries in `asked` and one
    // here, so the indices of the two lists need not match.
    std::vector<Ref<Transform>> stops;
    int walks = 0, standstills = 0, reactions = 0, sleeps = 0;
    bool running = false;

    /// Ends the clip that plays, as finished (true) or cut short.
    void EndClip(bool finished = true) {
        // A second call for the same clip does nothing, so the first result stands.
        if (!playing.IsCompleted())
            playing.TrySetResult(finished);
    }
    // The flag is needed because a source that no clip has used yet is not completed either, and
    // would otherwise pass for a playing clip.
    bool ClipPlaying() const { return hasClip && !playing.IsCompleted(); }

    Ref<IEnemyWalker> EnemyWalker() const override { return walker; }
    Ref<Transform> TransformToCatchPlayer() const override { return {}; }
    void SetTransformToCatchPlayer(Ref<Transform>) override {}
    Ref<::Engine::Animator> Animator() const override { return {}; }
    bool InteractingWithPlayer() const override { return false; }
    void SetInteractingWithPlayer(bool) override {}
    bool Running() const override { return running; }
    void Init(Ref<IEnemyWalker> value) override { walker = value; }
    void StopToInteract() override {}
    // Leaves `running` as it was, so a later StartWalking without an argument goes on at the last
    // pace.
    void StopWalking() override { ++standstills; }
    void StartWalking(bool run) override {
        running = run;
        ++walks;
    }
    // Repeats the last pace asked for. After StartWalking(true), StopWalking and StartWalking(),
    // `running` is true, `walks` is 2 and `standstills` is 1.
    void StartWalking() override { StartWalking(running); }
    // Completes without a wait, so the behaviour under test goes straight on after the reaction.
    Task<> SeePlayerReaction(CancellationToken) override {
        ++reactions;
        co_return;
    }
    void Sleep() override { ++sleeps; }
    void StartCrouching() override {}
    void StopCrouching() override {}
    void StartClimbing(bool) override {}
    void StopClimbing() override {}
    Task<> GetUp(CancellationToken) override { co_return; }
    void Rest() override {}
    void OnResurrect() override {}
    Task<bool> PlayCustomAnimation(List<Ref<AnimationClip>> clips, bool walk) override {
        asked.emplace_back(std::move(clips), walk);
        // Each clip gets a fresh source, since a completed one could not hold the next clip open.
        // If a clip is asked for while another plays, EndClip reaches only the newer one.
        playing = CompletionSource<bool>();
        hasClip = true;
        // The coroutine waits on its own copy, because the member may be replaced by a later clip
        // while this one is suspended. The copy and the member share one result, which is how
        // EndClip gets through to the waiting caller.
        const CompletionSource<bool> clip = playing;
        co_return co_await clip;
    }
    // The extra number is dropped, so a clip lasts until EndClip whatever the caller passes.
    Task<bool> PlayCustomAnimation(List<Ref<AnimationClip>> clips, bool walk, float) override {
        return PlayCustomAnimation(std::move(clips), walk);
    }
    Task<bool> StopAtTransformAndPlayCustomAnimation(Ref<Transform> where, List<Ref<AnimationClip>> clips, bool walk,
                                                     float) override {
        // Notes the transform without moving anything there, then takes the common path, so the
        // clip also appears in `asked`.
        stops.push_back(where);
        return PlayCustomAnimation(std::move(clips), walk);
    }

private:
    Ref<IEnemyWalker> walker;
    CompletionSource<bool> playing;
    bool hasClip = false;
};

/// A walker that stands where it is and counts its starts and stops.
class StandingWalker final : public Component, public virtual IEnemyWalker {
public:
    COMPONENT(StandingWalker, Component);

    int begins = 0, stops = 0;
    bool running = false;

    // The destination is the walker's own position and the remaining distance is 0, so a caller
    // that asks finds it already arrived.
    Vector3 Destination() const override { return Owner().Position(); }
    Vector3 Position() const override { return Owner().Position(); }
    float Speed() const override { return 0; }
    // The speeds are fixed and their setters do nothing, so a behaviour that sets a speed and
    // reads it back still gets 1 for walking or 2 for running.
    float WalkSpeed() const override { return 1; }
    void SetWalkSpeed(float) override {}
    float RunSpeed() const override { return 2; }
    void SetRunSpeed(float) override {}
    float CrouchSlowSpeed() const override { return 1; }
    void SetCrouchSlowSpeed(float) override {}
    float CrouchFastSpeed() const override { return 1; }
    void SetCrouchFastSpeed(float) override {}
    float RemainingDistanceToDestination() const override { return 0; }
    bool IsRunning() const override { return running; }
    Task<> MoveToTransform(Ref<Transform>, Location) override { co_return; }
    void MoveToTransformInstant(Ref<Transform>) override {}
    Task<> MoveToTransformSmooth(Ref<Transform>) override { co_return; }
    Task<> MoveToPosition(Vector3) override { co_return; }
    void MoveToPositionInstant(Vector3) override {}
    void BeginAbility() override { ++begins; }
    // Counted together with the form above. The argument is not kept, and `running` changes only
    // when the test sets it.
    void BeginAbility(bool) override { ++begins; }
    void StopAbility() override { ++stops; }
    void OnStartCrouching() override {}
    void OnStopCrouching() override {}
    void OnStartClimbing() override {}
    void OnStopClimbing() override {}
    void OnDie() override {}
    void OnResurrect() override {}
    void SetDestination(const NavMeshPath&, Vector3) override {}
    Task<> MoveToTransformSmooth(Ref<Transform>, float) override { co_return; }
    void SetDestination(Vector3) override {}
    void LookAtPositionInstant(Vector3) override {}
};

/// A life and a body that a test can kill or electrocute.
class PlainBody final : public Component, public virtual IKillable, public virtual IElectrocutable {
public:
    COMPONENT(PlainBody, Component);

    bool alive = true;
    bool electrocuted = false;

    bool IsAlive() const override { return alive; }
    void SetIsAlive(bool value) override { alive = value; }
    bool CanBeKilled() const override { return true; }
    void SetCanBeKilled(bool) override {}
    void Init(CancellationToken) override {}
    Task<> Die(bool, float) override { co_return; }
    void Die(bool) override { alive = false; }
    Task<> BackFromDead(bool) override {
        // Set before OnResurrect, so whatever that call does finds the body alive.
        alive = true;
        OnResurrect();
        co_return;
    }
    bool Electrocuted() const override { return electrocuted; }
    // Completes at once and leaves `electrocuted` alone; a test sets that field itself to put the
    // body in that state.
    Task<> Electrocute() override { co_return; }
    Task<> Electrocute(float) override { co_return; }
};

} // namespace Testing
