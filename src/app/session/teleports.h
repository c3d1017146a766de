#pragma once

#include "environment/api/teleport.h"
#include "player/api/player.h"
#include "state/progression/game_progress.h"
#include "ui/api/transition.h"

namespace Tolbarrows::Game {

/// Starts the level's teleports, when the level has a controller: once a level load, after its zones exist. The
/// controller's subscription ends with the level. A progress service without missions would throw when asked for the
/// current game, so the teleports are given none and every end point carries the player.
inline void StartTeleportZones(IPlayer& player, Ref<ISceneTransitionView> sceneTransitionView,
                               Ref<IGameProgressService> gameProgressService) {
    const Ref<Environment::ITeleportZonesController> controller = Scenes::Find<Environment::ITeleportZonesController>();
    if (!controller)
        return;
    if (gameProgressService.As<::Tolbarrows::Data::BasicGameProgressService>())
        gameProgressService = nullptr;
    controller->Init(std::move(sceneTransitionView), player, std::move(gameProgressService));
    controller->OnStartGame(player.PlayerMovement()->ZoneDetector());
}

} // namespace Tolbarrows::Game
