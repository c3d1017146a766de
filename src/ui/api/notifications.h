#pragma once

#include "prelude.h"

namespace Tolbarrows::Game::Notifications {

/// A named badge with two kept flags: it is pending while it can show and has not been watched.
class INotificationBehaviour : public virtual Object {
public:
    Event<> OnNotification;

    virtual std::string EventName() const = 0;
    virtual bool CanShowNotification() const = 0;
    virtual bool IsWatched() const = 0;
    virtual void SetIsWatched(bool watched) = 0;
    virtual bool CanShow() const = 0;
    virtual void SetCanShow(bool canShow) = 0;
    virtual void Initialize() = 0;
    virtual void DoNotification() = 0;
};

/// The badges of a screen by name. Every operation ignores a name it does not know.
class INotificationIngameProvider : public virtual Object {
public:
    virtual void DoNotification(std::string nameEvent) = 0;
    virtual void AddNotification(std::string nameEvent, Ref<Object> owner, std::function<void()> callback) = 0;
    virtual void RemoveNotification(std::string nameEvent, Ref<Object> owner) = 0;
    virtual void SetNotificationAsWatched(std::string nameEvent) = 0;
    virtual void SetNotificationCanShowState(std::string nameEvent, bool state) = 0;
};

} // namespace Tolbarrows::Game::Notifications
