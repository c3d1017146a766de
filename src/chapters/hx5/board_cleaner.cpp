// The cleaner of the board minigame, which walks the board on its pulley and stands checked squares up again.

#include "chapters/hx5/board_cleaner.h"

namespace HX5::Game::IA::Enemy::Behaviour {

using Tolbarrows::Game::Puzzles::IBoardSquare;

void VXBoardCleanerBehaviour::Start() {
    currentSquare = firstSquare;
    if (!board)
        return;
    Listen(true);
    board->OnReset.Subscribe(this, &VXBoardCleanerBehaviour::Reset);
}

void VXBoardCleanerBehaviour::OnDestroy() {
    if (!board)
        return;
    Listen(false);
    board->OnReset.Unsubscribe(this, &VXBoardCleanerBehaviour::Reset);
}

// Subscribing is unique because both the end of a move and a reset turn listening on, and a check
// must not be handled twice.
void VXBoardCleanerBehaviour::Listen(bool listen) {
    if (listen)
        board->OnSquareChecked.SubscribeUnique(this, &VXBoardCleanerBehaviour::LookForSquareToClean);
    else
        board->OnSquareChecked.Unsubscribe(this, &VXBoardCleanerBehaviour::LookForSquareToClean);
}

void VXBoardCleanerBehaviour::SetPulleyValue(float value) {
    pulleyValue = std::clamp(value, 0.0f, 100.0f);
    if (pulleyMeshRenderer)
        pulleyMeshRenderer->SetBlendShapeWeight(0, pulleyValue);
}

void VXBoardCleanerBehaviour::LookForSquareToClean() {
    if (moving || !currentSquare)
        return;
    // The cleaner's own square is looked at first, so while it is checked no neighbour is cleaned.
    if (currentSquare->Checked()) {
        anim->SetTrigger("Angry");
        return;
    }
    anim->ResetTrigger("Clean");
    anim->ResetTrigger("Angry");
    // With several checked neighbours, the first in the board's order is taken and the others stay
    // checked.
    for (const Ref<IBoardSquare>& square : board->GetAdjacentAccessibleSquares(currentSquare))
        if (square->Checked()) {
            Detach(MoveToSquareToClean(square));
            return;
        }
}

// Runs one move: stops listening, starts the pulley, rope and cleaner tweens together, waits for
// the cleaner's, then takes the square as current and triggers the cleaning. CurrentSquare is
// still the old square until the tween has finished.
Task<> VXBoardCleanerBehaviour::MoveToSquareToClean(Ref<IBoardSquare> square) {
    Listen(false);
    moving = true;
    const int thisMove = ++moveNumber;
    float targetPulleyValue = pulleyValue;
    // Smaller row numbers lie higher. From a rope value of 0, one row up gives 50 and a second
    // gives 100; further moves up stay at 100, and moves down stop at 0.
    if (square->Row() < currentSquare->Row()) {
        anim->SetTrigger("MoveUp");
        targetPulleyValue = std::min(pulleyValue + 50, 100.0f);
    } else if (square->Row() > currentSquare->Row()) {
        anim->SetTrigger("MoveDown");
        targetPulleyValue = std::max(pulleyValue - 50, 0.0f);
    } else {
        anim->SetTrigger(square->Column() < currentSquare->Column() ? "MoveLeft" : "MoveRight");
    }

    const Vector3 there = square->SquarePositionToInteract();
    move.clear();
    if (pulleyTransform)
        move.push_back(Tweens::MoveAxis(pulleyTransform, 0, there.x, secondsToMovement));
    move.push_back(Tweens::To<float>(
        this, [this] { return pulleyValue; }, [this](float value) { SetPulleyValue(value); }, targetPulleyValue,
        secondsToMovement));
    const Tween cleaner = Tweens::Move(Owner(), there, secondsToMovement);
    move.push_back(cleaner);
    co_await cleaner.Finished();

    // A reset stopped the move; the cleaner already stands on the first square and listens again.
    if (thisMove != moveNumber)
        co_return;
    move.clear();
    for (const char* trigger : {"MoveUp", "MoveDown", "MoveLeft", "MoveRight"})
        anim->ResetTrigger(trigger);
    anim->SetFloat("IdleModifier", Random::Value());
    currentSquare = square;
    DoCleanAnimation();
    // Checks made during the move are not replayed; the next check after this point makes the
    // cleaner look again.
    moving = false;
    Listen(true);
}

void VXBoardCleanerBehaviour::DoCleanAnimation() {
    anim->SetTrigger("Clean");
}

void VXBoardCleanerBehaviour::BeginCleaningCurrentSquare() {
    if (currentSquare && currentSquare->Checked())
        currentSquare->PreCheck();
}

void VXBoardCleanerBehaviour::CleanCurrentSquare() {
    // The square may have been unchecked since the cleaning began, so its state is tested again
    // here.
    if (currentSquare && currentSquare->Checked()) {
        currentSquare->Uncheck();
        currentSquare->EnemyUncheck();
    }
}

void VXBoardCleanerBehaviour::Reset() {
    if (moving) {
        // Counting up comes before the kills: if move 3 is under way, the number becomes 4, and
        // the coroutine still holding 3 returns without touching the current square. Should it
        // resume from inside a kill, it also returns before its own clear, which would empty the
        // list this loop is walking.
        ++moveNumber;
        for (const Tween& tween : move)
            tween.Kill();
        move.clear();
        moving = false;
        if (board)
            Listen(true);
    }
    currentSquare = firstSquare;
    if (firstSquare)
        Owner().SetPosition(firstSquare->SquarePositionToInteract());
}

} // namespace HX5::Game::IA::Enemy::Behaviour
