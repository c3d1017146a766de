#pragma once

#include "environment/api/triggers.h"
#include "platform/physics/collider.h"
#include "ui/api/show_conditions.h"

namespace Tolbarrows::Game::Environment {

/// One stage of the hint-zone chain that runs the enter consequences on its object.
class ITriggerEnterEvent : public virtual Object {
public:
    virtual Task<> DoEnter(CancellationToken token) = 0;
    virtual Task<> DoCancel(CancellationToken token) = 0;
    virtual bool CanTriggerEnter() = 0;
};

class ITriggerExitEvent : public virtual Object {
public:
    virtual Task<> DoExit(CancellationToken token) = 0;
    virtual bool CanTriggerExit() = 0;
};

/// What happens while the player stands in a hint zone: `DOConsecuence` on entering, `DOCancel` on leaving.
class ITriggerEnterConsecuence : public virtual Object {
public:
    virtual bool CanDoConsecuence() = 0;
    virtual Task<> DOConsecuence(CancellationToken token) = 0;
    virtual Task<> DOCancel(CancellationToken token) = 0;
};

/// What happens when the player leaves a hint zone. Nothing in the chain reaches its `DOCancel`.
class ITriggerExitConsecuence : public virtual Object {
public:
    virtual bool CanDoConsecuence() = 0;
    virtual Task<> DOConsecuence(CancellationToken token) = 0;
    virtual Task<> DOCancel(CancellationToken token) = 0;
};

/// True when every condition is met, asked in order up to the first that is not.
bool ConditionsMet(const List<Ref<ShowViewCondition>>& conditions);

class TriggerEnterConsecuence : public Component, public virtual ITriggerEnterConsecuence {
protected:
    List<Ref<ShowViewCondition>> conditions;

public:
    COMPONENT(TriggerEnterConsecuence, Component, FIELD(conditions));
    bool CanDoConsecuence() override { return ConditionsMet(conditions); }
};

class TriggerExitConsecuence : public Component, public virtual ITriggerExitConsecuence {
protected:
    List<Ref<ShowViewCondition>> conditions;

public:
    COMPONENT(TriggerExitConsecuence, Component, FIELD(conditions));
    bool CanDoConsecuence() override { return ConditionsMet(conditions); }
};

/// The tests by which the trigger volumes recognise what entered them.
namespace ColliderTests {

/// A character controller on the collider's object and the player on it or above it.
bool IsPlayer(const Collider& other);
bool IsEnemy(const Collider& other);
/// Any object of the item's name counts.
bool IsItem(const Collider& other, const Ref<SceneObject>& item);
bool IsTransportingPlayer(const Collider& other);
bool InLayerMask(const Collider& other, LayerMask mask);

} // namespace ColliderTests

} // namespace Tolbarrows::Game::Environment
