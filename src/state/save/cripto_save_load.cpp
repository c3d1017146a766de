#include "state/save/cripto_save_load.h"

#include "platform/storage/crypto.h"
#include "platform/storage/secret_store.h"

#include <algorithm>
#include <cctype>

namespace Tolbarrows::Data::Local {

namespace {

constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

bool IsKeyText(const std::string& text) {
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

void CriptoSaveLoad::Initialize() {
    const std::string& entryName = SaveEncryptionSettings::Current().keyEntryName;
    const SecretStore::Answer answer = SecretStore::Get(entryName);
    if (answer.status == SecretStore::Answer::Status::Found && IsKeyText(answer.secret)) {
        keyArray = answer.secret;
        encrypted = true;
        return;
    }
    if (answer.status == SecretStore::Answer::Status::Unavailable) {
        // The key may well exist: a new one would make every encrypted save unreadable. Nothing is rewritten either.
        Log::Warning("The save key cannot be reached now; this run keeps the default key");
        keyArray = SaveEncryptionSettings::Current().defaultKey;
        encrypted = true;
        return;
    }
    if (answer.status == SecretStore::Answer::Status::Found)
        Log::Warning("The stored save key is not 32 letters and digits; a new one replaces it");
    keyArray = EncryptKeyArray(entryName);
    encrypted = false;
}

std::string CriptoSaveLoad::EncryptKeyArray(const std::string& entryName) {
    std::string key;
    // Rejection keeps every character equally likely: 62 * 4 = 248 of the 256 byte values are used.
    while (key.size() < keyLength)
        for (const char byte : Crypto::RandomBytes(keyLength)) {
            const auto value = static_cast<unsigned char>(byte);
            if (value < 248 && key.size() < keyLength)
                key += alphabet[value % alphabet.size()];
        }
    if (!SecretStore::Set(entryName, key))
        Log::Warning("The save key could not be stored; saves written in this run will not open in the next");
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

std::string CriptoSaveLoad::Decrypt(const std::string& text) {
    try {
        const std::optional<std::string> cipher = Crypto::FromBase64(text);
        if (!cipher)
            throw std::invalid_argument("The input is not a valid Base-64 string");
        std::string plain = Crypto::DecryptAes(*cipher, Key(), Crypto::Padding::None);
        const std::size_t last = plain.find_last_not_of('\0');
        plain.resize(last == std::string::npos ? 0 : last + 1);
        return plain;
    } catch (const std::exception& error) {
        Log::Error(std::string("Error Decrypt ") + error.what());
        return text;
    }
}

} // namespace Tolbarrows::Data::Local
