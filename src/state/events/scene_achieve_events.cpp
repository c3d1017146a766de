#include "platform/input/input.h"
#include "state/events/q_events.h"

namespace Tolbarrows::Data {

/// A testers' aid: keys that achieve and fail a few named flags, to see a level's reactions without playing to them.
class SceneAchieveEvents final : public Component {
    Ref<IQEventProvider> QEventsProvider;

public:
    COMPONENT(SceneAchieveEvents, Component, SERVICE(QEventsProvider));

    void Update() override {
        if (UserInput::GetKeyDown(Key::A))
            QEventsProvider->GetQEvent("TestAchieveEvent")->Achieve(false);
        if (UserInput::GetKeyDown(Key::S))
            QEventsProvider->GetQEvent("TestAchieveEvent")->Fail(false);
        if (UserInput::GetKeyDown(Key::D))
            QEventsProvider->GetQEvent<std::string>("TestAchieveStringEvent")
                ->Achieve("Test de Achieve de QTypedEvent", false);
        if (UserInput::GetKeyDown(Key::F))
            QEventsProvider->GetQEvent("TestAchieveEventOnce")->Achieve(true);
    }
};

} // namespace Tolbarrows::Data
