#include "player/api/chase.h"
#include "state/api/state_reactions.h"

namespace Tolbarrows::Game::Player {

/// Ends the chase, and its music, when a named checkable event is achieved.
class StopChaseMusicOnAchieveCheckableEvent final : public ::Tolbarrows::Data::OnAchieveCheckableEvent {
    Ref<IPlayerChaseDetector> playerChaseDetector;

public:
    COMPONENT(StopChaseMusicOnAchieveCheckableEvent, OnAchieveCheckableEvent, SERVICE(playerChaseDetector));

protected:
    void OnAchieveBehaviour() override { playerChaseDetector->StopChase(); }
};

} // namespace Tolbarrows::Game::Player
