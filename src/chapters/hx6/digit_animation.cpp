#include "chapters/api/chapter_namespaces.h"
#include "interaction/codes/password_showers.h"

namespace HX6::Game::Interaction {

/// Drops a ball from the slot of each digit value that a mesh code display reveals into the cup of the digit's
/// position. A digit shown again restarts its ball from the slot, its running flight killed first.
class DoCustomAnimationOnShowDigit final : public Component {
    Ref<MeshesPasswordShower> passwordShower;
    /// One slot per digit value, 0 to 9.
    List<Ref<Transform>> originTransforms;
    /// One ball per code position.
    List<Ref<Transform>> ballsTransforms;
    /// One cup per code position.
    List<Ref<Transform>> destTransforms;

    static constexpr float dropHeight = 0.08f;
    static constexpr float dropSeconds = 0.3f;
    static constexpr float flightSeconds = 0.1f;

public:
    COMPONENT(DoCustomAnimationOnShowDigit, Component, FIELD(passwordShower), FIELD(originTransforms),
              FIELD(ballsTransforms), FIELD(destTransforms));

    void DoAnimationOnShowDigit(int originPos, int destPos) {
        const Ref<Transform> ball = ballsTransforms[destPos];
        const Ref<Transform> origin = originTransforms[originPos];
        const Ref<Transform> destination = destTransforms[destPos];
        Tweens::Kill(ball);
        ball->SetPositionAndRotation(origin->Position(), origin->Rotation());
        const Vector3 dropped = origin->Position() - Vector3(0, dropHeight, 0);
        Tweens::Sequence()
            .SetTarget(ball)
            .Append(Tweens::Move(ball, dropped, dropSeconds))
            .Append(Tweens::Move(ball, destination->Position(), flightSeconds).SetEase(Ease::Linear));
    }

protected:
    void Start() override {
        passwordShower->OnShowingDigit.Subscribe(this, &DoCustomAnimationOnShowDigit::DoAnimationOnShowDigit);
    }
};

} // namespace HX6::Game::Interaction
