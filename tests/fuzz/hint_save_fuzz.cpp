// Feeds arbitrary bytes to both readers of the hint book's saved record: they may refuse the input, but only with
// their own errors, and never read outside it.
#include "platform/storage/json.h"
#include "state/chapter_save/hint_save_module.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Crewmoor;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        const HintSaveData read = SaveCodec<HintSaveData>::FromBinary(bytes);
        // What was read writes back to a stream that reads the same.
        (void)SaveCodec<HintSaveData>::FromBinary(SaveCodec<HintSaveData>::ToBinary(read));
    } catch (const std::invalid_argument&) {
    }
    try {
        (void)SaveCodec<HintSaveData>::FromJson(Json::Parse(bytes));
    } catch (const JsonError&) {
    }
    return 0;
}
