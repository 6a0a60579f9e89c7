/*
 * Makes the random tokens, ids and link codes, and checks or normalises what clients send back.
 * Letters draws them all from alphabets whose sizes are powers of two, and Hash turns a secret
 * into the form used as a database key.
 */
#include "server/tokens.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cctype>
#include <cstdint>
#include <stdexcept>

namespace fourteen::server {

namespace {
constexpr char kUrlAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr char kCodeAlphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";  // 32: no I, O, 0, 1
constexpr std::size_t kTokenChars = 43;
constexpr std::size_t kCodeChars = 8;

void Random(unsigned char* out, int n) {
    if (RAND_bytes(out, n) != 1) throw std::runtime_error("no random bytes from the system");
}

// n characters, each from a 2^k-letter alphabet.
std::string Letters(const char* alphabet, int bits, std::size_t n) {
    // Room for 64 letters at most, so n must not exceed that; the longest request here is 43.
    unsigned char bytes[64];
    Random(bytes, static_cast<int>(n));
    std::string out;
    // The mask keeps the low bits: with 5 bits, byte 71 gives 71 & 31 = 7, the letter H. Since 32
    // divides 256, each letter is equally likely.
    for (std::size_t i = 0; i < n; ++i) out += alphabet[bytes[i] & ((1 << bits) - 1)];
    return out;
}
}  // namespace

std::string NewToken() { return Letters(kUrlAlphabet, 6, kTokenChars); }

std::string NewAccountId() { return "p" + Letters("0123456789abcdef", 4, 16); }

std::string NewLinkCode() {
    const std::string code = Letters(kCodeAlphabet, 5, kCodeChars);
    return code.substr(0, 4) + "-" + code.substr(4);
}

// Drops the dash that NewLinkCode adds: "abcd-efgh" becomes "ABCDEFGH". Hashes match only if both
// sides hash this form.
std::optional<std::string> NormalLinkCode(std::string_view typed) {
    if (typed.size() > 32) return std::nullopt;
    std::string code;
    // Unsigned because toupper is undefined for negative values other than EOF.
    for (unsigned char c : typed) {
        if (c == '-' || c == ' ') continue;
        const char up = static_cast<char>(std::toupper(c));
        if (std::string_view(kCodeAlphabet).find(up) == std::string_view::npos) return std::nullopt;
        code += up;
    }
    if (code.size() != kCodeChars) return std::nullopt;
    return code;
}

bool WellFormedToken(std::string_view token) {
    if (token.size() != kTokenChars) return false;
    for (char c : token)
        if (std::string_view(kUrlAlphabet).find(c) == std::string_view::npos) return false;
    return true;
}

// Unsalted, so equal secrets give equal hashes and a row can be found by its hash.
std::string Hash(std::string_view secret) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(secret.data(), secret.size(), digest, &size, EVP_sha256(), nullptr);
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < size; ++i) out += kHex[digest[i] >> 4], out += kHex[digest[i] & 15];
    return out;
}

}  // namespace fourteen::server
