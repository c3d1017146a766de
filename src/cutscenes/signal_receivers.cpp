/*
 * Turns a fired sequence marker into a typed parameter and hands it to the designer events paired
 * with the marker's signal. `OnNotify` asks `From` for the marker seen as T; `From` compares the
 * marker's kind with `kindOf<T>` and reads the matching field through an overload of
 * `ParameterOf`. The template bodies live here, so a further T needs its explicit instantiation
 * below.
 */
#include "cutscenes/signal_receivers.h"

namespace Tolbarrows::Game::Cutscenes {
namespace {

// A T without a specialization counts as Plain, so `From` would match it against Plain markers.
template <class T>
constexpr SignalKind kindOf = SignalKind::Plain;
template <>
constexpr SignalKind kindOf<std::string> = SignalKind::String;
template <>
constexpr SignalKind kindOf<Ref<SceneObject>> = SignalKind::SceneObject;
template <>
constexpr SignalKind kindOf<bool> = SignalKind::Bool;
template <>
constexpr SignalKind kindOf<int> = SignalKind::Int;

// The unnamed pointer only selects the overload, as functions cannot differ by return type alone;
// it is null and never read.
std::string ParameterOf(const SignalMarker& marker, const std::string*) {
    return marker.text;
}
Ref<SceneObject> ParameterOf(const SignalMarker& marker, const Ref<SceneObject>*) {
    return marker.object;
}
bool ParameterOf(const SignalMarker& marker, const bool*) {
    return marker.boolValue;
}
int ParameterOf(const SignalMarker& marker, const int*) {
    return marker.intValue;
}

} // namespace

template <class T>
std::optional<ParameterizedEmitter<T>> ParameterizedEmitter<T>::From(const SignalMarker& marker) {
    if (marker.kind != kindOf<T>)
        return std::nullopt;
    return ParameterizedEmitter{marker.signal, ParameterOf(marker, static_cast<const T*>(nullptr))};
}

template struct ParameterizedEmitter<std::string>;
template struct ParameterizedEmitter<Ref<SceneObject>>;
template struct ParameterizedEmitter<bool>;
template struct ParameterizedEmitter<int>;

template <class T>
void ParameterizedSignalReceiver<T>::OnNotify(const SignalMarker& marker) {
    const std::optional<ParameterizedEmitter<T>> emitter = ParameterizedEmitter<T>::From(marker);
    if (!emitter)
        return;
    // By index, so that the events keep their subscribers in code, which a copy of a pair would not have.
    const Ref<ParameterizedSignalReceiver> self = this;
    // `self` is tested before each pair, so the loop stops once an event has destroyed this
    // component.
    for (int index = 0; self && index < signalAssetEventPairs.Count(); ++index)
        if (const SignalAssetEventPair& pair = signalAssetEventPairs[index]; pair.signalAsset == emitter->signalAsset)
            pair.events(emitter->parameter);
}

template class ParameterizedSignalReceiver<Ref<SceneObject>>;
template class ParameterizedSignalReceiver<std::string>;

} // namespace Tolbarrows::Game::Cutscenes
