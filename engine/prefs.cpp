#include "engine/prefs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <limits>
#include <system_error>
#include <utility>

#include "engine/clock.h"
#include "engine/file_io.h"
#include "engine/json_depth.h"
#include "engine/json_record.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "engine/store_writer.h"

namespace fourteen {
namespace {

constexpr const char* kFileName = "prefs.json";

// A store far larger than any the game writes is no store of ours.
constexpr std::size_t kMaxStoreBytes = 64 * 1024 * 1024;

// Why the parsed file is no valid store, or empty when it is one.
std::string Defect(const nlohmann::ordered_json& parsed) {
    if (parsed.is_discarded()) return "not valid JSON";
    if (!parsed.is_object()) return "not a JSON object";
    return {};
}

// Values of another kind (from an edited file or a later build) are kept as they are, written back
// unchanged and read as absent; one line names them.
void ReportOddValues(const nlohmann::ordered_json& parsed) {
    std::string keys;
    for (const auto& [key, value] : parsed.items())
        if (!value.is_number() && !value.is_string()) keys += (keys.empty() ? "'" : ", '") + key + "'";
    if (!keys.empty())
        Log::Warning("prefs: " + keys + " hold neither number nor text; kept as they are and ignored");
}

std::string Stamp(const LocalDateTime& t) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return text;
}

// prefs.json.corrupt-<stamp>, or with -1, -2... when that name is taken already.
std::filesystem::path AsideName(const std::filesystem::path& file) {
    const std::string base = file.string() + ".corrupt-" + Stamp(DeviceClock().Now());
    std::filesystem::path name = base;
    std::error_code ec;
    for (int n = 1; std::filesystem::exists(name, ec); ++n) name = base + "-" + std::to_string(n);
    return name;
}

// What reading a store left out (why, and what became of the rest); empty when nothing was.
struct LeftOut {
    std::string why, then;
};
LeftOut WhatWasLeftOut(bool cut, std::size_t others, std::size_t maxOthers) {
    LeftOut out;
    if (cut) {
        out.why = "values nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        out.then = "they are left out";
    }
    if (others > maxOthers) {
        out.why +=
            (out.why.empty() ? "" : ", and ") + std::to_string(others) + " keys besides the game's own";
        out.then += (out.then.empty() ? "" : "; ") + std::string("the game's own keys and the first ") +
                    std::to_string(maxOthers) + " others are kept";
    }
    return out;
}

int Saturate(double v) {
    if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

float ToFloat(const nlohmann::ordered_json& v) {
    constexpr double kMax = std::numeric_limits<float>::max();
    const double d = v.get<double>();
    // Numbers written from outside may not fit a float.
    return static_cast<float>(d > kMax ? kMax : d < -kMax ? -kMax : d);
}

}  // namespace

Prefs::Prefs() = default;
Prefs::~Prefs() = default;
Prefs::Prefs(Prefs&&) noexcept = default;
Prefs& Prefs::operator=(Prefs&&) noexcept = default;

bool Prefs::Open(const std::filesystem::path& dir) {
    Reset();
    std::string error;
    file_ = dir / kFileName;
    if (!EnsureDir(dir, &error)) {
        // The run goes on from memory; every flush tries the folder again.
        Log::Error("prefs: " + error + "; progress cannot be saved until it can be created");
        writeError_ = error;
        failing_ = true;
        return false;
    }
    if (MakeOwnersOnly(dir))
        Log::Message("prefs: the save folder " + dir.string() + " is now its owner's alone");
    Load();
    return true;
}

void Prefs::OpenInMemory() { Reset(); }

void Prefs::OpenInMemory(const std::string& text) {
    Reset();
    Json parsed = Json::parse(text, nullptr, false);
    if (parsed.is_object()) values_ = std::move(parsed);
}

void Prefs::Reset() {
    // The old store's last write finishes (and is reported) before its file is let go.
    if (writer_) writer_->Wait();
    TakeOutcomes();
    values_ = Json::object();
    file_.clear();
    dirty_ = false;
    failing_ = false;
    writeError_.clear();
    writesDone_ = 0;
    failedWrites_ = 0;
}

void Prefs::Load() {
    // A temp file is only ever a write that never reached its rename: the real file is still whole.
    if (const int n = RemoveLeftoverTemps(file_); n > 0)
        Log::Message("prefs: removed " + std::to_string(n) + " temp file(s) left by a cut-off write");
    struct stat st {};
    if (::lstat(file_.c_str(), &st) != 0 && errno == ENOENT) return;  // a first start
    std::string why;
    const std::optional<std::string> text = ReadFileLimited(file_, kMaxStoreBytes, &why);
    if (!text) return MoveAside("it cannot be read: " + why);
    bool cut = false;
    std::size_t others = 0;
    const auto keep = [&](const std::string& key) {
        return std::find(ownKeys_.begin(), ownKeys_.end(), key) != ownKeys_.end() ||
               ++others <= kMaxOtherKeys;
    };
    Json parsed = ParseWithinDepth<Json>(*text, &cut, kMaxJsonDepth, keep);
    if (const std::string defect = Defect(parsed); !defect.empty()) return MoveAside(defect);
    // Only values of another kind nest (the game's own are numbers and texts), and the game's own
    // keys are few: the rest is kept and played on, and the whole file as it was is kept aside.
    if (const LeftOut out = WhatWasLeftOut(cut, others, kMaxOtherKeys); !out.why.empty()) {
        MoveAside(out.why, out.then);
        dirty_ = true;
    }
    ReportOddValues(parsed);
    values_ = std::move(parsed);
    if (IsSymlink(file_)) KeepInFolder();
}

void Prefs::KeepInFolder() {
    // A link is never written through (it could point anywhere): its store is read, the link taken
    // away (what it points at is left as it is) and the store kept in the save folder from now on.
    std::error_code ec;
    const std::filesystem::path target = std::filesystem::read_symlink(file_, ec);
    if (::unlink(file_.c_str()) != 0) {
        Log::Warning("prefs: " + file_.string() + " is a symlink that cannot be taken away; the store " +
                     "cannot be written until it is");
        return;
    }
    Log::Message("prefs: " + file_.string() + " was a symlink to " + target.string() +
                 "; its store is read and kept in the save folder from now on (" + target.string() +
                 " is no longer written)");
    dirty_ = true;
}

void Prefs::MoveAside(const std::string& why, const std::string& then) {
    const std::filesystem::path aside = AsideName(file_);
    std::error_code ec;
    std::filesystem::rename(file_, aside, ec);
    if (ec) {
        Log::Error("prefs: store " + file_.string() + " is corrupt (" + why +
                   ") and cannot be moved aside: " + ec.message() + "; " + then);
        return;
    }
    Log::Warning("prefs: store " + file_.string() + " is corrupt (" + why + "); kept as " + aside.string() +
                 ", " + then);
}

const Prefs::Json* Prefs::Find(std::string_view key) const {
    const auto it = values_.find(std::string(key));
    return it == values_.end() ? nullptr : &*it;
}

int Prefs::GetInt(std::string_view key, int def) const {
    const Json* v = Find(key);
    if (!v || !v->is_number()) return def;
    if (v->is_number_unsigned()) return Saturate(static_cast<double>(v->get<std::uint64_t>()));
    if (v->is_number_integer()) {
        const auto i = v->get<std::int64_t>();
        return std::in_range<int>(i) ? static_cast<int>(i) : Saturate(static_cast<double>(i));
    }
    return Saturate(v->get<double>());
}

float Prefs::GetFloat(std::string_view key, float def) const {
    const Json* v = Find(key);
    return v && v->is_number() ? ToFloat(*v) : def;
}

std::string Prefs::GetString(std::string_view key, std::string_view def) const {
    const Json* v = Find(key);
    return v && v->is_string() ? v->get<std::string>() : std::string(def);
}

bool Prefs::HasKey(std::string_view key) const { return Find(key) != nullptr; }

std::string Prefs::GetJsonText(std::string_view key) const {
    const Json* v = Find(key);
    return v ? v->dump(-1, ' ', false, Json::error_handler_t::replace) : std::string();
}

void Prefs::Put(std::string_view key, Json value) {
    // An existing key keeps its place in the file; a new one goes last.
    values_[std::string(key)] = std::move(value);
    dirty_ = true;
}

void Prefs::SetInt(std::string_view key, int v) { Put(key, Json(v)); }

void Prefs::SetFloat(std::string_view key, float v) {
    if (!std::isfinite(v)) {
        Log::Warning("prefs: refused to store a non-finite number under '" + std::string(key) + "'");
        return;
    }
    Put(key, Json(FloatToJsonNumber(v)));
}

void Prefs::SetString(std::string_view key, std::string_view v) { Put(key, Json(std::string(v))); }

void Prefs::DeleteKey(std::string_view key) {
    if (values_.erase(std::string(key)) > 0) dirty_ = true;
}

void Prefs::DeleteAll() {
    if (values_.empty()) return;
    values_ = Json::object();
    dirty_ = true;
}

void Prefs::Save() { dirty_ = true; }

std::string Prefs::Text() const {
    // Keys or texts that are not valid UTF-8 get replacement characters rather than failing the write.
    return values_.dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool Prefs::Settle(bool ok, const std::string& error) {
    if (!ok) {
        if (!failing_ || writeError_.empty())
            Log::Error("prefs: cannot write the store: " + error + "; will retry");
        failing_ = true;
        writeError_ = error;
        ++failedWrites_;
        dirty_ = true;
        return false;
    }
    if (failing_) Log::Message("prefs: store written again after earlier failures");
    failing_ = false;
    writeError_.clear();
    ++writesDone_;
    return true;
}

void Prefs::TakeOutcomes() {
    if (!writer_) return;
    while (auto o = writer_->TakeOutcome()) {
        // A failure that a newer write has already replaced is no loss: that write carries its changes.
        if (o->ok || o->number == lastHanded_) Settle(o->ok, o->error);
    }
}

bool Prefs::Flush() {
    if (writer_) writer_->Wait();
    TakeOutcomes();
    if (!dirty_) return true;
    if (file_.empty()) {
        dirty_ = false;
        return true;
    }
    std::string error;
    dirty_ = false;
    // After a failure the folder may be what is missing.
    if (failing_ && !EnsureDir(file_.parent_path(), &error)) return Settle(false, error);
    return Settle(WriteFileAtomic(file_, Text(), &error), error);
}

void Prefs::FlushInBackground() {
    TakeOutcomes();
    if (!dirty_) return;
    if (file_.empty()) {
        dirty_ = false;
        return;
    }
    // While a write is in hand the text is not made: it would only be replaced by a newer one. The
    // store's state when the writer is free again is the one written.
    if (writer_ && !writer_->Idle()) return;
    dirty_ = false;
    if (failing_) EnsureDir(file_.parent_path(), nullptr);  // the writer then says what is still wrong
    if (!writer_) writer_ = std::make_unique<StoreWriter>();
    lastHanded_ = writer_->Submit(file_, Text());
}

}  // namespace fourteen
