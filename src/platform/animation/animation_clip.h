#pragma once

#include "platform/scene/asset.h"
#include "platform/scene/scene_object.h"

#include <unordered_map>

namespace Engine {

/// An object whose mesh has blend shapes, such as a mesh renderer. Its weights, which clips set too, run from 0 to
/// 100, where a vertex has moved by its whole delta.
class IBlendShapes : public virtual Object {
public:
    /// -1 for a name it does not have.
    virtual int BlendShapeIndex(std::string_view name) const = 0;
    virtual void SetBlendShapeWeight(int index, float weight) = 0;
};

/// One property of one object below the animated root, over time. `path` is relative to the root ("" is the root
/// itself, "Hinge/Leaf" a grandchild). `property` is "position.x", "rotation.y" (Euler degrees), "scale.z",
/// "active" (on above 0.5), or "blendShape.NAME".
struct ClipCurve {
    std::string path;
    std::string property;
    Curve curve;

    RECORD(FIELD(path), FIELD(property), FIELD(curve));
};

/// Calls an operation of the animated object and its components when the clip's time passes `time`.
struct AnimationEvent {
    float time = 0;
    std::string operation;
    std::string argument;

    RECORD(FIELD(time), FIELD(operation), FIELD(argument));
};

/// Keys of a whole pose of one object, as a model's animations give them: bones and the nodes that carry meshes.
struct TransformTrack {
    std::string path;
    bool step = false;
    std::vector<float> positionTimes;
    std::vector<Vector3> positions;
    std::vector<float> rotationTimes;
    std::vector<Quaternion> rotations;
    std::vector<float> scaleTimes;
    std::vector<Vector3> scales;
    std::vector<float> weightTimes;
    /// Per key, a weight for each blend shape by index.
    std::vector<std::vector<float>> weights;
};

/// The local poses that objects had when a player first moved them. What a blend leaves short of full weight is made
/// up from these, so that a property that only some clips move settles rather than drifts.
class RestPose {
public:
    struct Pose {
        Vector3 position{0};
        Quaternion rotation = Maths::identity;
        Vector3 scale{1};
    };

    /// Notes the object's pose the first time it is asked for.
    const Pose& Of(const SceneObject& target);
    void Clear() { poses.clear(); }

private:
    std::unordered_map<std::uint64_t, Pose> poses;
};

/// What one or more clips make of the objects below a root in one evaluation: weighted sums to be applied at once.
class PoseBlend {
public:
    struct Target {
        Vector3 position{0};
        /// Each axis has a weight of its own, as a clip may move only one.
        Vector3 positionWeight{0};
        Vector4 rotation{0};
        float rotationWeight = 0;
        Vector3 scale{0};
        Vector3 scaleWeight{0};
        float active = 0;
        float activeWeight = 0;
        std::unordered_map<int, std::pair<float, float>> shapes;
    };

    void AddPosition(SceneObject& target, Vector3 value, Vector3 weight);
    void AddRotation(SceneObject& target, Quaternion value, float weight);
    void AddScale(SceneObject& target, Vector3 value, Vector3 weight);
    void AddActive(SceneObject& target, bool value, float weight);
    void AddShape(SceneObject& target, int index, float value, float weight);
    /// Lays another blend over this one, with `weight` for what it moves.
    void Overlay(const PoseBlend& layer, float weight);
    /// Sets every property that was given a weight. Below a total weight of 1, the rest pose makes up the difference.
    void Apply(RestPose& rest) const;
    bool Empty() const { return targets.empty(); }

private:
    Target& At(SceneObject& target);

    std::vector<std::pair<Ref<SceneObject>, Target>> targets;
    std::unordered_map<const SceneObject*, std::size_t> index;
};

/// Keys of transforms, skins and blend shapes, with events. Written in YAML for simple property animation (a door's
/// swing), or read from a model: `models/hero.gltf#Walk` names one of its animations, and the file alone its first.
/// Paths are found below the animated root, so a clip can animate any object with children of those names. A YAML
/// clip may take its keys from another clip, a model's for one, and add events of its own: `keysFrom`.
class AnimationClip final : public Asset {
public:
    DATA_ASSET(AnimationClip, Asset, FIELD(length), FIELD(loop), FIELD(curves), FIELD(events), FIELD(keysFrom));

    /// Seconds; 0 means the time of the last key.
    float length = 0;
    bool loop = false;
    List<ClipCurve> curves;
    List<AnimationEvent> events;
    /// Sampled below this clip's own curves, at this clip's time; its events are sent as well.
    Ref<AnimationClip> keysFrom;
    /// From a model file.
    std::vector<TransformTrack> tracks;

    /// Throws `ContentError` naming the file if it is missing, is no model, or has no such animation.
    static Shared<Asset> LoadFile(const std::string& name);

    float Length() const;
    /// The time within the clip: wrapped for a looping clip, held at the end otherwise.
    float LocalTime(float time) const;
    /// Adds the pose at `time` below `root`.
    void Sample(SceneObject& root, float time, float weight, PoseBlend& blend) const;
    /// Sends the events in (from, to], or [from, to] when `inclusive`. The times run on past the end of a looping clip,
    /// whose events then come again each pass; `looping` says whether to take it as one, or as its own flag says.
    void FireEvents(SceneObject& target, float from, float to, bool inclusive, std::optional<bool> looping = {}) const;

    std::string Validate() const override;
    /// Finds the clip's objects below that root again when next sampled.
    void Unbind(const SceneObject& root) const { bindings.erase(root.InstanceId()); }

private:
    struct Binding {
        Ref<SceneObject> root;
        std::vector<Ref<SceneObject>> curveTargets;
        std::vector<Ref<SceneObject>> trackTargets;
    };
    const Binding& Bind(SceneObject& root) const;

    mutable std::unordered_map<std::uint64_t, Binding> bindings;
};

/// The object at a path below a root, by names: first as written, then by the last name anywhere below.
Ref<SceneObject> FindAnimated(SceneObject& root, std::string_view path);

} // namespace Engine
