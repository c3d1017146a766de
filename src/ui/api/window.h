#pragma once

#include "prelude.h"

namespace Tolbarrows::Views {

/// What every screen, overlay and on-screen control offers: an animated, awaitable show and hide. A show of a view that
/// is visible already does nothing and raises nothing.
class IWindow : public virtual Object {
public:
    /// When a hidden view starts to show, before its fade-in completes.
    Event<> OnShow;
    /// When a hide's fade has ended, before the object is deactivated.
    Event<> OnHide;

    virtual void SetHighLight(bool highLight) = 0;
    virtual Task<> Show(CancellationToken token) = 0;
    virtual Task<> Show(float showSeconds, CancellationToken token) = 0;
    /// Shows, and re-shows `previousWindow` after every later completed hide.
    virtual Task<> Show(Ref<IWindow> previousWindow, CancellationToken token) = 0;
    virtual Task<> Hide(CancellationToken token) = 0;
    virtual Task<> Hide(float hideSeconds, CancellationToken token) = 0;
};

/// The marker of every view. Screen interfaces extend it so that they can be found in the canvas root's list.
class IGameView : public virtual IWindow {};

class View;

} // namespace Tolbarrows::Views

namespace Tolbarrows::UI::Utilities::ViewExtensions {

/// The first view of the list that implements `T`, or an empty handle. This is how every part reaches a screen.
template <class T>
Ref<T> GetFirstViewOfType(const List<Ref<::Tolbarrows::Views::View>>& views) {
    for (const Ref<::Tolbarrows::Views::View>& view : views)
        if (Ref<T> found = view.template As<T>())
            return found;
    return nullptr;
}

} // namespace Tolbarrows::UI::Utilities::ViewExtensions
