#pragma once

#include <optional>
#include <string>
#include <string_view>

/// All of these take and answer bytes in strings.
namespace Engine::Crypto {

inline constexpr std::size_t aesBlockSize = 16;
inline constexpr std::size_t aesKeySize = 32;

enum class Padding {
    None,  ///< The input is whole blocks.
    Zeros, ///< Filled up to a whole block; decrypting leaves the zeros in place.
    Pkcs7,
};

/// AES-256 in ECB mode. Both throw `std::invalid_argument` for a key, a length or a padding that is wrong.
std::string EncryptAes(std::string_view plain, std::string_view key, Padding padding);
std::string DecryptAes(std::string_view cipher, std::string_view key, Padding padding);

std::string ToBase64(std::string_view bytes);
/// Nothing unless the text is canonical Base64, padded and without white space.
std::optional<std::string> FromBase64(std::string_view text);
/// Lower case.
std::string ToHex(std::string_view bytes);

/// The 16 bytes of the digest.
std::string Md5(std::string_view bytes);
/// From the system's random source, whatever the game's seed.
std::string RandomBytes(std::size_t count);

} // namespace Engine::Crypto
