#pragma once

#include "prelude.h"

namespace Tolbarrows::Utils {

/// Copies a template or a live object through the container, so that the copy's components get their services. A copy
/// made with the engine's `Instantiate` gets none.
class ITolbarrowsFactory : public virtual Object {
public:
    virtual Ref<SceneObject> InstantiatePrefab(Ref<SceneObject> original) = 0;
    virtual Ref<SceneObject> InstantiatePrefab(Ref<SceneObject> original, Ref<Transform> parent) = 0;
};

/// Makes a copy of a designer-chosen object on request and tells who listens.
class ICopyMaker : public virtual Object {
public:
    Event<> OnCopied;

    virtual Ref<SceneObject> MakeCopy() = 0;
};

} // namespace Tolbarrows::Utils
