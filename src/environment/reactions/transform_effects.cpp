// Interaction reactions that grow, set, move or punch an object, or play it a clip. The tweens run to their end even
// when the interaction is cancelled, and the interaction lasts as long as they do.

#include "app/api/cancellation.h"
#include "interaction/api/interactable.h"
#include "platform/animation/animation_clip.h"
#include "platform/animation/clip_player.h"
#include "platform/tween/tween.h"

namespace Tolbarrows::Game::Environment {

/// Grows the object by `valueToAdd` from whatever scale it has, so each use adds the same again.
class AddScaleValueOnInteract final : public OnInteract {
    Ref<Transform> transformToAddScale;
    Vector3 valueToAdd{0};
    float animationSecondsValue = 0;

public:
    COMPONENT(AddScaleValueOnInteract, OnInteract, FIELD(transformToAddScale), FIELD(valueToAdd),
              FIELD(animationSecondsValue));

    Task<> DoOnInteract(CancellationToken) override {
        const Ref<Transform> target = transformToAddScale;
        co_await AwaitAsync(Tweens::Scale(target, target->LocalScale() + valueToAdd, animationSecondsValue));
    }
};

/// Starts a clip of the object's clip player by the clip's name; the interaction does not wait for it. The player must
/// list the clip.
class AnimateObjectOnInteract final : public OnInteract {
    Ref<ClipPlayer> anim;
    Ref<AnimationClip> playClip;

public:
    COMPONENT(AnimateObjectOnInteract, OnInteract, FIELD(anim), FIELD(playClip));

    Task<> DoOnInteract(CancellationToken) override {
        anim->PlayNamed(playClip->AssetName());
        co_return;
    }
};

/// Moves the object to a local position, its progress read from `curve` over the normalised time.
class MoveWithCurveOnInteract final : public OnInteract {
    Ref<Transform> transformToSetMove;
    Vector3 finalPosition{0};
    Curve curve;
    float animationSecondsValue = 0;

public:
    COMPONENT(MoveWithCurveOnInteract, OnInteract, FIELD(transformToSetMove), FIELD(finalPosition), FIELD(curve),
              FIELD(animationSecondsValue));

    Task<> DoOnInteract(CancellationToken) override {
        co_await AwaitAsync(Tweens::LocalMove(transformToSetMove, finalPosition, animationSecondsValue).SetEase(curve));
    }
};

/// Jolts the scale out by `punch` and lets it spring back to where it was.
class ScalePunchOnInteract final : public OnInteract {
    Ref<Transform> transformToPunch;
    Vector3 punch{0};
    float duration = 0;
    int vibrato = 10;
    float elasticity = 1;

public:
    COMPONENT(ScalePunchOnInteract, OnInteract, FIELD(transformToPunch), FIELD(punch), FIELD(duration), FIELD(vibrato),
              FIELD(elasticity));

    Task<> DoOnInteract(CancellationToken) override {
        co_await AwaitAsync(Tweens::PunchScale(transformToPunch, punch, duration, vibrato, elasticity));
    }
};

class SetScaleOnInteract final : public OnInteract {
    Ref<Transform> transformToSetScale;
    Vector3 valueToSet{0};
    float animationSecondsValue = 0;

public:
    COMPONENT(SetScaleOnInteract, OnInteract, FIELD(transformToSetScale), FIELD(valueToSet),
              FIELD(animationSecondsValue));

    Task<> DoOnInteract(CancellationToken) override {
        co_await AwaitAsync(Tweens::Scale(transformToSetScale, valueToSet, animationSecondsValue));
    }
};

class SetScaleWithCurveOnInteract final : public OnInteract {
    Ref<Transform> transformToSetScale;
    Vector3 valueToSet{0};
    Curve curve;
    float animationSecondsValue = 0;

public:
    COMPONENT(SetScaleWithCurveOnInteract, OnInteract, FIELD(transformToSetScale), FIELD(valueToSet), FIELD(curve),
              FIELD(animationSecondsValue));

    Task<> DoOnInteract(CancellationToken) override {
        co_await AwaitAsync(Tweens::Scale(transformToSetScale, valueToSet, animationSecondsValue).SetEase(curve));
    }
};

} // namespace Tolbarrows::Game::Environment
