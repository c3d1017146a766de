// Books whose pages the player turns two at a time, and the consequences that switch interactables as they turn.

#include "environment/api/book.h"
#include "interaction/api/interactable_component.h"
#include "platform/animation/animator.h"
#include "platform/render/renderer.h"

namespace Tolbarrows::Game::Environment {

/// The component base of books.
class Book : public Component, public virtual IBook {
public:
    COMPONENT(Book, Component);
};

/// A book that lies open at a spread of two pages, `currentPage` on the left. A turn moves the index at once and plays
/// its clip; the clip must call `OnFinishNextPage` or `OnFinishPrevPage` at its end, for only then does the book tell
/// whether it lies at its first or last spread. A turn past either cover is ignored, and a page past the end of the
/// list shows blank, as the right page of an odd-length book's last spread does.
class DoublePageBook final : public Book {
    List<Ref<Texture>> pagesTextures;
    Ref<SkinnedMeshRenderer> leftPageMeshRenderer;
    Ref<SkinnedMeshRenderer> rightPageMeshRenderer;
    Ref<SkinnedMeshRenderer> middLeftPageMeshRenderer;
    Ref<SkinnedMeshRenderer> middRightPageMeshRenderer;
    int currentPage = 0;
    Ref<Animator> bookAnimator;
    std::string nextPageAnimation;
    std::string previousPageAnimation;

public:
    COMPONENT(DoublePageBook, Book, FIELD(pagesTextures), FIELD(leftPageMeshRenderer), FIELD(rightPageMeshRenderer),
              FIELD(middLeftPageMeshRenderer), FIELD(middRightPageMeshRenderer), FIELD(currentPage),
              FIELD(bookAnimator), FIELD(nextPageAnimation), FIELD(previousPageAnimation), OPERATION(Initialize),
              OPERATION(OnFinishNextPage), OPERATION(OnFinishPrevPage));

    /// Opens the book at its first spread.
    void Initialize() {
        currentPage = 0;
        SetPage(leftPageMeshRenderer, 0);
        SetPage(rightPageMeshRenderer, 1);
    }

    void NextPage() override {
        if (IsLastSpread(currentPage))
            return;
        Turn(2);
    }

    void PreviousPage() override {
        if (IsFirstSpread(currentPage))
            return;
        Turn(-2);
    }

    void OnFinishNextPage() {
        SetPage(leftPageMeshRenderer, currentPage);
        OnFirstPage(false);
        OnLastPage(IsLastSpread(currentPage));
    }

    void OnFinishPrevPage() {
        SetPage(rightPageMeshRenderer, currentPage + 1);
        OnLastPage(false);
        OnFirstPage(IsFirstSpread(currentPage));
    }

protected:
    void Start() override { Initialize(); }

private:
    static bool IsFirstSpread(int page) { return page - 2 < 0; }
    // The spread that shows the list's final page, which on an odd-length list sits on the left beside a blank.
    bool IsLastSpread(int page) const { return page + 2 >= pagesTextures.Count(); }

    void Turn(int pages) {
        OnChangePage();
        currentPage += pages;
        if (pages < 1) {
            Play(previousPageAnimation);
            SetPage(leftPageMeshRenderer, currentPage);
            SetPage(middLeftPageMeshRenderer, currentPage + 1);
            SetPage(middRightPageMeshRenderer, currentPage + 2);
        } else {
            Play(nextPageAnimation);
            SetPage(rightPageMeshRenderer, currentPage + 1);
            SetPage(middLeftPageMeshRenderer, currentPage - 1);
            SetPage(middRightPageMeshRenderer, currentPage);
        }
    }

    void Play(const std::string& state) {
        if (bookAnimator)
            bookAnimator->Play(state);
    }

    void SetPage(const Ref<SkinnedMeshRenderer>& renderer, int page) {
        if (!renderer)
            return;
        const bool exists = page >= 0 && page < pagesTextures.Count();
        renderer->GetMaterial()->texture = exists ? pagesTextures[page] : nullptr;
    }
};

/// Reacts as a turn of the book on its own object starts.
class OnBookChangePageConsequence : public Component {
protected:
    Ref<IBook> book;

    void Start() override {
        book = Owner().Find<IBook>();
        if (book)
            book->OnChangePage.Subscribe(this, &OnBookChangePageConsequence::DoOnBookChangePage);
    }
    virtual void DoOnBookChangePage() = 0;

public:
    COMPONENT(OnBookChangePageConsequence, Component);
};

/// Reacts at the end of each turn of the book on its own object with whether it lies at its first spread.
class OnBookFirstPageConsequence : public Component {
protected:
    Ref<IBook> book;

    void Start() override {
        book = Owner().Find<IBook>();
        if (book)
            book->OnFirstPage.Subscribe(this, &OnBookFirstPageConsequence::DoOnBookFirstPage);
    }
    virtual void DoOnBookFirstPage(bool firstPage) = 0;

public:
    COMPONENT(OnBookFirstPageConsequence, Component);
};

/// Reacts at the end of each turn of the book on its own object with whether it lies at its last spread.
class OnBookLastPageConsequence : public Component {
protected:
    Ref<IBook> book;

    void Start() override {
        book = Owner().Find<IBook>();
        if (book)
            book->OnLastPage.Subscribe(this, &OnBookLastPageConsequence::DoOnBookLastPage);
    }
    virtual void DoOnBookLastPage(bool lastPage) = 0;

public:
    COMPONENT(OnBookLastPageConsequence, Component);
};

namespace {

void SetEnabled(const Ref<Interactable>& interactable, bool enabled) {
    if (interactable)
        interactable->SetEnabled(enabled);
}

} // namespace

/// Typically `enableOnChange` false on the page tabs, so that no second turn starts while one runs.
class SetInteractableEnableOnBookChangePage final : public OnBookChangePageConsequence {
    Ref<Interactable> interactableToSetEnable;
    bool enableOnChange = false;

public:
    COMPONENT(SetInteractableEnableOnBookChangePage, OnBookChangePageConsequence, FIELD(interactableToSetEnable),
              FIELD(enableOnChange));

protected:
    void DoOnBookChangePage() override { SetEnabled(interactableToSetEnable, enableOnChange); }
};

/// Enables its interactable where the book's being at its first spread equals `enableOnFirst`, and disables it
/// elsewhere: false keeps the back tab off at the front cover.
class SetInteractableEnableOnBookFirstPage final : public OnBookFirstPageConsequence {
    Ref<Interactable> interactableToSetEnable;
    bool enableOnFirst = false;

public:
    COMPONENT(SetInteractableEnableOnBookFirstPage, OnBookFirstPageConsequence, FIELD(interactableToSetEnable),
              FIELD(enableOnFirst));

protected:
    void DoOnBookFirstPage(bool firstPage) override { SetEnabled(interactableToSetEnable, firstPage == enableOnFirst); }
};

/// The same for the last spread.
class SetInteractableEnableOnBookLastPage final : public OnBookLastPageConsequence {
    Ref<Interactable> interactableToSetEnable;
    bool enableOnLast = false;

public:
    COMPONENT(SetInteractableEnableOnBookLastPage, OnBookLastPageConsequence, FIELD(interactableToSetEnable),
              FIELD(enableOnLast));

protected:
    void DoOnBookLastPage(bool lastPage) override { SetEnabled(interactableToSetEnable, lastPage == enableOnLast); }
};

} // namespace Tolbarrows::Game::Environment
