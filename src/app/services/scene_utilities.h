#pragma once

#include "app/api/factory.h"

namespace Tolbarrows::Utils {

/// Reacts to each copy that the copy maker on its own object makes. Without one it reacts to nothing.
class OnCopied : public Component {
protected:
    Ref<ICopyMaker> copyMaker;

    void Start() override;
    virtual void DoOnCopied() = 0;

public:
    COMPONENT(OnCopied, Component);
};

} // namespace Tolbarrows::Utils
