#pragma once

#include "platform/scene/component.h"

namespace Engine {

/// A component that the animation step of the frame moves: players first, then the constraints that follow their
/// poses. A subclass that overrides `OnEnable` calls this one's.
class AnimatedComponent : public Component {
public:
    COMPONENT(AnimatedComponent, Component);

protected:
    enum class Stage { Playback, Constraint };

    explicit AnimatedComponent(Stage stage) : stage(stage) {}

    void OnEnable() override;
    /// Once a frame while active and enabled.
    virtual void Animate() = 0;

private:
    friend class AnimationSystem;

    Stage stage;
};

} // namespace Engine
