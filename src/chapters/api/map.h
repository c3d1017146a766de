#pragma once

#include "chapters/api/chapter_namespaces.h"

namespace HX7::Config {

/// The two flags of one place on the lift's map: whether a trip may go there, and whether the player is there now.
class IMapLocationConfig : public virtual Object {
public:
    virtual bool Unlocked() const = 0;
    virtual void SetUnlocked(bool value) = 0;
    virtual bool IsInLocation() const = 0;
    virtual void SetIsInLocation(bool value) = 0;
};

} // namespace HX7::Config
