#pragma once

#include "platform/core/runtime.h"
#include "platform/render/light_probes.h"

#include <string>
#include <vector>

namespace Engine {

class Scene;

/// Where a bake puts its probes and how it gathers their light.
struct ProbeBakeSettings {
    /// Metres between probes across a floor.
    float spacing = 3;
    /// Above the floor, at the height of a walker's chest.
    float height = 1.2f;
    /// The rays by which a probe finds the surfaces around it.
    int rays = 160;
    /// How far a ray looks, in metres.
    float reach = 25;
};

/// Light probes baked from the lights of a scene. Each probe stands over a walkable floor under a roof (in the open the
/// flat ambient is the light) and holds the flat ambient
/// and the light that the surfaces it sees throw back: the scene's lights on those surfaces, with a shadow ray from
/// each surface to each light, times the surface's colour, and what glows of itself. The lights' own light is left out,
/// since they shine on what moves directly.
namespace LightProbeBake {

/// Bakes the probes of a loaded scene now.
Shared<LightProbes> Bake(const Scene& scene, const ProbeBakeSettings& settings = {});
/// The file beside the scene: "scenes/NAME.probes".
std::string FileOf(std::string_view scene);
/// Loads the scene as the game loads a level, bakes it and writes its file. Answers the line to print; throws
/// `std::runtime_error` when the scene does not load.
std::string Rebuild(const RuntimeOptions& options, const std::string& scene);
/// A fault for each scene of the build list whose file no longer holds what a bake gives now.
std::vector<std::string> Check(const RuntimeOptions& options);

} // namespace LightProbeBake

} // namespace Engine
