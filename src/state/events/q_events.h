#pragma once

#include "prelude.h"

#include <map>
#include <typeindex>

namespace Tolbarrows::Data {

/// A named in-memory flag of its own registry, apart from the checkable events.
class IQEvent : public virtual Object {
public:
    virtual std::string Name() const = 0;
    virtual bool Achieved() const = 0;
};

/// A flag without a value. With `once`, a call that would not change the state does nothing at all.
class IQSimpleEvent : public virtual IQEvent {
public:
    Event<> OnFail;
    Event<> OnAchieve;

    virtual void Achieve(bool once) = 0;
    virtual void Fail(bool once) = 0;
};

/// A flag that hands a value to its subscribers without keeping it.
template <class T>
class IQTypedEvent : public virtual IQEvent {
public:
    Event<> OnFail;
    Event<T> OnAchieve;

    virtual void Achieve(T value, bool once) = 0;
    virtual void Fail(bool once) = 0;
};

/// The registry of flags by exact name: one simple flag per name, and one typed flag per name and payload type.
class IQEventProvider : public virtual Object {
public:
    virtual Ref<IQSimpleEvent> GetQEvent(std::string name) = 0;
    template <class T>
    Ref<IQTypedEvent<T>> GetQEvent(std::string name);
    /// Forgets every flag; later requests make new ones.
    virtual void ResetAllQEvents() = 0;

protected:
    using Maker = Shared<IQEvent> (*)(std::string name);
    virtual Ref<IQEvent> GetTypedQEvent(std::type_index type, std::string name, Maker make) = 0;
};

/// A flag's name and state. With `once`, a call that would not change the state does nothing at all; otherwise every
/// call notifies. Nothing is caught.
template <class Interface>
class QEventState : public virtual Interface {
public:
    explicit QEventState(std::string name) : name(std::move(name)) {}

    void Fail(bool once) override {
        if (Turn(false, once))
            this->OnFail();
    }
    std::string Name() const override { return name; }
    bool Achieved() const override { return achieved; }

protected:
    /// Sets the state and answers whether to notify.
    bool Turn(bool to, bool once) {
        if (once && achieved == to)
            return false;
        achieved = to;
        return true;
    }

private:
    const std::string name;
    bool achieved = false;
};

class QEvent final : public QEventState<IQSimpleEvent> {
public:
    using QEventState::QEventState;

    void Achieve(bool once) override {
        if (Turn(true, once))
            OnAchieve();
    }
};

template <class T>
class QTypedEvent final : public QEventState<IQTypedEvent<T>> {
public:
    using QEventState<IQTypedEvent<T>>::QEventState;

    void Achieve(T value, bool once) override {
        if (this->Turn(true, once))
            this->OnAchieve(value);
    }
};

template <class T>
Ref<IQTypedEvent<T>> IQEventProvider::GetQEvent(std::string name) {
    return GetTypedQEvent(
               typeid(T), std::move(name),
               [](std::string made) -> Shared<IQEvent> { return MakeShared<QTypedEvent<T>>(std::move(made)); })
        .template As<IQTypedEvent<T>>();
}

/// Owns every flag it has handed out until they are reset.
class QEventProvider final : public Service, public virtual IQEventProvider {
public:
    using IQEventProvider::GetQEvent;
    Ref<IQSimpleEvent> GetQEvent(std::string name) override;
    void ResetAllQEvents() override;

protected:
    Ref<IQEvent> GetTypedQEvent(std::type_index type, std::string name, Maker make) override;

private:
    std::map<std::string, Shared<IQSimpleEvent>> _simpleEvents;
    std::map<std::type_index, std::map<std::string, Shared<IQEvent>>> _typedEvents;
    // A reset forgets the flags, but whoever holds one may still raise it.
    List<Shared<Object>> forgotten;
};

/// Binds the QEvent registry, made on first request.
class QEventsInstaller final : public Installer {
public:
    COMPONENT(QEventsInstaller, Installer);

    void InstallBindings(Container& container) override;
};

/// Reacts to each achievement of one named QEvent after it started.
class OnAchieveQEvent : public Component {
protected:
    std::string QEventToCheck;
    Ref<IQEventProvider> QEventsProvider;

    void Start() override;
    void OnDestroy() override;
    virtual void OnAchieve() = 0;

public:
    COMPONENT(OnAchieveQEvent, Component, FIELD(QEventToCheck), SERVICE(QEventsProvider));
};

class OnFailQEvent : public Component {
protected:
    std::string QEventToCheck;
    Ref<IQEventProvider> QEventsProvider;

    void Start() override;
    void OnDestroy() override;
    virtual void OnFail() = 0;

public:
    COMPONENT(OnFailQEvent, Component, FIELD(QEventToCheck), SERVICE(QEventsProvider));
};

template <class T>
class OnAchieveQTypedEvent : public Component {
protected:
    std::string QEventToCheck;
    Ref<IQEventProvider> QEventsProvider;

    void Start() override {
        QEventsProvider->template GetQEvent<T>(QEventToCheck)
            ->OnAchieve.Subscribe(this, &OnAchieveQTypedEvent::OnAchieve);
    }
    void OnDestroy() override {
        if (QEventsProvider)
            QEventsProvider->template GetQEvent<T>(QEventToCheck)
                ->OnAchieve.Unsubscribe(this, &OnAchieveQTypedEvent::OnAchieve);
    }
    virtual void OnAchieve(T value) = 0;

public:
    DESCRIBE(Component, FIELD(QEventToCheck), SERVICE(QEventsProvider));
};

template <class T>
class OnFailQTypedEvent : public Component {
protected:
    std::string QEventToCheck;
    Ref<IQEventProvider> QEventsProvider;

    void Start() override {
        QEventsProvider->template GetQEvent<T>(QEventToCheck)->OnFail.Subscribe(this, &OnFailQTypedEvent::OnFail);
    }
    void OnDestroy() override {
        if (QEventsProvider)
            QEventsProvider->template GetQEvent<T>(QEventToCheck)->OnFail.Unsubscribe(this, &OnFailQTypedEvent::OnFail);
    }
    virtual void OnFail() = 0;

public:
    DESCRIBE(Component, FIELD(QEventToCheck), SERVICE(QEventsProvider));
};

/// Logs its message at each achievement of its QEvent.
class LogMessageOnAchieveQEvent final : public OnAchieveQEvent {
    std::string message;

public:
    COMPONENT(LogMessageOnAchieveQEvent, OnAchieveQEvent, FIELD(message));

protected:
    void OnAchieve() override { Log::Info(message); }
};

/// Logs its message at each failure of its QEvent.
class LogMessageOnFailQEvent final : public OnFailQEvent {
    std::string message;

public:
    COMPONENT(LogMessageOnFailQEvent, OnFailQEvent, FIELD(message));

protected:
    void OnFail() override { Log::Info(message); }
};

/// Logs the text that its text-typed QEvent carries at each achievement.
class LogMessageOnAchieveQTypedEvent final : public OnAchieveQTypedEvent<std::string> {
public:
    COMPONENT(LogMessageOnAchieveQTypedEvent, OnAchieveQTypedEvent<std::string>);

protected:
    void OnAchieve(std::string value) override { Log::Info(value); }
};

} // namespace Tolbarrows::Data
