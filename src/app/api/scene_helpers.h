#pragma once

#include "prelude.h"

namespace Tolbarrows::Utils {

namespace LayerUtils {

/// Sets the layer on the object and its descendants, leaving alone any descendant on "HUD" with its subtree.
void ChangeLayers(Ref<SceneObject> object, std::string layerName);
void ChangeLayers(Ref<SceneObject> object, Layer layer);

} // namespace LayerUtils

namespace ListExtensions {

/// Shuffles in place with the shared random source: for n from the count down to 2, swaps element n - 1 with a
/// uniformly drawn one of the first n.
template <class T>
void Shuffle(List<T>& list);

} // namespace ListExtensions

} // namespace Tolbarrows::Utils
