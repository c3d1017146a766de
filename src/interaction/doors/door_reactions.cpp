/*
 * Opens or closes doors in answer to an interaction, the beginning or end of a cutscene, or an
 * enemy entering a trigger. The cutscene reactions find their cutscene by name, listen to one of
 * its events and pose the door without animation. Door changes are started detached, so nothing
 * here waits for them to finish.
 */
#include "interaction/doors/door_reactions.h"
#include "ai/api/brain.h"
#include "platform/physics/collider.h"

namespace Tolbarrows::Game::Interaction {

Task<> OpenDoorOnInteract::DoOnInteract(CancellationToken) {
    door = doorObject ? doorObject->Find<IOpenClose>() : nullptr;
    if (door && !door->IsOpen())
        Detach(door->SetOpen(true, doAnimation));
    return {};
}

// The first cutscene of that name wins. With no match `cutscene` stays empty, and the reaction
// never subscribes.
void DoorOnCutscene::FindCutscene() {
    for (const Ref<ICutscene>& candidate : cutsceneManager->Cutscenes())
        if (candidate->CutSceneName() == cutsceneName) {
            cutscene = candidate;
            return;
        }
}

void DoorOnCutscene::OnDestroy() {
    // The handlers capture `this`, so they must not outlive the component.
    if (cutscene) {
        cutscene->OnCutsceneBegin.UnsubscribeAll(this);
        cutscene->OnEndCutscene.UnsubscribeAll(this);
    }
}

void CloseOnBeginCutscene::Awake() {
    door = Find<IOpenClose>();
}

void CloseOnBeginCutscene::Start() {
    FindCutscene();
    if (cutscene)
        cutscene->OnCutsceneBegin.Subscribe(this, [this] { Detach(door->SetClosed(true, false)); });
}

void CloseOnEndCutscene::Awake() {
    door = Find<IOpenClose>();
    FindCutscene();
    if (cutscene)
        cutscene->OnEndCutscene.Subscribe(this, [this] { Detach(door->SetClosed(true, false)); });
}

void OpenOnEndCutscene::Awake() {
    door = Find<IOpenClose>();
    FindCutscene();
    if (cutscene)
        cutscene->OnEndCutscene.Subscribe(this, [this] {
            // Leaves an open door alone, while the two closing reactions act without asking the
            // door's state.
            if (!door->IsOpen())
                Detach(door->SetOpen(true, false));
        });
}

void CloseOnEnemyTriggerEnter::OnTriggerEnter(Collider& other) {
    // A use toggles an InteractableOpenClose, so without the check for an open door an enemy would
    // open a closed one.
    if (!other.Owner().Find<IAI>() || !closable->IsOpen())
        return;
    Detach(closable->Interact(ctProvider->GetToken()));
}

} // namespace Tolbarrows::Game::Interaction
