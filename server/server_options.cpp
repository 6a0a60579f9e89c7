/*
 * Turns the command line into a ServerOptions, or into an error text and no options. The parser
 * walks the arguments once, left to right, and stops at the first bad one. Numbers go through one
 * strict range-checked reader, and an option that isn't given keeps the default from
 * ServerOptions. When an option is repeated, the last value wins.
 */
#include "server/server_options.h"

#include <charconv>

namespace fourteen::server {

namespace {
// True only if the whole text is a decimal number from lo to hi: "80x", "+80", " 80" and an empty
// text all fail. The number is stored before the range is checked, so use it only after a true
// result.
bool Whole(const std::string& text, long long lo, long long hi, long long* out) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *out);
    return error == std::errc() && end == text.data() + text.size() && *out >= lo && *out <= hi;
}
}  // namespace

const char* ServerUsage() {
    return R"(usage: fourteen-server [options]
  --listen HOST:PORT    where to take requests (default 127.0.0.1:8414; port 0: any free port)
  --db sqlite:FILE      the SQLite database (default: fourteen-server/server.sqlite in the user's
                        data folder); made when missing
  --db postgresql://USER@HOST:PORT/NAME
                        a PostgreSQL database shared by several server processes
  --tls-cert FILE --tls-key FILE
                        serve HTTPS with this certificate chain and private key (PEM)
  --threads N           requests served at once (default 16)
  --db-connections N    PostgreSQL: connections this process keeps at most (default: one a
                        thread); requests past them wait for one
  --rate N              requests per second each device may make (default 20, bursts of 3 s)
  --signups N           new accounts and joined devices per minute from one address (default 20)
  --link-code-seconds N how long a link code for a second device stays valid (default 600)
  --help                this text
Log lines go to stderr, one JSON object each.
)";
}

std::optional<ServerOptions> ParseServerOptions(const std::vector<std::string>& args, std::string* error) {
    ServerOptions o;
    auto fail = [&](const std::string& why) {
        *error = why;
        return std::nullopt;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the option's value and moves i past it, so the loop doesn't
        // read it as an option. It doesn't look at the text: in "--db --help" the value is
        // "--help".
        auto value = [&](std::string* out) {
            if (i + 1 >= args.size()) return false;
            *out = args[++i];
            return true;
        };
        std::string v;
        long long n = 0;
        // Parsing goes on after this, so a bad option later in the line still gives an error
        // instead of the help.
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--listen") {
            // The last colon splits host from port, so "[::1]:8414" gives host "[::1]" and port
            // 8414. A missing value counts as no colon and fails the same way.
            const auto colon = value(&v) ? v.rfind(':') : std::string::npos;
            if (colon == std::string::npos || colon == 0 || !Whole(v.substr(colon + 1), 0, 65535, &n))
                return fail("--listen takes HOST:PORT");
            o.host = v.substr(0, colon);
            o.port = static_cast<int>(n);
        } else if (a == "--db") {
            // rfind with position 0 tests only the start of the text, so these are prefix checks.
            // A bare "sqlite:" names no file and is refused.
            if (!value(&v) ||
                (v.rfind("sqlite:", 0) != 0 && v.rfind("postgresql://", 0) != 0 &&
                 v.rfind("postgres://", 0) != 0) ||
                v == "sqlite:")
                return fail("--db takes sqlite:FILE or postgresql://...");
            o.database = v;
        } else if (a == "--durable") {
            // Every commit is on the disk before its answer now; the option is kept for old command lines.
        } else if (a == "--tls-cert") {
            if (!value(&o.tlsCert) || o.tlsCert.empty()) return fail("--tls-cert takes a file");
        } else if (a == "--tls-key") {
            if (!value(&o.tlsKey) || o.tlsKey.empty()) return fail("--tls-key takes a file");
        } else if (a == "--threads") {
            if (!value(&v) || !Whole(v, 1, 1024, &n)) return fail("--threads takes 1 to 1024");
            o.threads = static_cast<int>(n);
        } else if (a == "--db-connections") {
            if (!value(&v) || !Whole(v, 1, 1024, &n)) return fail("--db-connections takes 1 to 1024");
            o.dbConnections = static_cast<int>(n);
        } else if (a == "--rate") {
            if (!value(&v) || !Whole(v, 1, 1000000, &n)) return fail("--rate takes 1 to 1000000");
            o.limits.requestsPerSecond = static_cast<double>(n);
            // The burst follows the rate: --rate 50 allows 150 requests at once.
            o.limits.requestBurst = 3.0 * static_cast<double>(n);
        } else if (a == "--signups") {
            if (!value(&v) || !Whole(v, 1, 1000000, &n)) return fail("--signups takes 1 to 1000000");
            o.limits.signupsPerMinute = static_cast<double>(n);
            o.limits.signupBurst = static_cast<double>(n);
        } else if (a == "--link-code-seconds") {
            if (!value(&v) || !Whole(v, 1, 86400, &n)) return fail("--link-code-seconds takes 1 to 86400");
            o.limits.linkCodeSeconds = n;
        } else {
            return fail("unknown option " + a + " (--help lists them)");
        }
    }
    // Checked after the loop because the two options may come in either order.
    if (o.tlsCert.empty() != o.tlsKey.empty()) return fail("--tls-cert and --tls-key go together");
    return o;
}

}  // namespace fourteen::server
