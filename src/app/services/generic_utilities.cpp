/*
 * Supplies the shuffles' shared random stream, the weighted draw, the dashed MD5 text and a device
 * identifier made from that text.
 */
#include "app/services/generic_utilities.h"

#include "app/api/process_state.h"
#include "platform/core/build_info.h"
#include "platform/storage/crypto.h"

#include <chrono>

namespace Tolbarrows::Utils {

RandomStream& ListExtensions::Rng() {
    static RandomStream rng(static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    return rng;
}

int MathsTools::GetIndexByProb(const List<float>& weights) {
    float total = 0;
    for (const float weight : weights)
        total += weight;
    const float draw = Random::Range(0.0f, total);
    float sum = 0;
    for (int index = 0; index < weights.Count(); ++index) {
        sum += weights[index];
        // Weights 1 and 3 with a draw of 2.5: the sum 1 falls short, then 4 reaches it, giving
        // index 1.
        if (sum >= draw)
            return index;
    }
    return -1;
}

std::string Encrypting::MD5(std::string_view text) {
    // A character of UTF-8 text outside ASCII is a lead byte and its continuation bytes, and becomes one "?".
    std::string bytes;
    for (const char character : text) {
        const auto byte = static_cast<unsigned char>(character);
        // For "é", bytes C3 A9, the first adds "?" and the second nothing.
        if (byte < 0x80)
            bytes += character;
        else if ((byte & 0xc0) != 0x80)
            bytes += '?';
    }
    const std::string hex = Strings::ToUpper(Crypto::ToHex(Crypto::Md5(bytes)));
    std::string result;
    // The dash goes before each pair but the first.
    for (std::size_t pair = 0; pair < hex.size(); pair += 2)
        result += (pair == 0 ? "" : "-") + hex.substr(pair, 2);
    return result;
}

namespace Identifier {
namespace {
std::string cached;
} // namespace

void Initialize() {
    // Without the dashes, 32 hex digits remain.
    cached = Strings::ReplaceAll(Encrypting::MD5(BuildInfo::DeviceIdentifier()), "-", "");
}

const std::string& Unique() {
    // A digest is never empty, so an empty text means not yet computed.
    if (cached.empty())
        Initialize();
    return cached;
}

} // namespace Identifier

} // namespace Tolbarrows::Utils
