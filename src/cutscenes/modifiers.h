#pragma once

#include "cutscenes/api/character_cutscenes.h"
#include "cutscenes/cutscene.h"
#include "state/api/checkable_events.h"

namespace Tolbarrows::Game::Cutscenes {

/// Plays another listed cutscene in place of its own when one of its enemies has died. The alternative is played by
/// name through the manager's whole flow, always with a fade-out of 4 s.
class AlternativeCutsceneEnemiesAliveCondition final : public Component, public virtual IAlternativeCutscene {
    Ref<Cutscene> alternativeCutscene;
    List<Ref<SceneObject>> enemiesToBeAlive;
    Ref<ICutsceneManager> cutsceneManager;

public:
    COMPONENT(AlternativeCutsceneEnemiesAliveCondition, Component, FIELD(alternativeCutscene), FIELD(enemiesToBeAlive),
              SERVICE(cutsceneManager));

    Task<bool> PlayAlternativeCutsceneIfConditionAchieved(bool keepActiveOnEnd, bool showGameOnEnd,
                                                          CancellationToken token) override;
};

/// Changes how the cutscene on its own object plays, while a named checkable event is in the state it asks for. It
/// listens to the cutscene from its creation, so a modifier on an object without a cutscene never acts.
class CutsceneModifier : public Component {
protected:
    Ref<ICutscene> cutscene;
    Ref<ICheckableEventsProvider> checkableEventsProvider;
    std::string checkEventNameToModify;
    bool modifyIfAchieved = false;

    void Awake() override;

public:
    COMPONENT(CutsceneModifier, Component, FIELD(checkEventNameToModify), FIELD(modifyIfAchieved),
              SERVICE(checkableEventsProvider));

    virtual bool MustModifyCutscene();
    virtual void CutsceneStarted() = 0;
    virtual void CutsceneEnded() = 0;
};

/// Cuts a stretch out of its cutscene: at the first frame past `startCutTime` the sequence jumps to `endCutTime`, with
/// the subtitles paused for a moment so that the signals of the jump neither show nor count lines.
class CutsceneCutModify final : public CutsceneModifier {
    float startCutTime = 0;
    float endCutTime = 0;

    Task<> Cut();

public:
    COMPONENT(CutsceneCutModify, CutsceneModifier, FIELD(startCutTime), FIELD(endCutTime));

    void CutsceneStarted() override;
    void CutsceneEnded() override {}
};

/// The cutscene names written for one playable character.
struct CutscenesForPlayer {
    int PlayerID = 0;
    List<std::string> Cutscenes;

    RECORD(FIELD(PlayerID), FIELD(Cutscenes));
};

/// Plays, for every entry of the controlled character in turn, one of its cutscenes at random through the manager.
/// Without a player swapper in the loaded scenes it plays nothing.
class CutsceneFromPlayerSwaperProvider final : public Component, public virtual ICutsceneFromPlayerSwaperProvider {
    List<CutscenesForPlayer> cutscenesForPlayers;
    Ref<ICutsceneManager> cutsceneManager;

public:
    COMPONENT(CutsceneFromPlayerSwaperProvider, Component, FIELD(cutscenesForPlayers), SERVICE(cutsceneManager));

    Task<> GetCutsceneForCurrentPlayer(float fadeOutTime, bool keepActiveOnEnd, bool showGameOnEnd,
                                       CancellationToken token) override;
};

/// A designer's list of cutscenes, searched by name.
class CutsceneInScenePlayer final : public Component {
    List<Ref<Cutscene>> cutscenes;

public:
    COMPONENT(CutsceneInScenePlayer, Component, FIELD(cutscenes));

    /// The first of that name, or none.
    Ref<ICutscene> GetCutsceneByName(const std::string& name) const;
};

} // namespace Tolbarrows::Game::Cutscenes
