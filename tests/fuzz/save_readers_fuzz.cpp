// Feeds arbitrary bytes to every reader of the local save: the binary record, the JSON form, the older layout and the
// decryption in front of them. Each may refuse its input, but only with its own error, and what it accepts must be
// written and read back.

#include "state/save/legacy_data.h"
#include "state/save/nrbf.h"

#include "platform/storage/crypto.h"

#include <cstdlib>

using namespace Tolbarrows;

namespace {

void Check(bool condition) {
    if (!condition)
        std::abort();
}

void Binary(std::string_view bytes) {
    LocalSaveData data;
    try {
        data = Nrbf::ReadSaveData(bytes);
    } catch (const Nrbf::FormatError&) {
        return;
    }
    data.serializedData->LoadStoredSerializedData();
    const LocalSaveData again = Nrbf::ReadSaveData(Nrbf::WriteSaveData(data));
    Check(again.saveDataModuleName == data.saveDataModuleName);
    Check(again.storedData.Count() == data.storedData.Count());
    Check(again.serializedData->serializedStoredStringData.Count() ==
          data.serializedData->serializedStoredStringData.Count());
}

void Text(std::string_view bytes) {
    const std::string text = SaveJson::CutAfterLastBrace(bytes);
    try {
        const LocalSaveData data = SaveJson::Read(text);
        data.serializedData->LoadStoredSerializedData();
        const LocalSaveData again = SaveJson::Read(SaveJson::Write(data));
        Check(again.serializedData->serializedStoredIntData.Count() ==
              data.serializedData->serializedStoredIntData.Count());
    } catch (const JsonError&) {
    }
    try {
        const LocalSaveData fixed = SaveJson::Read(LegacyDataFixer().FixData(text));
        Check(fixed.saveDataModuleName == "Data");
    } catch (const JsonError&) {
    }
}

void Encrypted(std::string_view bytes) {
    // As the JSON reader decrypts: Base64, AES without removing padding, trailing zeros cut.
    static const std::string key(Crypto::aesKeySize, 'k');
    const std::optional<std::string> cipher = Crypto::FromBase64(bytes);
    if (!cipher)
        return;
    try {
        Text(Crypto::DecryptAes(*cipher, key, Crypto::Padding::None));
    } catch (const std::invalid_argument&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (Log::SetSink([](LogLevel, std::string_view) {}), true);
    (void)quiet;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Binary(bytes);
    Text(bytes);
    Encrypted(bytes);
    return 0;
}
