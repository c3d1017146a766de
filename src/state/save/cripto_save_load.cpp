/*
 * Settles on one save key for the whole process and turns save texts into Base64 cipher text and
 * back. Initialize adopts the stored key, falls back to the default key with keyReachable off, or
 * draws and stores a new key. The outcome lives in static members that the load and save steps
 * query. Initialize has to run before the first text is encrypted or decrypted, because Key()
 * otherwise settles on the default key.
 */
#include "state/save/cripto_save_load.h"

#include "platform/storage/crypto.h"
#include "platform/storage/secret_store.h"

#include <algorithm>
#include <cctype>

namespace Tolbarrows::Data::Local {

namespace {

// The bound 248 in EncryptKeyArray is four times this length, so the two have to change together.
constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

bool IsKeyText(const std::string& text) {
    // The cast is needed because std::isalnum is undefined for negative values, which a char
    // outside ASCII can have.
    return text.size() == CriptoSaveLoad::keyLength &&
           std::ranges::all_of(text, [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

} // namespace

std::string SaveEncryptionSettings::Validate() const {
    if (!IsKeyText(defaultKey) || !IsKeyText(keyEntryName))
        return "defaultKey and keyEntryName must each be 32 letters and digits";
    return {};
}

const SaveEncryptionSettings& SaveEncryptionSettings::Current() {
    return *Content::Load<SaveEncryptionSettings>("data/save_encryption");
}

const std::string& CriptoSaveLoad::Key() {
    if (!keyArray)
        keyArray = SaveEncryptionSettings::Current().defaultKey;
    return *keyArray;
}

const std::string& CriptoSaveLoad::DefaultKey() {
    return SaveEncryptionSettings::Current().defaultKey;
}

void CriptoSaveLoad::Initialize() {
    using Status = SecretStore::Answer::Status;
    const std::string& entryName = SaveEncryptionSettings::Current().keyEntryName;
    const SecretStore::Answer answer = SecretStore::Get(entryName);
    // Set before the branches below, since both they and EncryptKeyArray may turn it off again.
    keyReachable = true;
    if (answer.status == Status::Found && IsKeyText(answer.secret)) {
        keyArray = answer.secret;
        encrypted = true;
        return;
    }
    // Damage shows in two ways: an entry that was found but has the wrong form, say 31 characters,
    // or a damage text from the store. The second kind may come with Unavailable, and must then
    // not take the branch for a key that is merely out of reach.
    const bool damaged = answer.status == Status::Found || !answer.damage.empty();
    if (answer.status == Status::Unavailable && !damaged) {
        // The key may well exist: a new one, or saves under the default key, would make the real saves unreadable.
        Log::Warning("The save key cannot be reached now; this run plays on without writing the save");
        keyArray = DefaultKey();
        // Although no stored key was read, this stays true so that the load handlers do not start
        // their first-start save, which runs only while Encrypted() is false.
        encrypted = true;
        keyReachable = false;
        return;
    }
    if (damaged) {
        const std::string damage = answer.status == Status::Found ? "it is not 32 letters and digits" : answer.damage;
        std::optional<std::string> kept = SecretStore::SetAsideDamaged(entryName);
        // The fallback copy needs the secret itself, so it is tried only when the entry could be
        // read.
        if (!kept && answer.status == Status::Found && SecretStore::Set(entryName + ".damaged", answer.secret))
            kept = entryName + ".damaged";
        if (!kept) {
            // Replacing the only copy would lose it: this run is played as if it could not be reached.
            Log::Warning("The stored save key is damaged (" + damage +
                         ") and cannot be set aside; this run plays on without writing the save");
            keyArray = DefaultKey();
            encrypted = true;
            keyReachable = false;
            return;
        }
        Log::Warning("The stored save key is damaged (" + damage + "); it is kept as " + *kept +
                     " and a new key replaces it");
    }
    // Reached when no entry exists or the damaged one has been set aside. Leaving encrypted false
    // makes the load handlers save once after loading, which puts the files under the new key.
    keyArray = EncryptKeyArray(entryName);
    encrypted = false;
}

std::string CriptoSaveLoad::EncryptKeyArray(const std::string& entryName) {
    std::string key;
    // Rejection keeps every character equally likely: 62 * 4 = 248 of the 256 byte values are used.
    while (key.size() < keyLength)
        for (const char byte : Crypto::RandomBytes(keyLength)) {
            const auto value = static_cast<unsigned char>(byte);
            // Value 247 gives index 61, the last character; 248 to 255 are dropped, as they would
            // favour the first eight letters. The size test stops a further batch from overfilling
            // the key.
            if (value < 248 && key.size() < keyLength)
                key += alphabet[value % alphabet.size()];
        }
    // The key is returned even when storing fails, so this run has one to work with, but the next
    // run will not find it.
    if (!SecretStore::Set(entryName, key)) {
        Log::Warning("The save key could not be stored; this run plays on without writing the save");
        keyReachable = false;
    }
    return key;
}

std::string CriptoSaveLoad::EncryptString(const std::string& value) {
    return Encrypt(value);
}

std::string CriptoSaveLoad::DecryptString(const std::string& value, const std::string& defaultValue) {
    return value.empty() ? defaultValue : Decrypt(value);
}

std::string CriptoSaveLoad::Encrypt(const std::string& text) {
    return Crypto::ToBase64(Crypto::EncryptAes(text, Key(), Crypto::Padding::Pkcs7));
}

// A wrong key is not noticed here, because no padding is checked: the result is then meaningless
// text, not nullopt. With the right key the padding stays on: "{}" is encrypted with 14 bytes of
// value 14 behind it, and these come back after the brace. Callers have to cut them off.
std::optional<std::string> CriptoSaveLoad::DecryptWith(const std::string& text, const std::string& key) {
    const std::optional<std::string> cipher = Crypto::FromBase64(text);
    if (!cipher || cipher->empty() || cipher->size() % Crypto::aesBlockSize != 0)
        return std::nullopt;
    std::string plain = Crypto::DecryptAes(*cipher, key, Crypto::Padding::None);
    const std::size_t last = plain.find_last_not_of('\0');
    // A text of nothing but zeros becomes empty.
    plain.resize(last == std::string::npos ? 0 : last + 1);
    return plain;
}

// The caller gets the input back both for plain text and after a failure, so only parsing the
// result shows whether it is a usable save.
std::string CriptoSaveLoad::Decrypt(const std::string& text) {
    try {
        if (std::optional<std::string> plain = DecryptWith(text, Key()))
            return std::move(*plain);
    } catch (const std::exception& error) {
        Log::Error(std::string("Error Decrypt ") + error.what());
        return text;
    }
    // Plain text, which passes through as it is, unless it looked like cipher text cut short.
    if (Crypto::FromBase64(text))
        Log::Error("Error Decrypt The input is not a whole number of cipher blocks");
    return text;
}

} // namespace Tolbarrows::Data::Local
