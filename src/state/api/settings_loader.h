#pragma once

#include "prelude.h"

namespace Tolbarrows::Data {

/// A component that fills the settings registry for a scene that runs without the save.
class GameSettingsLoader : public Component {
public:
    COMPONENT(GameSettingsLoader, Component);

    virtual void LoadSettings() = 0;
};

} // namespace Tolbarrows::Data
