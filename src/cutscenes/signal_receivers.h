#pragma once

#include "prelude.h"

#include "platform/animation/sequence.h"

namespace Tolbarrows::Game::Cutscenes {

/// A fired marker that carries a parameter of type T: a marker of the kind of T (string, scene object, bool or int),
/// seen through that type. `From` answers nothing for a marker of another kind.
template <class T>
struct ParameterizedEmitter {
    Ref<SignalAsset> signalAsset;
    T parameter{};

    static std::optional<ParameterizedEmitter> From(const SignalMarker& marker);
};

using SignalEmitterWithString = ParameterizedEmitter<std::string>;
using SignalEmitterWithSceneObject = ParameterizedEmitter<Ref<SceneObject>>;

/// Holds the bool and int emitters, which no receiver of the game reads.
class SignalReceiverWithBool final {
public:
    using SignalEmitterWithBool = ParameterizedEmitter<bool>;
    using SignalEmitterWithInt = ParameterizedEmitter<int>;
};

/// Passes the parameter of each marker of its type to the events of every pair whose signal asset is the marker's own
/// (the asset itself: another of the same name is another signal), in the order of the pairs. Markers of other kinds
/// are ignored. A listener in code that throws stops the pairs after it.
template <class T>
class ParameterizedSignalReceiver : public Component, public virtual ISignalMarkerReceiver {
public:
    struct SignalAssetEventPair {
        Ref<SignalAsset> signalAsset;
        /// A call written without an argument receives the parameter.
        DesignerEventOf<T> events;

        RECORD(FIELD(signalAsset), FIELD(events));
    };

    DESCRIBE(Component, FIELD(signalAssetEventPairs));

    List<SignalAssetEventPair> signalAssetEventPairs;

    void OnNotify(const SignalMarker& marker) override;
};

class SignalReceiverWithSceneObject final : public ParameterizedSignalReceiver<Ref<SceneObject>> {
public:
    COMPONENT(SignalReceiverWithSceneObject, ParameterizedSignalReceiver);
};

class SignalReceiverWithString final : public ParameterizedSignalReceiver<std::string> {
public:
    COMPONENT(SignalReceiverWithString, ParameterizedSignalReceiver);
};

} // namespace Tolbarrows::Game::Cutscenes
