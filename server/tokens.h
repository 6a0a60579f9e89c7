#pragma once
// The server's secrets: device tokens (32 random bytes), account ids, and the short link codes a
// person types on a second device. Only their SHA-256 hashes are stored, so a copy of the database
// signs nobody in.
#include <optional>
#include <string>
#include <string_view>

namespace fourteen::server {

// 43 characters of A-Z a-z 0-9 - _
std::string NewToken();
// "p" and 16 hexadecimal digits.
std::string NewAccountId();
// Eight characters of an alphabet without look-alikes, shown as "ABCD-EFGH".
std::string NewLinkCode();
// The code as typed (any case, with or without the dash and spaces) in its stored form, or none.
std::optional<std::string> NormalLinkCode(std::string_view typed);
// A token as a request carries it: the right length and alphabet.
bool WellFormedToken(std::string_view token);
// Lower-case hexadecimal SHA-256.
std::string Hash(std::string_view secret);

}  // namespace fourteen::server
