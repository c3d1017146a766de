#pragma once

#include "prelude.h"

namespace Tolbarrows::Utils {

/// A two-state value that tells when it is turned. Setting `State` directly raises nothing.
class Switch final : public virtual Object {
public:
    Event<bool> OnSwitch;

    static Shared<Switch> On();
    static Shared<Switch> Off();
    bool State() const { return state; }
    void SetState(bool value) { state = value; }
    void TurnOn();
    void TurnOff();

private:
    bool state = false;
};

/// The device's identifier: the MD5 digest of the engine's unique device identifier, in 32 upper-case hex digits.
namespace Identifier {

void Initialize();
/// Computed first when the cache is empty.
const std::string& Unique();

} // namespace Identifier

namespace LayerUtils {

/// Sets the layer on the object and its descendants, leaving alone any descendant on "HUD" with its subtree.
void ChangeLayers(Ref<SceneObject> object, std::string layerName);

} // namespace LayerUtils

namespace ListExtensions {

/// Shuffles in place with the shared random source: for n from the count down to 2, swaps element n - 1 with a
/// uniformly drawn one of the first n.
template <class T>
void Shuffle(List<T>& list);

} // namespace ListExtensions

} // namespace Tolbarrows::Utils

namespace Tolbarrows::Data {

/// Process-wide flags that no scene load resets; both false when the process starts.
struct PersistentSettings {
    /// The advert mediation is started once per process.
    static inline bool adsInitialized = false;
    static inline bool isPlayingLevel = false;
};

} // namespace Tolbarrows::Data
