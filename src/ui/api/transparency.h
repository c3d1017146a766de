#pragma once

#include "prelude.h"

namespace Tolbarrows::Views {

/// Marks an object whose canvas group follows the "Transparency" setting; a view on it fades in to 1 minus that value.
class ITransparentable : public virtual Object {
public:
    virtual void UpdateTransparency() = 0;
};

} // namespace Tolbarrows::Views
