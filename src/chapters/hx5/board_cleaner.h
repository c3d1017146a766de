#pragma once

#include "platform/animation/animation_clip.h"
#include "platform/animation/animator.h"
#include "puzzles/api/starting_puzzles.h"

namespace HX5::Game::IA::Enemy::Behaviour {

/// A clockwork cleaner hanging from a pulley over a board: whenever the player checks a square, the cleaner, if idle,
/// moves to a checked square next to its own and cleans it. Moving up or down a row winds the rope (blend shape 0 of
/// the pulley's mesh) by 50 of its 100.
class VXBoardCleanerBehaviour final : public Component {
    Ref<Tolbarrows::Game::Puzzles::IBoard> board;
    Ref<Tolbarrows::Game::Puzzles::IBoardSquare> firstSquare;
    Ref<::Engine::Animator> anim;
    float secondsToMovement = 2.33f;
    Ref<::Engine::Transform> pulleyTransform;
    Ref<::Engine::IBlendShapes> pulleyMeshRenderer;

public:
    COMPONENT(VXBoardCleanerBehaviour, Component, FIELD(board), FIELD(firstSquare), FIELD(anim),
              FIELD(secondsToMovement), FIELD(pulleyTransform), FIELD(pulleyMeshRenderer),
              OPERATION(BeginCleaningCurrentSquare), OPERATION(CleanCurrentSquare));

    /// The board's check: ignored while moving; a check of its own square only angers it.
    void LookForSquareToClean();
    Task<> MoveToSquareToClean(Ref<Tolbarrows::Game::Puzzles::IBoardSquare> square);
    void DoCleanAnimation();
    void BeginCleaningCurrentSquare();
    void CleanCurrentSquare();
    /// The board's reset: back on the first square at once. A move under way stops where it is and leaves the current
    /// square as it was.
    void Reset();

    Ref<Tolbarrows::Game::Puzzles::IBoardSquare> CurrentSquare() const { return currentSquare; }
    float PulleyValue() const { return pulleyValue; }
    void SetPulleyValue(float value);
    bool Moving() const { return moving; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Listen(bool listen);

    Ref<Tolbarrows::Game::Puzzles::IBoardSquare> currentSquare;
    float pulleyValue = 0;
    bool moving = false;
    std::vector<Tween> move;
    /// Counts the moves, so that a move that a reset cut short knows it.
    int moveNumber = 0;
};

} // namespace HX5::Game::IA::Enemy::Behaviour
