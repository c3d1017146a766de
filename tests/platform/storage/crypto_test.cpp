/*
 * The tests check AES-256, Base64, hex, MD5 and random bytes, mostly against known answers and by
 * turning results back into their input. Bad input is expected to be refused: AES throws
 * std::invalid_argument, while Base64 returns no value.
 */
#include "support/engine_test.h"

#include "platform/storage/crypto.h"

namespace Testing {
namespace {

using namespace Engine::Crypto;
using namespace std::string_view_literals;

using CryptoTest = EngineTest;

// Takes two digits at a time, so "0fff" gives the bytes 15 and 255. An odd last digit is ignored,
// and std::stoi throws on a pair that does not start with a number.
std::string FromHex(std::string_view hex) {
    std::string bytes;
    for (std::size_t index = 0; index + 1 < hex.size(); index += 2)
        bytes += static_cast<char>(std::stoi(std::string(hex.substr(index, 2)), nullptr, 16));
    return bytes;
}

// 32 bytes, the length AES-256 needs. The tests share it, so they alter a copy.
const std::string key = FromHex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");

TEST_F(CryptoTest, AesMatchesKnownAnswersInEachPadding) {
    // The sentence of 26 bytes is padded to 32, and its first 16 encrypted bytes are the same in
    // both paddings because only the second block differs. Empty text with Pkcs7 becomes a block
    // of sixteen bytes of value 16, which the last case builds by hand and encrypts unpadded.
    struct Case {
        std::string plain;
        Padding padding;
        std::string cipherHex;
    };
    // The first is the AES-256 example of FIPS-197; the others were made once with `openssl enc -aes-256-ecb`.
    const Case cases[] = {
        {FromHex("00112233445566778899aabbccddeeff"), Padding::None, "8ea2b7ca516745bfeafc49904b496089"},
        {"The lamps are lit at dusk.", Padding::Pkcs7,
         "da568eae2f3d8f6375a325c77fdc5fae965f03fae27eb96dccbbb12f3adb0b97"},
        {"The lamps are lit at dusk.", Padding::Zeros,
         "da568eae2f3d8f6375a325c77fdc5fae8f9683cdee786125ffe9049df870f400"},
        // A whole block of text still gets a block of padding.
        {"0123456789abcdef", Padding::Pkcs7, "d8c95758e3353e530fa52bd10e73b9869f3b7504926f8bd36e3118e903a4cd4a"},
        {"0123456789abcdef", Padding::Zeros, "d8c95758e3353e530fa52bd10e73b986"},
        {"", Padding::Pkcs7, ToHex(EncryptAes(std::string(16, '\x10'), key, Padding::None))},
    };
    for (const Case& known : cases) {
        SCOPED_TRACE(known.plain);
        const std::string cipher = EncryptAes(known.plain, key, known.padding);
        EXPECT_EQ(ToHex(cipher), known.cipherHex);
        std::string expected = known.plain;
        // Padding with zeros cannot be told from data, so decrypting gives the padded length: 26
        // bytes come back as 32, with six zeros at the end.
        if (known.padding == Padding::Zeros)
            expected.resize(cipher.size(), '\0');
        EXPECT_EQ(DecryptAes(cipher, key, known.padding), expected);
    }
}

TEST_F(CryptoTest, AesRefusesWrongKeysLengthsAndPadding) {
    const std::string cipher = EncryptAes("secret", key, Padding::Pkcs7);
    // Keys of 31 and 33 bytes are refused, then text of 17 bytes without padding, a cipher text
    // that is not whole blocks, and an empty one, since Pkcs7 always yields at least one block.
    EXPECT_THROW(EncryptAes("x", key.substr(1), Padding::Pkcs7), std::invalid_argument);
    EXPECT_THROW(DecryptAes(cipher, key + "x", Padding::Pkcs7), std::invalid_argument);
    EXPECT_THROW(EncryptAes("seventeen bytes!!", key, Padding::None), std::invalid_argument);
    EXPECT_THROW(DecryptAes(cipher.substr(1), key, Padding::Pkcs7), std::invalid_argument);
    EXPECT_THROW(DecryptAes("", key, Padding::Pkcs7), std::invalid_argument);

    // The lengths are right from here on, so only the padding can give the change away. Other
    // values could by chance decrypt to valid padding, such as a last byte of 1, so changing these
    // inputs may change the result.
    std::string otherKey = key;
    otherKey[0] ^= 1;
    EXPECT_THROW(DecryptAes(cipher, otherKey, Padding::Pkcs7), std::invalid_argument);
    std::string tampered = cipher;
    tampered.back() ^= 1;
    EXPECT_THROW(DecryptAes(tampered, key, Padding::Pkcs7), std::invalid_argument);
}

TEST_F(CryptoTest, Base64IsReadOnlyWhenItIsCanonical) {
    const std::pair<std::string, std::string> good[] = {
        {"", ""}, {"Zg==", "f"}, {"Zm8=", "fo"}, {"Zm9v", "foo"}, {"Zm9vYg==", "foob"}, {"+/8=", "\xfb\xff"},
    };
    for (const auto& [text, bytes] : good) {
        EXPECT_EQ(FromBase64(text), bytes) << text;
        EXPECT_EQ(ToBase64(bytes), text);
    }

    // The sv suffix keeps the zero inside "Zm9v\0AAA"; as a plain C string it would end there and
    // be the valid "Zm9v". "Zh==" carries the same first eight bits as "Zg==" but has a 1 in the
    // four unused ones, so accepting it would give one byte two spellings.
    const std::string_view bad[] = {
        "Zg"sv,       "Zg="sv,   "Zm9v===="sv,                // padding missing, short or a group of its own
        "Zh=="sv,     "Zm9="sv,                               // bits set below the last byte
        "Zm9v\n"sv,   " Zm9v"sv, "Zm 9v"sv,    "Zm9v\0AAA"sv, // white space and zeros
        "Zg==Zg=="sv, "Z==="sv,  "=Zg="sv,     "Zm=v"sv,      // padding where it cannot be
        "Zm-_"sv,                                             // the URL alphabet
    };
    for (const std::string_view text : bad)
        EXPECT_EQ(FromBase64(text), std::nullopt) << text;

    std::string every;
    for (int byte = 0; byte < 256; ++byte)
        every += static_cast<char>(byte);
    // The lengths 0, 37, 74 and so on up to 222 leave each remainder by 3 in turn, so no, two and
    // one padding characters all occur.
    for (std::size_t length = 0; length < every.size(); length += 37)
        EXPECT_EQ(FromBase64(ToBase64(every.substr(0, length))), every.substr(0, length));
}

TEST_F(CryptoTest, HexDigestsAndRandomBytes) {
    // The length is given because the text starts with a zero byte, where a C string would end.
    EXPECT_EQ(ToHex(std::string("\x00\x7f\xab\xff", 4)), "007fabff");
    // RFC 1321.
    EXPECT_EQ(ToHex(Md5("")), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(ToHex(Md5("abc")), "900150983cd24fb0d6963f7d28e17f72");
    // 80 bytes are more than one 64-byte block of MD5, so this also covers carrying state from
    // block to block.
    EXPECT_EQ(ToHex(Md5("12345678901234567890123456789012345678901234567890123456789012345678901234567890")),
              "57edf4a22be3c955ac49da2e2107b67a");

    const std::string first = RandomBytes(32);
    EXPECT_EQ(first.size(), 32u);
    EXPECT_NE(first, RandomBytes(32));
    EXPECT_EQ(RandomBytes(0), "");
}

} // namespace
} // namespace Testing
