#pragma once

#include "prelude.h"

namespace Tolbarrows::Data {

/// The encryption of save texts, with one key for the whole process: the default key until `Initialize` takes up the
/// per-install key. Decrypting leaves the cipher's padding characters after the text, and hands back a text that is
/// not encrypted unchanged.
class CriptoSaveLoad final {
public:
    CriptoSaveLoad() = delete;

    static void Initialize();
    /// Base64 text of the AES cipher bytes.
    static std::string EncryptString(std::string value);
    /// `defaultValue` for the empty text.
    static std::string DecryptString(std::string value, std::string defaultValue);
    /// An earlier run had stored the key.
    static bool Encrypted();
};

} // namespace Tolbarrows::Data
