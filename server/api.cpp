/*
 * Answers the game service's HTTP requests by turning them into calls on a pooled store and the
 * results into JSON or raw save bytes. Install puts handlers behind one of two gates: signedIn
 * checks the device token, its rate and its account, and signUp limits token creation by client
 * address; /health has neither. Handlers validate input before using the store, and a helper that
 * refuses has already written the response, so its caller just returns. The routes capture the Api
 * object, which must therefore outlive their use by the server.
 */
#include "server/api.h"

#include <httplib.h>

#include <charconv>
#include <chrono>

#include "server/server_log.h"
#include "server/tokens.h"
#include "services/service_wire.h"

namespace fourteen::server {

namespace {

// Set while a request is handled and read by the logger, which the library runs on the same thread
// once the response is written. Being thread_local, it keeps concurrent requests apart.
thread_local std::string requestAccount;  // for the request's log line

// The size given to devices_, which remembers the account behind a token hash and spares a store
// lookup.
constexpr std::size_t kDevicesKept = 16384;

void Send(httplib::Response& res, int status, const std::string& json) {
    res.status = status;
    res.set_content(json, "application/json");
}

void Refuse(httplib::Response& res, int status, const std::string& why) {
    Send(res, status, ToJson(WireError{why}));
}

// The store's failure as the caller should see it; the cause stays in the server's log.
void StoreRefused(httplib::Response& res, const ServiceStore& store, const char* what) {
    // Something missing is an answer, not a fault: the caller gets the store's own text and no
    // error line is logged. Busy and failed stores are logged with their cause, and the caller
    // sees a general message.
    if (store.Missing()) return Refuse(res, 404, store.Error());
    LogLine("error", "store", {{"doing", what}, {"error", store.Error()}});
    if (store.Busy()) return Refuse(res, 503, "the service is busy; try again");
    Refuse(res, 500, "the service's database failed");
}

// An empty result means the 400 is already written, so the caller must return without answering
// again.
template <class T>
std::optional<T> Body(const httplib::Request& req, httplib::Response& res) {
    Result<T> read = FromJson<T>(req.body);
    if (!read.ok()) {
        Refuse(res, 400, "malformed request: " + read.error());
        return std::nullopt;
    }
    return read.value();
}

// Absent, malformed and overflowing values all come back empty; a route where absence is allowed
// asks has_param first.
std::optional<std::int64_t> Number(const httplib::Request& req, const char* name) {
    if (!req.has_param(name)) return std::nullopt;
    const std::string text = req.get_param_value(name);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so the end check is what refuses
    // "12a" instead of reading it as 12. A minus sign is accepted, which leaves the range to the
    // caller.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

bool SaveName(const std::string& name, httplib::Response& res) {
    if (ValidSavedGameName(name)) return true;
    Refuse(res, 400, "a saved game's name is 1 to 100 characters of A-Z a-z 0-9 - . _ ~");
    return false;
}

bool ServiceId(const std::string& id, httplib::Response& res) {
    if (ValidServiceId(id)) return true;
    Refuse(res, 400, "an id is 1 to 100 characters of A-Z a-z 0-9 - _ .");
    return false;
}

// What a signed-in request's handler gets.
struct Call {
    // These refer to the running request, and the store and account belong to locals of the
    // signedIn wrapper, so a handler must not keep a Call after it returns.
    const httplib::Request& req;
    httplib::Response& res;
    ServerStore& store;
    const StoredAccount& account;
    ServiceStore& games() const { return store.Games(); }
};

}  // namespace

// Both limiters take a rate per second, so the sign-up figure is divided by 60: 120 a minute
// becomes 2 a second.
Api::Api(StorePool& pool, Limits limits, std::function<std::int64_t()> now)
    : pool_(pool),
      limits_(limits),
      now_(std::move(now)),
      perDevice_(limits.requestsPerSecond, limits.requestBurst),
      perAddress_(limits.signupsPerMinute / 60, limits.signupBurst),
      devices_(kDevicesKept) {}

void Api::Install(httplib::Server& server) {
    // A route for a signed-in device: its token, its rate, then the handler.
    auto signedIn = [this](std::function<void(const Call&)> handler) {
        // The handler is captured by copy because the route is called long after Install has
        // returned.
        return [this, handler](const httplib::Request& req, httplib::Response& res) {
            const std::string header = req.get_header_value("Authorization");
            // Searching at position 0 makes this a prefix test, and dropping 7 characters turns
            // "Bearer abc" into "abc". Any other header leaves an empty token for the next check.
            const std::string token = header.rfind("Bearer ", 0) == 0 ? header.substr(7) : "";
            if (!WellFormedToken(token)) return Refuse(res, 401, "no device token");
            const std::string hash = Hash(token);
            // The rate is checked before a store is taken, so a device over its limit holds
            // nothing from the pool. The key is the hash, so well-formed tokens that belong to no
            // account are counted as well.
            if (!perDevice_.Allow(hash)) return Refuse(res, 429, "too many requests; slow down");
            auto store = pool_.Take();
            StoredAccount account;
            if (auto kept = devices_.Find(hash)) {
                account = std::move(*kept);
            } else {
                switch (store->DeviceAccount(hash, &account)) {
                    case Found::No:
                        return Refuse(res, 401, "unknown device token");
                    case Found::Failed:
                        return StoreRefused(res, store->Games(), "finding a device");
                    case Found::Yes:
                        // Only a found account is kept. After an unknown token or a failed lookup
                        // the next request asks the store again, so a passing failure is not
                        // remembered.
                        devices_.Keep(hash, account);
                        break;
                }
            }
            // Set once the token is resolved, so requests refused above are logged without an
            // account.
            requestAccount = account.id;
            handler(Call{req, res, *store, account});
        };
    };
    // A route that makes a device token: limited per client address.
    auto signUp =
        [this](std::function<void(const httplib::Request&, httplib::Response&, ServerStore&)> handler) {
            return [this, handler](const httplib::Request& req, httplib::Response& res) {
                // No token exists yet to count by, hence the address. As in signedIn, the limit
                // comes before the pool.
                if (!perAddress_.Allow(req.remote_addr))
                    return Refuse(res, 429, "too many new devices; slow down");
                auto store = pool_.Take();
                handler(req, res, *store);
            };
        };

    server.Get("/health", [this](const httplib::Request&, httplib::Response& res) {
        // Taking a store makes this a check of the database as well as of the running server.
        auto store = pool_.Take();
        if (store->Healthy()) return Send(res, 200, R"({"status":"ok"})");
        StoreRefused(res, store->Games(), "checking health");
    });

    server.Post("/v1/accounts",
                signUp([this](const httplib::Request& req, httplib::Response& res, ServerStore& store) {
                    auto body = Body<WireNewAccount>(req, res);
                    if (!body) return;
                    if (!ValidAccountName(body->name))
                        return Refuse(res, 400,
                                      "a name is 1 to 64 characters, none of them a control character");
                    const std::string token = NewToken();
                    // The store is given the token's hash, the same form signedIn looks up; the
                    // plain token leaves in this response and nowhere else.
                    auto account = store.NewAccount(Hash(token), body->name, now_());
                    if (!account) return StoreRefused(res, store.Games(), "making an account");
                    requestAccount = account->id;
                    Send(res, 201, ToJson(WireSignedIn{token, ToWire(*account)}));
                }));

    server.Post("/v1/devices",
                signUp([this](const httplib::Request& req, httplib::Response& res, ServerStore& store) {
                    auto body = Body<WireLink>(req, res);
                    if (!body) return;
                    // The code is brought to its normal form before hashing, because different
                    // spellings of one code would otherwise give different hashes and miss the one
                    // saved by /v1/link-codes.
                    auto code = NormalLinkCode(body->code);
                    if (!code)
                        return Refuse(res, 400, "a link code is eight letters and digits, as ABCD-EFGH");
                    const std::string token = NewToken();
                    StoredAccount account;
                    switch (store.UseLinkCode(Hash(*code), Hash(token), now_(), &account)) {
                        // Unknown, used and expired codes share one answer, so the caller cannot
                        // tell which it was.
                        case Found::No:
                            return Refuse(res, 403, "the link code is unknown, used or expired");
                        case Found::Failed:
                            return StoreRefused(res, store.Games(), "using a link code");
                        case Found::Yes:
                            break;
                    }
                    requestAccount = account.id;
                    Send(res, 201, ToJson(WireSignedIn{token, ToWire(account)}));
                }));

    // The gate does all the work here: reaching the handler proves the token, and the account it
    // found is the answer.
    server.Post("/v1/signin", signedIn([](const Call& c) { Send(c.res, 200, ToJson(ToWire(c.account))); }));

    server.Post("/v1/link-codes", signedIn([this](const Call& c) {
                    const std::string code = NewLinkCode();
                    const std::int64_t expires = now_() + limits_.linkCodeSeconds;
                    // The hash is taken from the normal form, as /v1/devices does when the code
                    // comes back. The dereference relies on NewLinkCode making codes that
                    // NormalLinkCode accepts.
                    if (!c.store.AddLinkCode(c.account.id, Hash(*NormalLinkCode(code)), expires))
                        return StoreRefused(c.res, c.games(), "making a link code");
                    Send(c.res, 201, ToJson(WireLinkCode{code, expires}));
                }));

    server.Post("/v1/saves/open", signedIn([this](const Call& c) {
                    auto body = Body<WireOpen>(c.req, c.res);
                    // The order matters: the name is read only if the body parsed, and whichever
                    // check fails has sent its own 400.
                    if (!body || !SaveName(body->name, c.res)) return;
                    auto opened = c.games().Open(c.account.id, body->name, now_());
                    if (!opened) return StoreRefused(c.res, c.games(), "opening a saved game");
                    WireOpened out{ToWire(opened->head, body->prefetch), {}};
                    // The conflict travels as a list of none or one, so an empty list tells the
                    // client there is nothing to resolve.
                    if (opened->conflict) out.conflict.push_back(ToWire(*opened->conflict, body->prefetch));
                    Send(c.res, 200, ToJson(out));
                }));

    server.Post(
        "/v1/saves/resolve", signedIn([](const Call& c) {
            auto body = Body<WireResolve>(c.req, c.res);
            if (!body || !SaveName(body->name, c.res)) return;
            if (!c.games().Resolve(c.account.id, body->name, body->conflictVersion, body->chooseConflict))
                return StoreRefused(c.res, c.games(), "resolving a conflict");
            Send(c.res, 200, "{}");
        }));

    server.Get("/v1/saves/data", signedIn([](const Call& c) {
                   const std::string name = c.req.get_param_value("name");
                   const auto version = Number(c.req, "version");
                   if (!SaveName(name, c.res)) return;
                   if (!version || *version <= 0)
                       return Refuse(c.res, 400, "version: a positive whole number");
                   auto data = c.games().Read(c.account.id, name, *version);
                   if (!data) return StoreRefused(c.res, c.games(), "reading a saved game");
                   // The save goes out as raw bytes. No status is set, since the library answers
                   // 200 when a handler leaves it alone.
                   c.res.set_content(std::string(data->begin(), data->end()), "application/octet-stream");
               }));

    server.Post("/v1/saves/commit", signedIn([this](const Call& c) {
                    const std::string name = c.req.get_param_value("name");
                    const auto base = Number(c.req, "base");
                    if (!SaveName(name, c.res)) return;
                    if (!base || *base <= 0) return Refuse(c.res, 400, "base: a positive whole number");
                    // Both fields are optional, and one left unset differs from an empty
                    // description or a played time of 0.
                    SavedGameMetadataUpdate update;
                    if (c.req.has_param("description")) {
                        update.description = c.req.get_param_value("description");
                        // size counts bytes, not characters: 400 characters of three bytes each
                        // make 1200 and are refused.
                        if (update.description->size() > 1000)
                            return Refuse(c.res, 400, "description: at most 1000 bytes");
                    }
                    if (c.req.has_param("playedMs")) {
                        update.playedTimeMs = Number(c.req, "playedMs");
                        // A value that is present but unreadable is refused here; passing the
                        // empty optional on would look as if none had been sent.
                        if (!update.playedTimeMs || *update.playedTimeMs < 0)
                            return Refuse(c.res, 400, "playedMs: a whole number of milliseconds");
                    }
                    // The whole request body is the save, byte for byte, which is why the name,
                    // base version and metadata come as parameters.
                    const Bytes data(c.req.body.begin(), c.req.body.end());
                    // Only the name and the base version are known here; the other metadata fields
                    // stay blank, and changes to them travel in update.
                    const SavedGameMetadata on{name, *base, "", 0, 0};
                    // A short label that stays the same for one device's token. The hash covers
                    // the whole header, "Bearer " included, so it is not the start of the hash
                    // signedIn uses.
                    const std::string device =
                        "device " + Hash(c.req.get_header_value("Authorization")).substr(0, 12);
                    auto written = c.games().Commit(c.account.id, on, update, data, device, now_());
                    if (!written) return StoreRefused(c.res, c.games(), "writing a saved game");
                    Send(c.res, 200, ToJson(ToWire(*written)));
                }));

    server.Post("/v1/scores", signedIn([this](const Call& c) {
                    auto body = Body<WireScoreReport>(c.req, c.res);
                    if (!body || !ServiceId(body->leaderboard, c.res)) return;
                    if (!c.games().ReportScore(body->leaderboard, c.account.id, body->value, now_()))
                        return StoreRefused(c.res, c.games(), "reporting a score");
                    Send(c.res, 200, "{}");
                }));

    server.Get("/v1/scores", signedIn([](const Call& c) {
                   const std::string board = c.req.get_param_value("leaderboard");
                   // The default of 25 applies only when the parameter is absent; a malformed
                   // limit becomes empty and is refused below.
                   const auto limit =
                       c.req.has_param("limit") ? Number(c.req, "limit") : std::optional<std::int64_t>(25);
                   if (!ServiceId(board, c.res)) return;
                   if (!limit || *limit < 0 || *limit > kMaxScoresListed)
                       return Refuse(c.res, 400,
                                     "limit: a whole number from 0 to " + std::to_string(kMaxScoresListed));
                   // The range check above makes the narrowing to int harmless, and a limit of 0
                   // is passed on as a valid request.
                   auto scores = c.games().Scores(board, c.account.id, static_cast<int>(*limit));
                   if (!scores) return StoreRefused(c.res, c.games(), "loading scores");
                   WireScores out;
                   for (const Score& s : *scores) out.scores.push_back(ToWire(s));
                   Send(c.res, 200, ToJson(out));
               }));

    server.Post("/v1/profiles", signedIn([](const Call& c) {
                    auto body = Body<WireProfilesAsk>(c.req, c.res);
                    if (!body) return;
                    // The cap is checked before the store is asked, so the size of one lookup
                    // stays bounded.
                    if (body->ids.size() > kMaxProfilesAsked)
                        return Refuse(c.res, 400, "ids: at most " + std::to_string(kMaxProfilesAsked));
                    auto profiles = c.games().Profiles(body->ids);
                    if (!profiles) return StoreRefused(c.res, c.games(), "loading profiles");
                    WireProfiles out;
                    for (const UserProfile& p : *profiles) out.profiles.push_back({p.id, p.userName});
                    Send(c.res, 200, ToJson(out));
                }));

    server.Post("/v1/achievements", signedIn([this](const Call& c) {
                    auto body = Body<WireProgress>(c.req, c.res);
                    if (!body || !ServiceId(body->achievement, c.res)) return;
                    // Written as a negated range so that a NaN is refused too: both comparisons
                    // are false for it, while a test for below 0 or above 100 would let it
                    // through.
                    if (!(body->percent >= 0 && body->percent <= 100))
                        return Refuse(c.res, 400, "percent: from 0 to 100");
                    if (!c.games().ReportProgress(body->achievement, c.account.id, body->percent, now_()))
                        return StoreRefused(c.res, c.games(), "reporting progress");
                    Send(c.res, 200, "{}");
                }));

    server.Get("/v1/achievements", signedIn([](const Call& c) {
                   auto states = c.games().Achievements(c.account.id);
                   if (!states) return StoreRefused(c.res, c.games(), "loading achievements");
                   WireAchievements out;
                   for (const AchievementState& s : *states)
                       out.achievements.push_back({s.id, s.percent, s.unlockedAt});
                   Send(c.res, 200, ToJson(out));
               }));

    // Refusals made by the library itself (no route, a body past the cap) get a JSON error too.
    server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        // The library calls this for error statuses set by the routes as well. A body already
        // there came from Refuse and must keep its specific message.
        if (!res.body.empty()) return;
        Refuse(res, res.status,
               res.status == 413   ? "the request is larger than 3 MB"
               : res.status == 404 ? "no such route"
                                   : "malformed request");
    });
    server.set_logger([](const httplib::Request& req, const httplib::Response& res) {
        // The log gets the path without its query and the body's size without its content, so save
        // names, descriptions and data stay out of this line.
        nlohmann::json fields = {
            {"method", req.method}, {"path", req.path}, {"status", res.status}, {"bytes", req.body.size()}};
        if (!requestAccount.empty()) fields["account"] = requestAccount;
        // Worker threads serve many requests. Without this, a later request with no account, such
        // as /health, would be logged under the previous one's.
        requestAccount.clear();
        // Refusals in the 400s are logged as info. A store failure gives two lines, the cause from
        // StoreRefused and then this one with the status.
        LogLine(res.status >= 500 ? "error" : "info", "request", std::move(fields));
    });
}

}  // namespace fourteen::server
