#pragma once

#include "ui/api/window.h"

namespace Tolbarrows::Game::Puzzles {

/// One starting situation: where and how the player begins, and the objects and events it puts into a known state.
class IPuzzle : public virtual Object {
public:
    Event<> OnPuzzleShown;

    virtual Ref<::Engine::Transform> PlayerPuzzleTransform() const = 0;
    virtual bool BeginStandingUp() const = 0;
    virtual bool PlayerIsVisible() const = 0;
    virtual void ShowPuzzle() = 0;
    /// Only hides its own objects; nothing else is undone.
    virtual void HidePuzzle() = 0;
    /// Raises `OnPuzzleShown`, once the player's life has begun there.
    virtual void SetPuzzleShown() = 0;
};

/// The starting situations of the lives of a game: the tutorial one first, then the next one of the character the
/// player controls.
class IFirstPuzzleManager : public virtual Object {
public:
    virtual Ref<::Engine::Transform> PlayerPuzzleTransform() const = 0;
    virtual bool PuzzlePlayerBeginStandingUp() const = 0;
    virtual bool PlayerIsVisible() const = 0;
    virtual void ShowRandomPuzzle() = 0;
    /// Hides every starting situation first.
    virtual void ShowNextPuzzle() = 0;
    virtual void ShowTutorialPuzzle() = 0;
    virtual void SetCurrentPuzzleShown() = 0;
};

/// Starts the use of listed interactables whose mandatory event is achieved.
class IFirstPuzzlesStateChecker : public virtual Object {
public:
    virtual void CheckCompletedPuzles() = 0;
};

/// Puts its objects back; the puzzle-set manager calls it before enabling the interactable again.
class IRestorer : public virtual Object {
public:
    virtual void Restore() = 0;
};

/// A board of squares that the player checks and an enemy cleans.
class IBoardSquare : public virtual Object {
public:
    Event<> OnCheck;
    Event<> OnUncheck;
    Event<> OnEnemyUncheck;
    Event<> OnPreCheck;

    virtual int Row() const = 0;
    virtual void SetRow(int row) = 0;
    virtual int Column() const = 0;
    virtual void SetColumn(int column) = 0;
    virtual bool Checked() const = 0;
    virtual bool AccessibleFromUp() const = 0;
    virtual bool AccessibleFromDown() const = 0;
    virtual bool AccessibleFromRight() const = 0;
    virtual bool AccessibleFromLeft() const = 0;
    /// Where an enemy stands to clean the square.
    virtual Vector3 SquarePositionToInteract() const = 0;
    virtual void Check() = 0;
    virtual void Uncheck() = 0;
    virtual void EnemyUncheck() = 0;
    /// Raises `OnPreCheck` only.
    virtual void PreCheck() = 0;
};

class IBoard : public virtual Object {
public:
    /// A square was checked.
    Event<> OnSquareChecked;
    Event<> OnReset;

    /// In the board's row-then-column order.
    virtual List<Ref<IBoardSquare>> GetAdjacentAccessibleSquares(Ref<IBoardSquare> square) = 0;
    /// Unchecks every square, then raises `OnReset`.
    virtual void ResetBoard() = 0;
};

/// The code-entry view: digit wheels that step from 0 to 9 and back to 0.
class IEnterCodeView : public virtual IGameView {
public:
    /// The digits of all wheels in order, after every change.
    Event<std::string> CodeEntered;
    Event<> CancelEnterCode;
};

} // namespace Tolbarrows::Game::Puzzles

namespace Tolbarrows::Game::Items {

/// Swaps an object's look and back.
class IReplaceable : public virtual Object {
public:
    virtual void Replace() = 0;
    virtual void Restore() = 0;
};

} // namespace Tolbarrows::Game::Items
