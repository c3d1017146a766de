// The board of squares that the player checks and an enemy cleans, and the reactions of a square's own object.

#include "puzzles/board/board.h"

#include "app/api/cancellation.h"
#include "cutscenes/api/cutscenes.h"
#include "interaction/api/reaction_contracts.h"
#include "platform/render/particles.h"
#include "state/api/checkable_events.h"

namespace Tolbarrows::Game::Puzzles {

Vector3 BoardSquare::SquarePositionToInteract() const {
    return squareTransformToInteract ? squareTransformToInteract->Position() : Owner().Position();
}

void BoardSquare::Check() {
    checked = true;
    OnCheck();
}

void BoardSquare::Uncheck() {
    checked = false;
    OnUncheck();
}

void BoardSquare::EnemyUncheck() {
    checked = false;
    OnEnemyUncheck();
}

List<Ref<BoardSquare>> Board::AllSquares() const {
    List<Ref<BoardSquare>> all;
    for (const SquaresList& row : boardSquares)
        for (const Ref<BoardSquare>& square : row.Squares)
            if (square)
                all.Add(square);
    return all;
}

void Board::Start() {
    for (int row = 0; row < boardSquares.Count(); ++row) {
        const List<Ref<BoardSquare>>& squares = boardSquares[row].Squares;
        for (int column = 0; column < squares.Count(); ++column) {
            const Ref<BoardSquare>& square = squares[column];
            if (!square)
                continue;
            square->SetRow(row);
            square->SetColumn(column);
            square->OnCheck.Subscribe(this, &Board::RelaySquareChecked);
        }
    }
}

void Board::OnDestroy() {
    for (const Ref<BoardSquare>& square : AllSquares())
        square->OnCheck.Unsubscribe(this, &Board::RelaySquareChecked);
}

void Board::ResetBoard() {
    for (const Ref<BoardSquare>& square : AllSquares())
        square->Uncheck();
    OnReset();
}

namespace {

/// Only the four orthogonal neighbours, never the square itself.
bool AdjacentSquares(const IBoardSquare& a, const IBoardSquare& b) {
    if (a.Row() == b.Row() && a.Column() == b.Column())
        return false;
    if (a.Column() == b.Column())
        return std::abs(a.Row() - b.Row()) <= 1;
    return a.Row() == b.Row() && std::abs(a.Column() - b.Column()) <= 1;
}

/// The flags of the square entered, on the side through which it is entered.
bool SquareAccessibleFrom(const IBoardSquare& to, const IBoardSquare& from) {
    if (to.Row() < from.Row() && to.AccessibleFromDown())
        return true;
    if (to.Row() > from.Row() && to.AccessibleFromUp())
        return true;
    if (to.Column() < from.Column() && to.AccessibleFromRight())
        return true;
    return to.Column() > from.Column() && to.AccessibleFromLeft();
}

} // namespace

List<Ref<IBoardSquare>> Board::GetAdjacentAccessibleSquares(Ref<IBoardSquare> square) {
    List<Ref<IBoardSquare>> adjacent;
    if (!square)
        return adjacent;
    for (const Ref<BoardSquare>& other : AllSquares())
        if (AdjacentSquares(*square, *other) && SquareAccessibleFrom(*other, *square))
            adjacent.Add(other);
    return adjacent;
}

/// The base of the reactions that listen to the uncheck of the square on their object: to `OnUncheck`, or with
/// `justEnemyUncheck` only to `OnEnemyUncheck`.
class OnUncheckBoardSquare : public Component {
protected:
    bool justEnemyUncheck = false;

public:
    COMPONENT(OnUncheckBoardSquare, Component, FIELD(justEnemyUncheck));

protected:
    virtual void DoOnUncheck() = 0;

