// Looks that level designers put on scene objects: the scene's baked light probes, and what shows only while the
// name-entry easter egg is on, or off.

#include "environment/easter_eggs/easter_eggs.h"

#include "platform/render/render.h"

namespace Tolbarrows {

/// Makes its probe set the scene's when it starts, with `baked` as that set's light, so that what moves takes the
/// colour of the lamps near it. `SaveProbes` keeps the scene's present set and light in its fields, for a designer.
/// An empty `baked` leaves the set's own light as it is.
class ProbesManager final : public Component {
    List<ProbeHarmonics> baked;

public:
    Ref<LightProbes> probes;

    COMPONENT(ProbesManager, Component, FIELD(baked), FIELD(probes), OPERATION(SaveProbes));

    void SaveProbes() {
        probes = Render::Probes();
        baked = probes ? probes->bakedProbes : List<ProbeHarmonics>{};
    }

protected:
    void Start() override {
        Render::SetProbes(probes);
        const Ref<LightProbes> current = Render::Probes();
        if (!current || baked.Empty())
            return;
        if (baked.Count() != current->Count()) {
            Log::Error(fmt::format("{}: {} probes but the light of {}; the probes keep their own", DebugName(),
                                   current->Count(), baked.Count()));
            return;
        }
        current->bakedProbes = baked;
    }
};

/// Shows its object exactly while the easter egg's state is `enabledStateToSet`, at its start and each time it is
/// enabled. Without a manager in the loaded scenes the easter egg counts as not active.
class CheckYoutuberEnabledOnStart final : public Component {
    Ref<SceneObject> youtuberObject;
    bool enabledStateToSet = false;

    void Apply() {
        const Ref<::Tolbarrows::Data::EasterEggsManager> manager = ::Tolbarrows::Data::EasterEggsManager::instance;
        const bool enabled = manager && manager->YoutuberEnabled();
        if (youtuberObject)
            youtuberObject->SetActive(enabled == enabledStateToSet);
    }

protected:
    void Start() override { Apply(); }
    void OnEnable() override { Apply(); }

public:
    COMPONENT(CheckYoutuberEnabledOnStart, Component, FIELD(youtuberObject), FIELD(enabledStateToSet));
};

} // namespace Tolbarrows
