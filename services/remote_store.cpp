/*
 * Turns store operations into HTTP requests to the game's server, with records as JSON and a
 * save's data as raw bytes. A method builds the query or body, Send carries it with the device's
 * token and repeats it where allowed, and Expect or Refused turns the answer into a value or a
 * noted failure. SignIn comes first, because it loads or obtains the token that tells the server
 * whose request it is; the account arguments of the other methods are ignored for that reason.
 * Failures are left in error_, busy_ and missing_, which the next Send clears.
 */
#include "services/remote_store.h"

#include <httplib.h>

#include <nlohmann/json.hpp>
#include <thread>

#include "engine/file_io.h"
#include "services/service_wire.h"

namespace fourteen {

namespace {
constexpr std::size_t kMaxTokenFile = 64 * 1024;

// Builds "?name=a&version=7" from the pairs name, a and version, 7. Values are escaped, so an &
// inside one cannot start another parameter; keys are not, so they must be plain literals.
std::string Query(std::initializer_list<std::pair<const char*, std::string>> params) {
    std::string q;
    for (const auto& [key, value] : params)
        q += (q.empty() ? "?" : "&") + std::string(key) + "=" + httplib::detail::encode_query_param(value);
    return q;
}
}  // namespace

// Writes *why only when it returns false; why must not be null.
bool RemoteStore::AcceptedUrl(const std::string& url, std::string* why) {
    const bool tls = url.rfind("https://", 0) == 0;
    if (!tls && url.rfind("http://", 0) != 0) {
        *why = "the service's address starts with https:// (or http:// on this machine)";
        return false;
    }
    std::string host = url.substr(tls ? 8 : 7);
    host = host.substr(0, host.find('/'));
    if (host.empty() || url.find('/', tls ? 8 : 7) != std::string::npos) {
        *why = "the service's address is https://HOST:PORT, with no path";
        return false;
    }
    const auto colon = host.rfind(':');
    // Drops the port: localhost:8080 gives localhost. An IPv6 address has colons of its own, so it
    // is cut after its bracket instead: [::1]:8080 gives [::1]. Without a closing bracket npos + 1
    // is 0, and the empty name matches no local one.
    const std::string name = host[0] == '['               ? host.substr(0, host.find(']') + 1)
                             : colon == std::string::npos ? host
                                                          : host.substr(0, colon);
    if (!tls && name != "127.0.0.1" && name != "localhost" && name != "[::1]") {
        *why = "an unencrypted (http://) service must be on this machine; use https:// for " + name;
        return false;
    }
    return true;
}

RemoteStore::RemoteStore(RemoteSettings settings) : settings_(std::move(settings)) {
    http_ = std::make_unique<httplib::Client>(settings_.url);
    // Splits into whole seconds and the remaining microseconds, as httplib takes them: 1500 ms
    // becomes 1 and 500000.
    auto ms = [](std::chrono::milliseconds t) {
        return std::pair<time_t, time_t>(t.count() / 1000, t.count() % 1000 * 1000);
    };
    const auto [cs, cus] = ms(settings_.connectTimeout);
    const auto [as, aus] = ms(settings_.answerTimeout);
    http_->set_connection_timeout(cs, cus);
    http_->set_read_timeout(as, aus);
    http_->set_write_timeout(as, aus);
    http_->set_keep_alive(true);
    http_->set_tcp_nodelay(true);
    if (settings_.url.rfind("https://", 0) == 0) {
        http_->enable_server_certificate_verification(true);
        if (!settings_.caFile.empty()) http_->set_ca_cert_path(settings_.caFile.string());
    }
}

// Defined here because the header only declares httplib::Client, and unique_ptr needs the complete
// type to delete it.
RemoteStore::~RemoteStore() = default;

// Returns the first answer that is not "busy", whatever its status, for the caller to judge.
// Status 0 means it gave up, with error_ and busy_ already set. repeatable says that the request
// may run twice on the server without harm.
RemoteStore::Answer RemoteStore::Send(const std::string& method, const std::string& path,
                                      const std::string& body, const std::string& type, bool repeatable) {
    error_.clear();
    busy_ = missing_ = false;
    httplib::Headers headers;
    if (!token_.empty()) headers.emplace("Authorization", "Bearer " + token_);
    // Doubles after each wait: with the default settings, three tries with 250 ms and then 500 ms
    // between them.
    auto wait = settings_.firstRetry;
    for (int attempt = 1;; ++attempt) {
        httplib::Result r = method == "GET" ? http_->Get(path.c_str(), headers)
                                            : http_->Post(path.c_str(), headers, body, type.c_str());
        // Without a connection the server cannot have seen the request, so even one that is not
        // repeatable may go again. A timeout while reading the answer is different: the server may
        // have acted already.
        const bool unsent =
            !r && (r.error() == httplib::Error::Connection || r.error() == httplib::Error::ConnectionTimeout);
        const bool busy = r && (r->status == 503 || r->status == 429);
        if (r && !busy) return {r->status, r->body};
        if (!r)
            error_ = "the service at " + settings_.url + " does not answer (" +
                     httplib::to_string(r.error()) + ")";
        else
            error_ = "the service is busy (" + std::to_string(r->status) + ")";
        busy_ = true;
        if (!(unsent || busy || repeatable) || attempt >= settings_.attempts || (stop_ && stop_())) return {};
        std::this_thread::sleep_for(wait);
        wait *= 2;
    }
}

// Returns true in every case, so that callers can write "status == 200 || !Refused(a)" to note the
// reason and return false in one expression.
bool RemoteStore::Refused(const Answer& answer) {
    if (answer.status == 0) return true;  // Send said why
    Result<WireError> e = FromJson<WireError>(answer.body);
    error_ = "the service refused (" + std::to_string(answer.status) +
             "): " + (e.ok() && !e.value().error.empty() ? e.value().error : std::string("no reason given"));
    missing_ = answer.status == 404;
    return true;
}

template <class T>
std::optional<T> RemoteStore::Expect(const Answer& answer, int status) {
    // Any status but the expected one fails, other successes included; the comma notes the reason
    // before returning none.
    if (answer.status != status) return Refused(answer), std::nullopt;
    Result<T> read = FromJson<T>(answer.body);
    if (read.ok()) return read.value();
    error_ = "the service's answer cannot be read: " + read.error();
    return std::nullopt;
}

// No file, broken JSON and no entry for this address all read as no token, and SignIn then takes
// the device as new. Parsing without exceptions gives a value that is not an object, which the
// check below catches.
std::optional<std::string> RemoteStore::StoredToken() const {
    std::string why;
    auto text = ReadFileLimited(settings_.tokenFile, kMaxTokenFile, &why);
    if (!text) return std::nullopt;
    const auto kept = nlohmann::json::parse(*text, nullptr, false);
    if (!kept.is_object() || !kept.contains(settings_.url) || !kept[settings_.url].is_string())
        return std::nullopt;
    return kept[settings_.url].get<std::string>();
}

bool RemoteStore::KeepToken(const std::string& token) {
    // One token per service address, so another server's account is kept too.
    nlohmann::json kept = nlohmann::json::object();
    if (auto text = ReadFileLimited(settings_.tokenFile, kMaxTokenFile, nullptr)) {
        auto read = nlohmann::json::parse(*text, nullptr, false);
        // A file that is not a JSON object is replaced by a fresh one holding just this token.
        if (read.is_object()) kept = std::move(read);
    }
    kept[settings_.url] = token;
    std::string why;
    if (WriteFileAtomic(settings_.tokenFile, kept.dump(), &why)) return true;
    error_ = "the device's token cannot be kept: " + why;
    return false;
}

std::optional<StoredAccount> RemoteStore::SignIn(const std::string& name, std::int64_t) {
    if (token_.empty())
        if (auto kept = StoredToken()) token_ = *kept;
    // A known device signs in by its token alone and name is not sent. A failure returns here
    // rather than falling through, which would make a second account whenever the server was down.
    if (!token_.empty()) {
        auto account = Expect<WireAccount>(Send("POST", "/v1/signin", "{}", "application/json", true));
        if (account) return FromWire(*account);
        return std::nullopt;
    }
    // The first sign-in of this device: a new account, or the linked one.
    const bool linking = !settings_.linkCode.empty();
    // Not repeatable: if only the answer was lost, the account may exist or the one-time code be
    // used up already.
    const Answer made =
        linking ? Send("POST", "/v1/devices", ToJson(WireLink{settings_.linkCode}), "application/json", false)
                : Send("POST", "/v1/accounts", ToJson(WireNewAccount{name}), "application/json", false);
    auto signedIn = Expect<WireSignedIn>(made, 201);
    if (!signedIn) return std::nullopt;
    // The file is written before token_ is set, so the device does not carry on with an account it
    // would forget at the next start.
    if (!KeepToken(signedIn->token)) return std::nullopt;
    token_ = signedIn->token;
    return FromWire(signedIn->account);
}

std::optional<OpenedSave> RemoteStore::Open(const std::string&, const std::string& name, std::int64_t) {
    auto opened = Expect<WireOpened>(
        Send("POST", "/v1/saves/open", ToJson(WireOpen{name, true}), "application/json", true));
    if (!opened) return std::nullopt;
    auto head = FromWire(opened->head);
    std::optional<StoredVersion> conflict;
    // The conflict list is empty or its first entry is used. An entry that cannot be decoded
    // clears head as well, so that the check below fails the whole open instead of hiding the
    // conflict.
    if (!opened->conflict.empty() && !(conflict = FromWire(opened->conflict.front()))) head.reset();
    if (!head) {
        error_ = "the service's answer holds data that cannot be read";
        return std::nullopt;
    }
    return OpenedSave{std::move(*head), std::move(conflict)};
}

bool RemoteStore::Resolve(const std::string&, const std::string& name, std::int64_t conflictVersion,
                          bool conflictChosen) {
    // Repeatable: a second choice of a conflict already decided changes nothing.
    const Answer a =
        Send("POST", "/v1/saves/resolve", ToJson(WireResolve{name, conflictVersion, conflictChosen}),
             "application/json", true);
    return a.status == 200 || !Refused(a);
}

std::optional<Bytes> RemoteStore::Read(const std::string&, const std::string& name, std::int64_t version) {
    const Answer a =
        Send("GET", "/v1/saves/data" + Query({{"name", name}, {"version", std::to_string(version)}}), "", "",
             true);
    // The body is the save itself, not JSON, so Expect does not fit; a refusal still goes through
    // Refused.
    if (a.status != 200) return Refused(a), std::nullopt;
    return Bytes(a.body.begin(), a.body.end());
}

std::optional<SavedGameMetadata> RemoteStore::Commit(const std::string&, const SavedGameMetadata& base,
                                                     const SavedGameMetadataUpdate& update, const Bytes& data,
                                                     const std::string&, std::int64_t) {
    std::string path =
        "/v1/saves/commit" + Query({{"name", base.filename}, {"base", std::to_string(base.version)}});
    // The body is taken up by the data, so the metadata rides in the query; a field left empty is
    // not sent at all.
    if (update.description)
        path += "&description=" + httplib::detail::encode_query_param(*update.description);
    if (update.playedTimeMs) path += "&playedMs=" + std::to_string(*update.playedTimeMs);
    auto meta = Expect<WireMeta>(
        Send("POST", path, std::string(data.begin(), data.end()), "application/octet-stream", false));
    if (!meta) return std::nullopt;
    return FromWire(*meta);
}

bool RemoteStore::ReportScore(const std::string& leaderboard, const std::string&, std::int64_t value,
                              std::int64_t) {
    // Repeatable: the server keeps the best.
    const Answer a =
        Send("POST", "/v1/scores", ToJson(WireScoreReport{leaderboard, value}), "application/json", true);
    return a.status == 200 || !Refused(a);
}

std::optional<std::vector<Score>> RemoteStore::Scores(const std::string& leaderboard, const std::string&,
                                                      int limit) {
    auto found = Expect<WireScores>(
        Send("GET", "/v1/scores" + Query({{"leaderboard", leaderboard}, {"limit", std::to_string(limit)}}),
             "", "", true));
    if (!found) return std::nullopt;
    std::vector<Score> scores;
    for (const WireScore& s : found->scores) scores.push_back(FromWire(s, leaderboard));
    return scores;
}

std::optional<std::vector<UserProfile>> RemoteStore::Profiles(const std::vector<std::string>& ids) {
    std::vector<UserProfile> profiles;
    // The server answers a bounded number of ids at a time.
    for (std::size_t i = 0; i < ids.size() || i == 0; i += kMaxProfilesAsked) {
        WireProfilesAsk ask;
        // Were the limit 100, 250 ids would go as 100, 100 and 50. An empty list still sends one
        // request, and one failed request drops the whole result.
        for (std::size_t k = i; k < ids.size() && k < i + kMaxProfilesAsked; ++k) ask.ids.push_back(ids[k]);
        auto found =
            Expect<WireProfiles>(Send("POST", "/v1/profiles", ToJson(ask), "application/json", true));
        if (!found) return std::nullopt;
        for (const WireProfile& p : found->profiles) profiles.push_back({p.id, p.name});
    }
    return profiles;
}

bool RemoteStore::ReportProgress(const std::string& achievement, const std::string&, double percent,
                                 std::int64_t) {
    // 120 goes out as 100 and -5 as 0.
    const double clamped = percent < 0 ? 0 : percent > 100 ? 100 : percent;
    const Answer a = Send("POST", "/v1/achievements", ToJson(WireProgress{achievement, clamped}),
                          "application/json", true);
    return a.status == 200 || !Refused(a);
}

std::optional<std::vector<AchievementState>> RemoteStore::Achievements(const std::string&) {
    auto found = Expect<WireAchievements>(Send("GET", "/v1/achievements", "", "", true));
    if (!found) return std::nullopt;
    std::vector<AchievementState> states;
    for (const WireAchievement& a : found->achievements) states.push_back({a.id, a.percent, a.unlockedAt});
    return states;
}

std::optional<DeviceLinkCode> RemoteStore::NewLinkCode() {
    // Not repeatable, since each request that gets through may make another code.
    auto code = Expect<WireLinkCode>(Send("POST", "/v1/link-codes", "{}", "application/json", false), 201);
    if (!code) return std::nullopt;
    return DeviceLinkCode{code->code, code->expiresAt};
}

}  // namespace fourteen
