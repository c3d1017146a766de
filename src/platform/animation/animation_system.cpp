/*
 * Keeps a list of the components that have been enabled and calls Animate on them once per
 * animation phase. OnEnable adds a component; Step drops destroyed ones, runs the whole playback
 * stage and then the constraints, which need finished poses.
 */
#include "platform/animation/animated_component.h"

#include "platform/core/runtime.h"

#include <algorithm>

namespace Engine {

/// Steps every animated component in `Phase::Animation`, in the order they were first enabled.
class AnimationSystem final : public System {
public:
    void Step(Phase phase) override {
        if (phase == Phase::Release) {
            members.clear();
            return;
        }
        if (phase != Phase::Animation)
            return;
        std::erase_if(members, [](const Ref<AnimatedComponent>& member) { return !member; });
        for (const AnimatedComponent::Stage stage :
             {AnimatedComponent::Stage::Playback, AnimatedComponent::Stage::Constraint}) {
            // Animating may enable others: they join next frame.
            const std::vector<Ref<AnimatedComponent>> now = members;
            // Checked again for each member, since an earlier Animate may have destroyed or
            // disabled it.
            for (const Ref<AnimatedComponent>& member : now)
                if (member && member->stage == stage && member->IsActiveAndEnabled())
                    Guarded(member.Get(), [&] { member->Animate(); });
        }
    }

    // Enabling a component again neither duplicates it nor changes its place, as disabled ones
    // stay listed and are skipped.
    void Add(AnimatedComponent& member) {
        if (std::ranges::find(members, Ref<AnimatedComponent>(member)) == members.end())
            members.emplace_back(member);
    }

private:
    std::vector<Ref<AnimatedComponent>> members;
};

void AnimatedComponent::OnEnable() {
    Runtime::Get<AnimationSystem>().Add(*this);
}

} // namespace Engine
