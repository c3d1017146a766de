#pragma once

#include "ui/api/window.h"

#include <map>

namespace Engine {
class Sprite;
}

namespace Tolbarrows::Views {

/// The marker of every popup: a view that asks something and hides again once answered.
class IPopupUIView : public virtual IGameView {};

class IPopupAcceptView : public virtual IPopupUIView {
public:
    Event<> OnAcceptEvent;

    virtual Task<> ShowAndWaitToAccept(CancellationToken token) = 0;
};

class IPopupAcceptCancelView : public virtual IPopupUIView {
public:
    Event<bool> OnAcceptOrCancelEvent;

    virtual Task<bool> ShowAndWaitForAcceptOrCancel(CancellationToken token) = 0;
};

/// A one-button message popup with localised texts.
class IPopupAcceptMessageView : public virtual IPopupAcceptView {
public:
    using IPopupAcceptView::ShowAndWaitToAccept;
    virtual Task<> ShowAndWaitToAccept(std::string messageKey, CancellationToken token) = 0;
    virtual Task<> ShowAndWaitToAccept(List<std::string> messageKeys, CancellationToken token) = 0;
    virtual Task<> ShowAndWaitToAccept(std::string titleKey, std::string messageKey, CancellationToken token) = 0;
    virtual Task<> ShowAndWaitToAccept(std::string titleKey, List<std::string> messageKeys,
                                       CancellationToken token) = 0;
};

/// The age popup: it completes with an age above its start age, rounded half to even.
class IPopup_Accept_EnterAge : public virtual IPopupAcceptView {
public:
    virtual Task<int> ShowAndWaitToGetAge(CancellationToken token) = 0;
};

} // namespace Tolbarrows::Views

/// The pause screen's question whether to leave the game.
class IPopupAcceptCancelPauseView : public virtual Tolbarrows::Views::IPopupAcceptCancelView {};

namespace Tolbarrows::Views {

class IPopupRespawn : public virtual IPopupAcceptCancelView {};

/// A question that a currency's icon dresses.
class IPopupNoResourcesView : public virtual IPopupAcceptCancelView {
public:
    virtual Task<bool> ShowAndWaitForAcceptOrCancelNoResource(std::string currencyName, CancellationToken token) = 0;
};

class IPopupNoCoinsView : public virtual IPopupNoResourcesView {};

class IPopupAcceptCancelSpendCurrencyView : public virtual IPopupAcceptCancelView {
public:
    virtual Task<bool> ShowAndWait(int amount, std::string currencyName, CancellationToken token) = 0;
};

class IPopupAcceptCancelContinueEndlessView : public virtual IPopupAcceptCancelView {
public:
    /// `loot` maps a currency's name to an amount.
    virtual Task<bool> ShowAndWait(std::map<std::string, int> loot, CancellationToken token) = 0;
};

/// An acceptance plays a rewarded advert; the answer is whether it was watched to its reward.
class IPopupDoubleReward : public virtual IPopupAcceptCancelView {
public:
    virtual Task<bool> ShowAndWaitForAcceptOrCancel(List<Ref<Sprite>> sprites, CancellationToken token) = 0;
    using IPopupAcceptCancelView::ShowAndWaitForAcceptOrCancel;
};

class IPopup_AccepCancel_EnterRecessModeView : public virtual IPopupAcceptCancelView {};

} // namespace Tolbarrows::Views
