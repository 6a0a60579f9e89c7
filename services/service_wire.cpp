/*
 * Turns the store's records into the JSON records of the wire and back, and tests names and ids
 * against the allowed lengths and characters. Saved data inside a record goes as Base64, so
 * FromWire for a version is the one conversion that can fail. The conversions fill structs by
 * position, so their order must follow the fields' declarations.
 */
#include "services/service_wire.h"

#include <cctype>

namespace fourteen {

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Gives the character's index in kAlphabet, or -1 for any other, '=' included: 'b' gives 27.
int Sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}
}  // namespace

std::string Base64(const Bytes& bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // Bytes past the end count as zero: the lone byte 0x4D makes n 0x4D0000, whose sextets 19
        // and 16 give "TQ", and "==" fills the group.
        const std::uint32_t n = bytes[i] << 16 | (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0) |
                                (i + 2 < bytes.size() ? bytes[i + 2] : 0);
        out += kAlphabet[n >> 18 & 63];
        out += kAlphabet[n >> 12 & 63];
        out += i + 1 < bytes.size() ? kAlphabet[n >> 6 & 63] : '=';
        out += i + 2 < bytes.size() ? kAlphabet[n & 63] : '=';
    }
    return out;
}

std::optional<Bytes> FromBase64(std::string_view text) {
    if (text.size() % 4) return std::nullopt;
    Bytes out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        int s[4];
        int pad = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = text[i + k];
            // Padding only at the very end, at most two.
            if (c == '=' && i + 4 == text.size() && k >= 2) {
                s[k] = 0, ++pad;
                continue;
            }
            if (pad || (s[k] = Sextet(c)) < 0) return std::nullopt;
        }
        const std::uint32_t n = s[0] << 18 | s[1] << 12 | s[2] << 6 | s[3];
        out.push_back(static_cast<std::uint8_t>(n >> 16));
        // Each '=' stands for one byte less: "TQ==" yields 0x4D alone.
        if (pad < 2) out.push_back(static_cast<std::uint8_t>(n >> 8 & 0xff));
        if (pad < 1) out.push_back(static_cast<std::uint8_t>(n & 0xff));
    }
    return out;
}

WireMeta ToWire(const SavedGameMetadata& m) {
    return {m.filename, m.version, m.description, m.lastModified, m.totalTimePlayedMs};
}

SavedGameMetadata FromWire(const WireMeta& m) {
    return {m.name, m.version, m.description, m.lastModified, m.playedMs};
}

WireVersion ToWire(const StoredVersion& v, bool withData) {
    return {ToWire(v.meta), withData ? Base64(v.data) : std::string()};
}

// Empty data decodes to no bytes and succeeds, so a version sent without its data cannot be told
// from an empty one.
std::optional<StoredVersion> FromWire(const WireVersion& v) {
    std::optional<Bytes> data = FromBase64(v.data);
    if (!data) return std::nullopt;
    return StoredVersion{FromWire(v.meta), std::move(*data)};
}

WireAccount ToWire(const StoredAccount& a) { return {a.id, a.displayName, a.picture}; }

// The wire carries the display name alone, so the id also fills the account's name.
StoredAccount FromWire(const WireAccount& a) { return {a.id, a.id, a.name, a.picture}; }

WireScore ToWire(const Score& s) { return {s.userID, s.value, s.date, s.rank}; }

Score FromWire(const WireScore& s, const std::string& leaderboard) {
    return {leaderboard, s.user, s.value, std::to_string(s.value), s.date, s.rank};
}

// The loop reads unsigned char because isalnum is undefined for negative values other than EOF.
bool ValidSavedGameName(std::string_view name) {
    if (name.empty() || name.size() > 100) return false;
    for (unsigned char c : name)
        if (!std::isalnum(c) && c != '-' && c != '.' && c != '_' && c != '~') return false;
    return true;
}

// The limit counts bytes, and those above 0x7F pass, so a UTF-8 name of two-byte letters holds at
// most 32.
bool ValidAccountName(std::string_view name) {
    if (name.empty() || name.size() > 64) return false;
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

bool ValidServiceId(std::string_view id) {
    if (id.empty() || id.size() > 100) return false;
    for (unsigned char c : id)
        if (!std::isalnum(c) && c != '-' && c != '_' && c != '.') return false;
    return true;
}

}  // namespace fourteen
