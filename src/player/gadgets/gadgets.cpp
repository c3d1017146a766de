/*
 * Runs the player's two gadgets, the taser and the traps, through the gadget button of the current
 * control set. OnStartGame sets the charges and binds the button; from then on UpdateButton
 * chooses by the charges left whether a press uses the gadget or plays an advert. A use takes one
 * charge, a rewarded advert adds three, and both paths end in another UpdateButton so that icon,
 * count and handler agree. The old handlers come off before a new one goes on, for otherwise one
 * press would run two of them.
 */
#include "player/gadgets/gadgets.h"

#include "environment/api/hit_contracts.h"
#include "platform/canvas/text.h"
#include "platform/physics/physics.h"
#include "ui/api/messages.h"

namespace Tolbarrows::Game::Player {

// Asks the manager anew at every call, because the control set can change. The answer is null
// while there is no set, so callers check it.
Ref<Input::IGameInputView> GadgetButton::Current(const Ref<Input::IGameInputControllerManager>& manager) {
    const Ref<Input::IGameInputController> set = manager->GameInputController();
    return set ? set->TrapInputView() : nullptr;
}

// With count 3 the button gets the use icon, a badge reading "3", and can be pressed. With count 0
// it gets the advert icon, the badge is hidden, and advertAvailable decides whether it can be
// pressed.
bool GadgetButton::Present(const Ref<Input::IGameInputView>& button, int count, const Ref<Sprite>& useIcon,
                           const Ref<Sprite>& advertIcon, const std::function<bool()>& advertAvailable) {
    const bool charged = count >= 1;
    button->ChangeIcon(charged ? useIcon : advertIcon);
    // The count badge is the second child of the button's first child.
    const Ref<::Engine::Transform> root = button->Transform();
    // The child counts are checked first, so a button built without a badge still gets its icon
    // and its pressable state.
    if (root && root->ChildCount() >= 1 && root->Child(0)->ChildCount() >= 2) {
        const Ref<SceneObject> badge = root->Child(0)->Child(1);
        badge->SetActive(charged);
        if (const Ref<Text> text = badge->FindInChildren<Text>(true); text && charged)
            text->SetText(std::to_string(count));
    }
    // advertAvailable is not called while charges are left, so a caller cannot count on its side
    // effects.
    button->CanInteract(charged || advertAvailable());
    return charged;
}

void TaserManager::Start() {
    adsRVCallbacks->OnRVAvailableEvent.Subscribe(this, &TaserManager::OnRewardedVideoAvailable);
    gameInputControllerManager->OnControllersChanged.Subscribe(this, &TaserManager::HandleControllersChanged);
    if (taserAnimator)
        taserAnimator->Owner().SetActive(false);
}

void TaserManager::OnStartGame(int startAmount) {
    Unbind();
    taserAttacksAmount = startAmount;
    UpdateButton();
    // Arms the taser only when there is something to fire. A start with 0 charges leaves the
    // arming to the first rewarded advert.
    if (taserAttacksAmount > 0)
        canAttack = true;
}

// Takes off both handlers because nothing records which one is on. boundButton keeps its value;
// UpdateButton replaces it.
void TaserManager::Unbind() {
    if (!boundButton)
        return;
    boundButton->OnActionBegin.Unsubscribe(this, &TaserManager::TaserAttack);
    boundButton->OnActionBegin.Unsubscribe(this, &TaserManager::VideoToRechargeTaser);
}

void TaserManager::UpdateButton() {
    Unbind();
    boundButton = GadgetButton::Current(gameInputControllerManager);
    if (!boundButton)
        return;
    // The answer that chose the icon also chooses the handler, so what the button shows and what
    // it does cannot differ.
    if (GadgetButton::Present(boundButton, taserAttacksAmount, useTaserSprite, videoRechargeTaserSprite,
                              [this] { return adsRVDisplayer->CanDisplayAd(adPlacementName); }))
        boundButton->OnActionBegin.Subscribe(this, &TaserManager::TaserAttack);
    else
        boundButton->OnActionBegin.Subscribe(this, &TaserManager::VideoToRechargeTaser);
}

void TaserManager::HandleControllersChanged() {
    // The old set's button would keep the handler and the new one would be dead.
    if (boundButton)
        UpdateButton();
}

void TaserManager::OnRewardedVideoAvailable(bool available) {
    // Changes only whether the button can be pressed. With charges left it stays usable whatever
    // the advert state, since a press then fires the taser.
    if (const Ref<Input::IGameInputView> button = GadgetButton::Current(gameInputControllerManager))
        button->CanInteract(taserAttacksAmount > 0 ? true : available);
}

// canAttack stays false from here until EndAttack, so presses during an attack are ignored.
// TryAttack has to lower the count before its first wait, because the refresh here is the only one
// an attack makes: it is what turns the button into the advert after the last charge.
void TaserManager::TaserAttack() {
    if (!canAttack)
        return;
    canAttack = false;
    Detach(TryAttack());
    UpdateButton();
}

// Tests for hits at one half, three quarters and the end of the animation; with a state of 1.2 s
// that is after 0.6, 0.9 and 1.2 s. The player can die during a wait, so that is checked after
// each one, and every way out passes through EndAttack.
Task<> TaserManager::TryAttack() {
    const FlagGuard busy(attacking);
    taserAnimator->Owner().SetActive(true);
    taserAnimator->Play("Attack");
    audioProvider->Play3DSoundAtTransform(attackAudioName, taserAnimator->Owner());
    --taserAttacksAmount;
    // Real time: an attack runs on through a pause. The length is read again at each wait.
    co_await Wait::RealSeconds(taserAnimator->CurrentStateLength(0) * 0.5);
    if (!player->Alive()) {
        EndAttack();
        co_return;
    }
    // Listeners hear about the first test alone; what the two later ones find is not reported.
    OnUseTaser(TaserCheck());
    if (attackEffect)
        attackEffect->SetActive(true);
    co_await Wait::RealSeconds(taserAnimator->CurrentStateLength(0) * 0.25);
    if (!player->Alive()) {
        EndAttack();
        co_return;
    }
    TaserCheck();
    co_await Wait::RealSeconds(taserAnimator->CurrentStateLength(0) * 0.25);
    if (player->Alive())
        TaserCheck();
    EndAttack();
}

// Hides the taser and its effect and arms it again, also after a death, so that the next game does
// not begin with a locked taser.
void TaserManager::EndAttack() {
    taserAnimator->Owner().SetActive(false);
    if (attackEffect)
        attackEffect->SetActive(false);
    canAttack = true;
}

bool TaserManager::TaserCheck() {
    bool found = false;
    for (const Ref<Collider>& collider : Physics::OverlapSphere(attackPosition->Position(), 1.2f, layerMask))
        if (const Ref<Environment::IElectrocutable> target = collider->Owner().Find<Environment::IElectrocutable>()) {
            // Detached, so the target's reaction runs on its own and does not hold up the
            // remaining tests of the attack.
            Detach(target->Electrocute());
            found = true;
        }
    return found;
}

Task<> TaserManager::VideoToRechargeTaser() {
    const bool rewarded = co_await adsRVDisplayer->DisplayAd(adPlacementName);
    if (boundButton)
        boundButton->OnActionBegin.Unsubscribe(this, &TaserManager::VideoToRechargeTaser);
    // During a running attack canAttack is left alone, since EndAttack will set it. Setting it
    // here would let a second attack start over the first.
    if (rewarded) {
        taserAttacksAmount += 3;
        audioProvider->PlaySound(rechargeAudioName);
        // A taser that began its game without charges was never armed.
        if (!attacking)
            canAttack = true;
    }
    UpdateButton();
}

// Does not check that a trap is left. The caller's button does that, by carrying the advert
// handler at 0.
void TrapSpawner::PutTrap(Vector3 position, Quaternion rotation) {
    const Ref<SceneObject> trap = factory->InstantiatePrefab(trapTemplate);
    trap->SetPositionAndRotation(position, rotation);
    --trapAmount;
}

void PlayerTrapMaker::Start() {
    adsRVCallbacks->OnRVAvailableEvent.Subscribe(this, &PlayerTrapMaker::OnRewardedVideoAvailable);
    gameInputControllerManager->OnControllersChanged.Subscribe(this, &PlayerTrapMaker::HandleControllersChanged);
}

void PlayerTrapMaker::OnStartGame(int playerID, int startAmount) {
    Unbind();
    // All spawners get the starting amount, not just the chosen one. After that each counts for
    // itself, so a swap shows the other character's own remainder.
    for (const Ref<TrapSpawner>& spawner : trapSpawners)
        spawner->SetTrapAmount(startAmount);
    SwapTrapSpawner(playerID);
}

void PlayerTrapMaker::SwapTrapSpawner(int playerID) {
    // The availability subscription stays: without it an empty button could stay locked after a swap.
    Unbind();
    // playerID is the index into trapSpawners and is not checked, so it must lie within the list,
    // whose order must match the characters.
    currentTrapSpawner = trapSpawners[playerID];
    putTrapSprite = currentTrapSpawner->UseTrapSprite();
    videoPutTrapSprite = currentTrapSpawner->RechargeTrapsSprite();
    UpdateButton();
}

void PlayerTrapMaker::Unbind() {
    if (!boundButton)
        return;
    boundButton->OnActionBegin.Unsubscribe(this, &PlayerTrapMaker::PutTrap);
    boundButton->OnActionBegin.Unsubscribe(this, &PlayerTrapMaker::VideoForTrap);
}

void PlayerTrapMaker::UpdateButton() {
    Unbind();
    boundButton = GadgetButton::Current(gameInputControllerManager);
    if (!boundButton || !currentTrapSpawner)
        return;
    // Set only if Present asks for it, which it does not do while traps are left. It therefore
    // means something only together with !charged, as in the test below.
    bool advert = false;
    const bool charged =
        GadgetButton::Present(boundButton, currentTrapSpawner->TrapAmount(), putTrapSprite, videoPutTrapSprite,
                              [&] { return advert = adsRVDisplayer->CanDisplayAd(adPlacementName); });
    if (charged)
        boundButton->OnActionBegin.Subscribe(this, &PlayerTrapMaker::PutTrap);
    else
        boundButton->OnActionBegin.Subscribe(this, &PlayerTrapMaker::VideoForTrap);
    OnEnableAdButton(!charged);
    // A button that cannot be pressed says nothing by itself: the player is told once why it went dark.
    if (!charged && !advert && !toldEmpty)
        ShowMessage(noTrapsLeftText);
    // Cleared as soon as there are traps or an advert at a refresh, so the next time the button
    // goes dark the player is told again. Repeated refreshes of a dark button stay silent.
    toldEmpty = !charged && !advert;
}

void PlayerTrapMaker::HandleControllersChanged() {
    if (boundButton)
        UpdateButton();
}

// Before a spawner is chosen there is no count to judge by, so the event is ignored;
// SwapTrapSpawner asks for the advert state itself when it refreshes the button.
void PlayerTrapMaker::OnRewardedVideoAvailable(bool available) {
    if (!currentTrapSpawner)
        return;
    if (const Ref<Input::IGameInputView> button = GadgetButton::Current(gameInputControllerManager))
        button->CanInteract(currentTrapSpawner->TrapAmount() > 0 ? true : available);
}

void PlayerTrapMaker::PutTrap() {
    const Ref<IPlayer> player = FindInParent<IPlayer>();
    if (!player)
        return;
    if (player->IsStanding() || player->CanStandup()) {
        // Looks for ground up to 10 units straight down. If there is none, no trap is made and
        // none is taken from the count.
        if (const auto ground = Physics::Raycast({trapTransform->Position(), Vectors::down}, 10, layerMask)) {
            // The trap joins the scene of the ground it lies on, and ends with the level. Made for the player, who
            // outlives every level, each game's traps stayed set in the next.
            const OnBehalfOf level(ground->object.Get());
            // Lifted 0.1 above the hit point: ground at height 2 puts the trap at 2.1.
            currentTrapSpawner->PutTrap(ground->point + Vectors::up * 0.1f, trapTransform->Rotation());
        }
        UpdateButton();
        return;
    }
    ShowMessage(cantPutTrapText);
}

// Takes a localization key, not the text itself. When the canvas has no message view, nothing is
// shown.
void PlayerTrapMaker::ShowMessage(const std::string& key) {
    if (const Ref<IGameMessageView> messages =
            UI::Utilities::ViewExtensions::GetFirstViewOfType<IGameMessageView>(canvasRoot->GameViews()))
        Detach(messages->ShowMessage(localizationService->GetLocalizedText(key), ctProvider->GetToken(),
                                     Color(1, 1, 1, 1)));
}

Task<> PlayerTrapMaker::VideoForTrap() {
    // Taken off before the advert starts, so pressing again while it plays does not request a
    // second one. UpdateButton at the end binds the button anew, whether or not a reward came.
    if (boundButton)
        boundButton->OnActionBegin.Unsubscribe(this, &PlayerTrapMaker::VideoForTrap);
    const bool rewarded = co_await adsRVDisplayer->DisplayAd(adPlacementName);
    if (rewarded)
        currentTrapSpawner->SetTrapAmount(currentTrapSpawner->TrapAmount() + 3);
    else
        ShowMessage(noTrapsLeftText);
    UpdateButton();
}

} // namespace Tolbarrows::Game::Player
