#pragma once

#include "player/api/hands.h"
#include "ui/api/canvas_root.h"

namespace Tolbarrows::Game {

/// Points the camera's movement where the camera looks now, and lets it follow input again.
inline void StartCameraWhereItLooks(IPlayer& player) {
    const Ref<IPlayerCamera> camera = player.PlayerCamera();
    const Vector3 rotation = camera->GetCameraRotation();
    camera->CameraMovement()->SetDesiredRotation(rotation.y, rotation.x);
    camera->StartCamera();
}

/// Gives the player moving, looking, the HUD, the selection and the aiming point.
inline void HandOverControl(IPlayer& player, ICanvasRoot& canvasRoot) {
    player.SetCanMove(true);
    player.SetCanLook(true);
    if (const Ref<SceneObject> huds = ObjectOf(canvasRoot.HudsImage()))
        huds->SetActive(true);
    if (const Ref<IItemsSelector> selector = player.ItemsSelector())
        selector->Begin();
    canvasRoot.ShowCenterPoint();
}

} // namespace Tolbarrows::Game
