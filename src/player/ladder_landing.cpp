#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "player/api/player.h"

namespace Tolbarrows::Game::Player {

/// The gap in a gallery's railing where a ladder comes up, closed by the collider on its object: solid to a player who
/// backs or sidles into it, open to one who walks into it facing the ladder (the object's forward, from the gallery
/// towards the ladder) and to one on the ladder. It closes again only once he is clear of it, so that nobody is shoved
/// out of the gap by it.
class LadderLanding final : public Component {
    /// How far from the ladder's way the body may face and still step onto it, in degrees.
    float maxAngle = 60;
    Ref<IPlayer> player;
    Ref<Collider> collider;
    bool open = false;

    void Start() override { collider = Find<Collider>(); }

    void Update() override {
        const Ref<CharacterController> body =
            player && player->PlayerMovement() ? player->PlayerMovement()->CharacterController() : nullptr;
        if (!collider || !body)
            return;
        // Only a player at the gap is weighed: every change of the pair is felt by the whole world's contacts.
        const bool stepping = Near(*body) && (OnTheLadder() || FacesTheLadder());
        if (stepping == open || (!stepping && Touches(*body)))
            return;
        open = stepping;
        Physics::IgnoreCollision(*collider, *body, open);
    }

    bool OnTheLadder() const {
        const Ref<IClimber> climber = player.As<IClimber>();
        return climber && climber->Climbing();
    }
    bool FacesTheLadder() const {
        const Vector3 facing = Maths::Flattened(player->PlayerTransform()->Forward());
        const Vector3 way = Maths::Flattened(Owner().Forward());
        if (glm::length(facing) < 1e-3f || glm::length(way) < 1e-3f)
            return false;
        return glm::dot(glm::normalize(facing), glm::normalize(way)) >= std::cos(glm::radians(maxAngle));
    }
    bool Near(const CharacterController& body) const {
        constexpr float reach = 1.0f;
        Bounds around = body.WorldBounds();
        around.min -= Vector3(reach);
        around.max += Vector3(reach);
        return around.Intersects(collider->WorldBounds());
    }
    bool Touches(const CharacterController& body) const {
        constexpr float skin = 0.08f;
        Bounds around = body.WorldBounds();
        around.min -= Vector3(skin);
        around.max += Vector3(skin);
        return around.Intersects(collider->WorldBounds());
    }

public:
    COMPONENT(LadderLanding, Component, FIELD(maxAngle), OPTIONAL_SERVICE(player));
};

} // namespace Tolbarrows::Game::Player
