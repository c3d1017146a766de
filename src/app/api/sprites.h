#pragma once

#include "prelude.h"

namespace Engine {
class Sprite;
}

namespace Tolbarrows::Game::Data {

/// Pictures by name, with a default for names it does not list.
class ISpriteProvider : public virtual Object {
public:
    virtual Ref<Sprite> GetSprite(std::string spriteName) = 0;
};

} // namespace Tolbarrows::Game::Data