    void Start() override {
        square = Find<IBoardSquare>();
        if (!square)
            return;
        (justEnemyUncheck ? square->OnEnemyUncheck : square->OnUncheck)
            .Subscribe(this, &OnUncheckBoardSquare::DoOnUncheck);
    }
    void OnDestroy() override {
        if (square)
            (justEnemyUncheck ? square->OnEnemyUncheck : square->OnUncheck)
                .Unsubscribe(this, &OnUncheckBoardSquare::DoOnUncheck);
    }

private:
    Ref<IBoardSquare> square;
};

/// Achieves its event when its square is unchecked. The name is the board's own, though it is not the check it follows.
class AchieveCheckableEventOnCheckBoardSquare final : public OnUncheckBoardSquare {
    std::string eventName;
    Ref<ICheckableEventsProvider> checkableEventsProvider;

public:
    COMPONENT(AchieveCheckableEventOnCheckBoardSquare, OnUncheckBoardSquare, FIELD(eventName),
              SERVICE(checkableEventsProvider));

protected:
    void DoOnUncheck() override { checkableEventsProvider->GetCheckableEvent(eventName)->Achieve(); }
};

/// Frees the player from the first carrier below `transportsParent`, inactive ones included, that carries them.
class FreePlayerFromTransportOnCheckBoardSquare final : public OnUncheckBoardSquare {
    Ref<::Engine::Transform> transformWhereLeavePlayer;
    Ref<::Engine::Transform> transportsParent;

public:
    COMPONENT(FreePlayerFromTransportOnCheckBoardSquare, OnUncheckBoardSquare, FIELD(transformWhereLeavePlayer),
              FIELD(transportsParent));

protected:
    void DoOnUncheck() override {
        if (!transportsParent)
            return;
        for (const Ref<Interaction::IPlayerTransporter>& transport :
             transportsParent->FindAllInChildren<Interaction::IPlayerTransporter>(true))
            if (transport->TransportingPlayer()) {
                transport->FreePlayer(transformWhereLeavePlayer);
                return;
            }
    }
};

/// Starts a cutscene when its square is unchecked, without waiting for it.
class PlayCutsceneOnUncheckSquare final : public OnUncheckBoardSquare {
    std::string cutsceneName;
    bool keepCutsceneActive = false;
    bool showPlayerAndEnemies = true;
    Ref<ICutsceneManager> cutsceneManager;
    Ref<ICancellationTokenProvider> ctProvider;

public:
    COMPONENT(PlayCutsceneOnUncheckSquare, OnUncheckBoardSquare, FIELD(cutsceneName), FIELD(keepCutsceneActive),
              FIELD(showPlayerAndEnemies), SERVICE(cutsceneManager), SERVICE(ctProvider));

protected:
    void DoOnUncheck() override {
        Detach(cutsceneManager->PlayCutscene(cutsceneName, 0, keepCutsceneActive, showPlayerAndEnemies,
                                             ctProvider->GetToken()));
    }
};

/// On a check shows one object of its list drawn at random and hides the others; on an uncheck hides them all.
class ActiveObjectOnCheckBoardSquare final : public Component {
    List<Ref<SceneObject>> objectsToActive;

public:
    COMPONENT(ActiveObjectOnCheckBoardSquare, Component, FIELD(objectsToActive));

protected:
    void Start() override {
        square = Find<IBoardSquare>();
        if (!square)
            return;
        square->OnCheck.Subscribe(this, &ActiveObjectOnCheckBoardSquare::ShowOne);
        square->OnUncheck.Subscribe(this, &ActiveObjectOnCheckBoardSquare::HideAll);
    }
    void OnDestroy() override {
        if (!square)
            return;
        square->OnCheck.Unsubscribe(this, &ActiveObjectOnCheckBoardSquare::ShowOne);
        square->OnUncheck.Unsubscribe(this, &ActiveObjectOnCheckBoardSquare::HideAll);
    }

private:
    void HideAll() {
        for (const Ref<SceneObject>& object : objectsToActive)
            if (object)
                object->SetActive(false);
    }
    void ShowOne() {
        HideAll();
        if (objectsToActive.Empty())
            return;
        if (const Ref<SceneObject> chosen = Random::Pick(objectsToActive))
            chosen->SetActive(true);
    }

    Ref<IBoardSquare> square;
};

/// Plays its particle system when the enemy begins to clean its square.
class PlayParticleSystemOnPreCheckBoardSquare final : public Component {
    Ref<::Engine::ParticleSystem> ps;

public:
    COMPONENT(PlayParticleSystemOnPreCheckBoardSquare, Component, FIELD(ps));

protected:
    void Start() override {
        square = Find<IBoardSquare>();
        if (square)
            square->OnPreCheck.Subscribe(this, &PlayParticleSystemOnPreCheckBoardSquare::Play);
    }
    void OnDestroy() override {
        if (square)
            square->OnPreCheck.Unsubscribe(this, &PlayParticleSystemOnPreCheckBoardSquare::Play);
    }

private:
    void Play() {
        if (ps)
            ps->Play();
    }

    Ref<IBoardSquare> square;
};

} // namespace Tolbarrows::Game::Puzzles
