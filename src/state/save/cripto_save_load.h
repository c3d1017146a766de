#pragma once

#include "prelude.h"

namespace Tolbarrows::Data::Local {

/// The deployment's save-encryption settings: the key in force until the per-install one is set up, and the name of
/// the protected-storage entry that keeps that one. Changing the entry name makes existing encrypted saves unreadable.
class SaveEncryptionSettings final : public Asset {
public:
    DATA_ASSET(SaveEncryptionSettings, Asset, FIELD(defaultKey), FIELD(keyEntryName));

    std::string defaultKey;
    std::string keyEntryName;

    std::string Validate() const override;
    /// data/save_encryption. Throws `ContentError` if it is missing.
    static const SaveEncryptionSettings& Current();
};

/// Encrypts save texts with one key for the whole process: AES-256-ECB, PKCS7 when encrypting, trailing zeros cut when
/// decrypting, so a decrypted text ends with the padding characters. Text that does not decrypt passes through: plain
/// saves are part of the format. A key that exists but cannot be reached is no reason to make another: the run then
/// writes nothing encrypted, which the next run, with the key back, could not open.
class CriptoSaveLoad {
public:
    static constexpr int keyLength = 32;

    /// Takes up the per-install key, or draws and stores one on the first start.
    static void Initialize();
    static std::string EncryptString(const std::string& value);
    /// The default for the empty text; otherwise `Decrypt`.
    static std::string DecryptString(const std::string& value, const std::string& defaultValue);
    /// True once `Initialize` found a key stored by an earlier run.
    static bool Encrypted() { return encrypted; }
    /// The key in force.
    static const std::string& Key();
    /// The deployment's key, which saves written before the install had a key of its own were made with.
    static const std::string& DefaultKey();
    /// False when the install's key could not be reached or kept in this run: then no encrypted text may be written.
    static bool KeyReachable() { return keyReachable; }
    /// The text decrypted under `key`, trailing zeros cut; nothing unless it is cipher text (Base64 of whole blocks).
    static std::optional<std::string> DecryptWith(const std::string& text, const std::string& key);

private:
    static std::string Encrypt(const std::string& text);
    static std::string Decrypt(const std::string& text);
    static std::string EncryptKeyArray(const std::string& entryName);

    static inline std::optional<std::string> keyArray;
    static inline bool encrypted = false;
    static inline bool keyReachable = true;
};

/// Sets up the save key when it wakes, before any save module is loaded.
class InitializeCryptoSaveLoadOnAwake final : public Component {
public:
    COMPONENT(InitializeCryptoSaveLoadOnAwake, Component);

protected:
    void Awake() override { CriptoSaveLoad::Initialize(); }
};

} // namespace Tolbarrows::Data::Local
