#pragma once

#include "state/api/checkable_events.h"
#include "state/api/progression.h"
#include "state/api/settings.h"

namespace Tolbarrows::Data {

/// Reacts to the achievement of one named flag. It subscribes when it starts, so an achievement before that is not
/// replayed.
class OnAchieveCheckableEvent : public Component {
protected:
    std::string checkableEventToCheck;
    Ref<ICheckableEventsProvider> checkableEventsProvider;

    void Start() override;
    void OnDestroy() override;

    virtual void OnAchieveBehaviour() = 0;

public:
    COMPONENT(OnAchieveCheckableEvent, Component, FIELD(checkableEventToCheck), SERVICE(checkableEventsProvider));
};

/// The same for the failure of one named flag.
class OnFailCheckableEvent : public Component {
protected:
    std::string checkableEventToCheck;
    Ref<ICheckableEventsProvider> checkableEventsProvider;

    void Start() override;
    void OnDestroy() override;

    virtual void OnFailBehaviour() = 0;

public:
    COMPONENT(OnFailCheckableEvent, Component, FIELD(checkableEventToCheck), SERVICE(checkableEventsProvider));
};

/// Reacts when one setting changes: it subscribes `DoOnValueChanged` to the property of `propertyToCheck`, or to
/// nothing when no such label is registered. It does so already when it wakes, because the save may apply the stored
/// settings in a `Start` of the same load, and again before its first frame for a registry that woke after it.
class OnPropertyValueChanged : public Component {
protected:
    std::string propertyToCheck;
    Ref<ISettings> settings;

    void Awake() override { Subscribe(); }
    void Start() override { Subscribe(); }

    virtual void DoOnValueChanged() = 0;

public:
    COMPONENT(OnPropertyValueChanged, Component, FIELD(propertyToCheck), SERVICE(settings));

private:
    void Subscribe();
};

/// Reacts to the start of every life.
class OnNewLifeStarts : public Component {
protected:
    Ref<IGameProgressService> gameProgressService;

    void Start() override;
    void OnDestroy() override;

    virtual void DoOnNewLifeStarts() = 0;

public:
    COMPONENT(OnNewLifeStarts, Component, SERVICE(gameProgressService));
};

} // namespace Tolbarrows::Data
