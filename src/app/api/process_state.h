#pragma once

#include "prelude.h"

namespace Tolbarrows::Utils {

/// The device's identifier: the MD5 digest of the engine's unique device identifier, in 32 upper-case hex digits.
namespace Identifier {

void Initialize();
/// Computed first when the cache is empty.
const std::string& Unique();

} // namespace Identifier

} // namespace Tolbarrows::Utils

namespace Tolbarrows::Data {

/// Process-wide flags that no scene load resets; both false when the process starts.
struct PersistentSettings {
    /// The advert mediation is started once per process.
    static inline bool adsInitialized = false;
    static inline bool isPlayingLevel = false;
};

} // namespace Tolbarrows::Data
