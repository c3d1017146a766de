#pragma once

#include "prelude.h"

namespace Crewmoor::Config {

/// The game scene's composition root. A chapter's installer derives from it, installs these bindings first and adds its
/// own. Each field is the template whose copy serves the interface of the same name.
class GameModule : public Installer {
protected:
    Ref<SceneObject> saveLoadService;
    Ref<SceneObject> player;
    Ref<SceneObject> localizationService;
    Ref<SceneObject> audioProvider;
    Ref<SceneObject> musicController;
    Ref<SceneObject> itemsService;
    Ref<SceneObject> hintsMediator;
    Ref<SceneObject> gameInputControllerManager;
    Ref<SceneObject> zonesDataProvider;
    Ref<SceneObject> locationsManager;
    Ref<SceneObject> noiseManager;
    Ref<SceneObject> gameRestarter;
    Ref<SceneObject> hintsService;
    Ref<SceneObject> inAppReviewManager;
    Ref<SceneObject> chaseAudioBehaviour;
    Ref<SceneObject> itemsInteractorPreview;
    Ref<SceneObject> gameProgressService;
    Ref<SceneObject> cutsceneManager;
    Ref<SceneObject> settings;
    /// The hint diary, which interactables' hints inject.
    Ref<SceneObject> hintsManager;
    /// The testers' tool; it is not bound.
    Ref<SceneObject> qaTool;

public:
    COMPONENT(GameModule, Installer, FIELD(saveLoadService), FIELD(player), FIELD(localizationService),
              FIELD(audioProvider), FIELD(musicController), FIELD(itemsService), FIELD(hintsMediator),
              FIELD(gameInputControllerManager), FIELD(zonesDataProvider), FIELD(locationsManager), FIELD(noiseManager),
              FIELD(gameRestarter), FIELD(hintsService), FIELD(inAppReviewManager), FIELD(chaseAudioBehaviour),
              FIELD(itemsInteractorPreview), FIELD(gameProgressService), FIELD(cutsceneManager), FIELD(settings),
              FIELD(hintsManager), FIELD(qaTool));

    void InstallBindings(Container& container) override;
};

} // namespace Crewmoor::Config
