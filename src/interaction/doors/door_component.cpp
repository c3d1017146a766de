/*
 * Moves a door between its open and closed poses, by tween or at once, and keeps its navigation
 * obstacle in step. A use arrives through ItemResponseToInteraction, a scripted change through
 * SetOpen or SetClosed, and their animated routes meet in Move. `pose` rises with every motion and
 * instant pose; code that has waited compares it with the number it remembered and, if it differs,
 * leaves the outcome to the newer change. `moving` is set only while a use runs.
 */
#include "interaction/api/door_component.h"
#include "platform/tween/tween.h"

namespace Tolbarrows::Game::Interaction {

void InteractableOpenClose::Awake() {
    Interactable::Awake();
    navMeshObstacle = Find<NavMeshObstacle>();
    if (!doorTransform)
        doorTransform = &Owner();
    if (shutToEnemies)
        SetObstacle(isOpen);
}

void InteractableOpenClose::SetObstacle(bool open) {
    if (!navMeshObstacle)
        return;
    navMeshObstacle->EnableComponent(true);
    // An ordinary door carves only while open; one with `shutToEnemies` carves in both states.
    navMeshObstacle->SetCarving(open || shutToEnemies);
}

Task<> InteractableOpenClose::Open(CancellationToken token) {
    return Move(true, token);
}

Task<> InteractableOpenClose::Close(CancellationToken token) {
    return Move(false, token);
}

Task<> InteractableOpenClose::Move(bool open, CancellationToken token) {
    // A new motion takes the door over: the one still running stops where it is.
    if (seq && seq.IsActive())
        seq.Kill();
    ++pose;
    const Ref<::Engine::Transform> door = DoorTransform();
    const float time = open ? openingTime : closingTime;
    const Vector3 position = open ? positionOpen : positionClosed;
    const Vector3 rotation = open ? RotationOpen() : rotationClosed;
    seq = Tweens::Sequence();
    if (applyPositionMotion) {
        seq.Append(Tweens::LocalMove(door, position, time));
        if (applyRotationMotion)
            seq.Join(Tweens::LocalRotate(door, rotation, time, RotateMode::Shortest));
    } else if (applyRotationMotion) {
        seq.Append(Tweens::LocalRotate(door, rotation, time, RotateMode::Shortest));
    }
    seq.SetEase(open ? openDefaultCurve : closeDefaultCurve);
    // Flips as the motion begins, so a motion cancelled halfway still leaves `isOpen` naming its
    // target, and Settle sets the obstacle from that.
    isOpen = open;
    audioProvider->Play3DSoundAtTransform(open ? openAudioName : closeAudioName, &Owner());
    if (doNoise) {
        const NoiseIntensity intensity = open ? openNoiseIntensity : closeNoiseIntensity;
        seq.OnStart(this, [this, intensity] { noiseManager->AddNoise(Owner().Position(), intensity); });
    }
    return AwaitAsync(seq, token);
}

Task<> InteractableOpenClose::ItemResponseToInteraction(CancellationToken token) {
    if (moving)
        co_return;
    // Out of the navigation while the leaf swings; SetObstacle, called by Settle, enables it
    // again.
    if (navMeshObstacle) {
        navMeshObstacle->EnableComponent(false);
        navMeshObstacle->SetCarving(false);
    }
    moving = true;
    // The door gives up its motion state on every exit, a failed or cancelled reaction included, so it stays usable
    // and known to the navigation.
    struct Settle {
        InteractableOpenClose& door;
        ~Settle() {
            door.SetObstacle(door.isOpen);
            door.moving = false;
        }
    };
    int mine = 0;
    std::exception_ptr failure;
    {
        // The block ends before OnEndInteraction, so its listeners meet a door that is settled and
        // can be used again.
        const Settle settle{*this};
        OnStartInteraction();
        const Task<> motion = isOpen ? Close(token) : Open(token);
        // Move raises `pose` before it returns its task, so this is the use's own number. If it is
        // 5 and an instant SetClosed makes it 6 during the swing, this use ends without raising
        // OnOpen.
        mine = pose;
        try {
            co_await WhenAll(motion, Interactable::ItemResponseToInteraction(token));
        } catch (...) {
            failure = std::current_exception();
        }
    }
    // Also after a failure, so that listeners such as the player's passage through the leaf are restored.
    OnEndInteraction();
    // Rethrown ahead of the events below, so a failed or cancelled use raises neither OnOpen nor
    // OnClose.
    if (failure)
        std::rethrow_exception(failure);
    // An instant pose or another motion took over meanwhile; it has said what the door is.
    if (pose != mine)
        co_return;
    if (isOpen)
        OnOpen();
    else
        OnClose();
}

// An animated call is dropped while a use runs, but an instant one cuts the running tween short.
// Without `updateMotion` only the flag and the obstacle change. `moving` stays unset here, so a
// use may start during the animation and take the door over.
Task<> InteractableOpenClose::SetOpen(bool updateMotion, bool doAnimation) {
    if (moving && doAnimation)
        co_return;
    if (updateMotion) {
        if (doAnimation) {
            const Task<> motion = Open(ctProvider->GetToken());
            const int mine = pose;
            co_await motion;
            if (pose != mine)
                co_return;
        } else {
            if (seq && seq.IsActive())
                seq.Kill();
            const int mine = ++pose;
            if (applyRotationMotion)
                DoorTransform()->SetLocalEulerAngles(rotationOpen);
            if (applyPositionMotion)
                DoorTransform()->SetLocalPosition(positionOpen);
            OnOpen();
            // A listener of OnOpen may itself have moved the door; going on would overwrite the
            // state it chose.
            if (pose != mine)
                co_return;
        }
    }
    isOpen = true;
    SetObstacle(true);
}

Task<> InteractableOpenClose::SetClosed(bool updateMotion, bool doAnimation) {
    if (moving && doAnimation)
        co_return;
    // Comes before the motion, whereas SetOpen does it at the end: an ordinary door stops carving
    // as soon as it begins to close.
    SetObstacle(false);
    if (updateMotion) {
        if (doAnimation) {
            const Task<> motion = Close(ctProvider->GetToken());
            const int mine = pose;
            co_await motion;
            if (pose != mine)
                co_return;
        } else {
            if (seq && seq.IsActive())
                seq.Kill();
            const int mine = ++pose;
            if (applyRotationMotion)
                DoorTransform()->SetLocalEulerAngles(rotationClosed);
            if (applyPositionMotion)
                DoorTransform()->SetLocalPosition(positionClosed);
            OnClose();
            if (pose != mine)
                co_return;
        }
    }
    isOpen = false;
}

} // namespace Tolbarrows::Game::Interaction
