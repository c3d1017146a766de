/*
 * Encrypts and decrypts with AES through OpenSSL, converts bytes to and from text, and supplies
 * digests and random bytes. EncryptAes pads and then calls RunAes; DecryptAes calls RunAes and
 * then checks and strips the padding, so RunAes itself sees whole blocks only. Wrong arguments
 * throw std::invalid_argument, a failing library or system call throws another exception, and bad
 * Base64 is answered with nothing instead. The functions share no changing state.
 */
#include "platform/storage/crypto.h"

#include <fmt/core.h>
#include <openssl/evp.h>

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <system_error>

namespace Engine::Crypto {
namespace {

// A letter's position is its value, from A as 0 to / as 63, so both directions use this one
// string.
constexpr std::string_view base64Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Lets unique_ptr free the context when RunAes throws as well as when it returns.
struct CipherFree {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

// The result has no terminator to rely on; the length has to go along separately.
const unsigned char* Bytes(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

// Whole blocks in, whole blocks out: the padding is ours, because the library knows no zero padding.
std::string RunAes(std::string_view input, std::string_view key, bool encrypt) {
    // The library takes the key as a bare pointer and reads 32 bytes from it, so a shorter key
    // would be read past its end. The check comes before the one for empty input, so a wrong key
    // throws even then.
    if (key.size() != aesKeySize)
        throw std::invalid_argument(fmt::format("An AES-256 key has {} bytes, not {}", aesKeySize, key.size()));
    if (input.size() % aesBlockSize != 0)
        throw std::invalid_argument(
            fmt::format("AES works on whole blocks of {} bytes, and {} bytes are not", aesBlockSize, input.size()));
    std::string output(input.size(), '\0');
    if (input.empty())
        return output;

    const std::unique_ptr<EVP_CIPHER_CTX, CipherFree> context(EVP_CIPHER_CTX_new());
    int written = 0;
    int finished = 0;
    auto* out = reinterpret_cast<unsigned char*>(output.data());
    // ECB uses no initialisation vector, hence the null. Padding must be off before the update:
    // otherwise encrypting would add a block that output has no room for, and decrypting would
    // strip bytes that DecryptAes wants to check itself. With whole blocks, as many bytes come out
    // as went in, and any other total counts as a failure.
    if (!context || !EVP_CipherInit_ex(context.get(), EVP_aes_256_ecb(), nullptr, Bytes(key), nullptr, encrypt) ||
        !EVP_CIPHER_CTX_set_padding(context.get(), 0) ||
        !EVP_CipherUpdate(context.get(), out, &written, Bytes(input), static_cast<int>(input.size())) ||
        !EVP_CipherFinal_ex(context.get(), out + written, &finished) ||
        static_cast<std::size_t>(written + finished) != input.size())
        throw std::runtime_error("The AES cipher failed");
    return output;
}

// Gives -1 for any byte outside the alphabet. That includes '=', which is how FromBase64 refuses
// padding in the wrong place.
int Base64Value(char letter) {
    const std::size_t index = base64Alphabet.find(letter);
    return index == std::string_view::npos ? -1 : static_cast<int>(index);
}

} // namespace

std::string EncryptAes(std::string_view plain, std::string_view key, Padding padding) {
    if (padding == Padding::None)
        return RunAes(plain, key, true);
    std::string padded(plain);
    const std::size_t remainder = plain.size() % aesBlockSize;
    // Zeros adds nothing to whole blocks: 20 bytes leave a remainder of 4 and get 12 zeros, while
    // 32 bytes or none stay as they are.
    if (padding == Padding::Zeros) {
        if (remainder != 0)
            padded.append(aesBlockSize - remainder, '\0');
    } else {
        // PKCS#7 always adds something, a whole block when the text fills its last one.
        const std::size_t count = aesBlockSize - remainder;
        // Each added byte holds the count, so 20 bytes get twelve bytes of value 12, and 16 bytes
        // get sixteen of value 16.
        padded.append(count, static_cast<char>(count));
    }
    return RunAes(padded, key, true);
}

std::string DecryptAes(std::string_view cipher, std::string_view key, Padding padding) {
    std::string plain = RunAes(cipher, key, false);
    if (padding != Padding::Pkcs7)
        return plain;
    if (plain.empty())
        throw std::invalid_argument("PKCS#7 padded AES text has at least one block");
    const auto count = static_cast<unsigned char>(plain.back());
    // The upper bound also keeps the subtraction below from wrapping, since plain has at least one
    // block of 16 bytes here.
    if (count == 0 || count > aesBlockSize)
        throw std::invalid_argument("The PKCS#7 padding is wrong: the key or the text is not the one it was made with");
    for (std::size_t index = plain.size() - count; index < plain.size(); ++index)
        if (static_cast<unsigned char>(plain[index]) != count)
            throw std::invalid_argument(
                "The PKCS#7 padding is wrong: the key or the text is not the one it was made with");
    plain.resize(plain.size() - count);
    return plain;
}

std::string ToBase64(std::string_view bytes) {
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t index = 0; index < bytes.size(); index += 3) {
        // The last group may have one or two bytes. The missing ones count as zero bits, and count
        // bytes give count + 1 letters before the '=' signs: "M" is 0x4D, the group is 0x4D0000,
        // and the text is "TQ==".
        const std::size_t count = std::min<std::size_t>(3, bytes.size() - index);
        std::uint32_t group = 0;
        for (std::size_t byte = 0; byte < 3; ++byte)
            group = group << 8 | (byte < count ? static_cast<unsigned char>(bytes[index + byte]) : 0u);
        for (std::size_t letter = 0; letter < 4; ++letter)
            text += letter <= count ? base64Alphabet[group >> (18 - 6 * letter) & 63] : '=';
    }
    return text;
}

std::optional<std::string> FromBase64(std::string_view text) {
    // Empty text passes this and gives an empty string, which differs from nothing.
    if (text.size() % 4 != 0)
        return std::nullopt;
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t index = 0; index < text.size(); index += 4) {
        const bool last = index + 4 == text.size();
        // Padding may only end the text: "x===" and "xx=x" are no Base64.
        std::size_t letters = 4;
        if (last && text[index + 3] == '=')
            letters = text[index + 2] == '=' ? 2 : 3;
        std::uint32_t group = 0;
        for (std::size_t letter = 0; letter < 4; ++letter) {
            const int value = letter < letters ? Base64Value(text[index + letter]) : 0;
            if (value < 0)
                return std::nullopt;
            group = group << 6 | static_cast<std::uint32_t>(value);
        }
        // Four letters carry three bytes, three carry two and two carry one. "TR==" is refused
        // below: its group is 0x4D1000, and the lower 16 bits are not zero, whereas "TQ==" leaves
        // them zero.
        const std::size_t count = letters - 1;
        // Canonical: the bits below the last whole byte are zero, so that each byte string has one text.
        if (group & ((1u << (8 * (3 - count))) - 1))
            return std::nullopt;
        for (std::size_t byte = 0; byte < count; ++byte)
            bytes += static_cast<char>(group >> (16 - 8 * byte) & 255);
    }
    return bytes;
}

std::string ToHex(std::string_view bytes) {
    constexpr std::string_view digits = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const char byte : bytes) {
        // The cast comes first because char may be signed: 0xA5 would otherwise be negative and
        // give a wrong index instead of "a5".
        text += digits[static_cast<unsigned char>(byte) >> 4];
        text += digits[static_cast<unsigned char>(byte) & 15];
    }
    return text;
}

std::string Md5(std::string_view bytes) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int size = 0;
    if (!EVP_Digest(bytes.data(), bytes.size(), digest.data(), &size, EVP_md5(), nullptr))
        throw std::runtime_error("The MD5 digest failed");
    // The buffer has room for the largest digest, so size must bound the copy. Digest bytes may be
    // zero, which rules out treating them as a C string.
    return {reinterpret_cast<const char*>(digest.data()), size};
}

std::string RandomBytes(std::size_t count) {
    std::string bytes(count, '\0');
    for (std::size_t filled = 0; filled < count;) {
        // May deliver fewer bytes than asked for, or be interrupted by a signal, so the loop asks
        // for the rest from where it stopped.
        const ssize_t got = getrandom(bytes.data() + filled, count - filled, 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw std::system_error(errno, std::generic_category(), "Reading the system's random source");
        }
        filled += static_cast<std::size_t>(got);
    }
    return bytes;
}

} // namespace Engine::Crypto
