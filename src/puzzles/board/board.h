#pragma once

#include "puzzles/api/starting_puzzles.h"

namespace Tolbarrows::Game::Puzzles {

/// One square of a board: the board numbers it, the player checks it and an enemy cleans it.
class BoardSquare final : public Component, public virtual IBoardSquare {
    /// Where an enemy stands to clean the square.
    Ref<::Engine::Transform> squareTransformToInteract;
    bool accessibleFromUp = true;
    bool accessibleFromDown = true;
    bool accessibleFromRight = true;
    bool accessibleFromLeft = true;

public:
    COMPONENT(BoardSquare, Component, FIELD(squareTransformToInteract), FIELD(accessibleFromUp),
              FIELD(accessibleFromDown), FIELD(accessibleFromRight), FIELD(accessibleFromLeft), OPERATION(Check),
              OPERATION(Uncheck), OPERATION(EnemyUncheck), OPERATION(PreCheck));

    int Row() const override { return row; }
    void SetRow(int value) override { row = value; }
    int Column() const override { return column; }
    void SetColumn(int value) override { column = value; }
    bool Checked() const override { return checked; }
    bool AccessibleFromUp() const override { return accessibleFromUp; }
    bool AccessibleFromDown() const override { return accessibleFromDown; }
    bool AccessibleFromRight() const override { return accessibleFromRight; }
    bool AccessibleFromLeft() const override { return accessibleFromLeft; }
    /// Its own position when it has no transform to interact.
    Vector3 SquarePositionToInteract() const override;
    void Check() override;
    void Uncheck() override;
    /// Raises `OnEnemyUncheck` and not `OnUncheck`.
    void EnemyUncheck() override;
    void PreCheck() override { OnPreCheck(); }

private:
    bool checked = false;
    int row = 0;
    int column = 0;
};

/// One row of a board, left to right.
struct SquaresList {
    List<Ref<BoardSquare>> Squares;

    RECORD(FIELD(Squares));
};

/// A grid of squares, rows top to bottom, that may differ in length. It numbers its squares when it starts and relays
/// each check as one board-wide event.
class Board final : public Component, public virtual IBoard {
    List<SquaresList> boardSquares;

public:
    COMPONENT(Board, Component, FIELD(boardSquares), OPERATION(ResetBoard));

    List<Ref<IBoardSquare>> GetAdjacentAccessibleSquares(Ref<IBoardSquare> square) override;
    /// Unchecks every square in row-major order, raising each one's `OnUncheck` even when it was not checked, then
    /// raises `OnReset` once.
    void ResetBoard() override;

    /// Row-major.
    List<Ref<BoardSquare>> AllSquares() const;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void RelaySquareChecked() { OnSquareChecked(); }
};

} // namespace Tolbarrows::Game::Puzzles
