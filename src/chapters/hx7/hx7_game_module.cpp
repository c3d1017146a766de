// The route chapter's composition root: the ordinary game module and the two route services.

#include "app/api/game_module.h"
#include "app/api/routes.h"
#include "hints/api/hints.h"

namespace HX7 {
using namespace ::Tolbarrows;
}

namespace HX7::Config {

/// The game module of a level played in routes. Both route services are made on their first request, not when the
/// container is built; the widget and the route radars ask first, so that the hints manager is listening before the
/// first level starts.
class HX7GameModule final : public GameModule {
    Ref<SceneObject> routeManager;
    Ref<SceneObject> routeHintsManager;

public:
    COMPONENT(HX7GameModule, GameModule, FIELD(routeManager), FIELD(routeHintsManager));

    void InstallBindings(Container& container) override {
        GameModule::InstallBindings(container);
        container.Bind<IRouteManager>().FromTemplate(routeManager);
        container.Bind<Game::Hints::IRouteHintsManager>().FromTemplate(routeHintsManager);
    }
};

} // namespace HX7::Config
