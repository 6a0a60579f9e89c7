#pragma once
// The key-value preference store: the game's small settings and its saved records, kept as one
// compact JSON object in <dir>/prefs.json.
//
// Reads see writes at once; the disk sees them only at a flush. At the end of every frame the engine
// hands the frame's changes to a writer thread (FlushInBackground), so all of them land together in
// one durable write off the frame; a scene change and a clean exit flush and wait (Flush).
// A store that cannot be read is moved aside, never deleted, and the game starts on an empty one.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace fourteen {

class StoreWriter;

class Prefs {
  public:
    // Opens <dir>/prefs.json, creating the folder (0700). A missing file is an empty store. A store
    // that is unreadable or corrupt (bad JSON, not an object, not a regular file, absurdly large) is
    // renamed to prefs.json.corrupt-<YYYYMMDD-HHMMSS>[-n] with a warning, and the store starts empty.
    // A value other than a number or a text is kept as it is and ignored; one nested deeper than
    // kMaxJsonDepth is left out, the file as it was kept aside. Temp files left by cut-off
    // writes are removed. False only if the folder cannot be created; the store then works in memory
    // and every flush tries again. A symlinked prefs.json is read, then replaced by a file of the
    // folder's own: a link is never written through.
    bool Open(const std::filesystem::path& dir);
    // The keys the game itself stores, set before Open. A store read with more than kMaxOtherKeys
    // keys besides these keeps every one of these and the first kMaxOtherKeys others: a store is a
    // handful of settings and records, and each read looks through its keys. The file as it was is
    // kept aside whole, so nothing is lost.
    static constexpr std::size_t kMaxOtherKeys = 1000;
    void KeepKeys(std::vector<std::string> keys) { ownKeys_ = std::move(keys); }
    // An empty store that never touches the disk (tests and tools).
    void OpenInMemory();
    // The whole store as text, and an in-memory store that starts from such a text (a tool that
    // restarts the game on its own store); a text that is no JSON object gives an empty store.
    std::string Snapshot() const { return Text(); }
    void OpenInMemory(const std::string& text);

    // Numbers read as either kind (a float read as int is cut toward zero, saturating); a text read
    // as a number, or a number read as text, gives the default.
    int GetInt(std::string_view key, int def = 0) const;
    float GetFloat(std::string_view key, float def = 0.f) const;
    std::string GetString(std::string_view key, std::string_view def = "") const;
    bool HasKey(std::string_view key) const;
    // The stored value as JSON text, of whatever kind it is (empty when absent): so that a value of
    // another kind can be kept or read by the code that knows what it should have been.
    std::string GetJsonText(std::string_view key) const;

    void SetInt(std::string_view key, int v);
    // NaN and infinities have no JSON form: they are refused with a warning.
    void SetFloat(std::string_view key, float v);
    void SetString(std::string_view key, std::string_view v);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    Prefs();
    ~Prefs();  // waits for a write in hand
    Prefs(Prefs&&) noexcept;
    Prefs& operator=(Prefs&&) noexcept;

    // Asks for a write at the next flush even if nothing changed.
    void Save();
    // Waits for the writer thread, then, if anything changed since the last write: one atomic,
    // durable write of the whole store, here. On failure returns false, logs an error once per run of
    // failures, and keeps the changes pending for the next flush. True when nothing was pending.
    bool Flush();
    // The same write handed to the writer thread: the text is made here, the file written there.
    // The outcome of earlier writes is taken first; a failed one is reported as by Flush() and its
    // changes are handed over again. While the writer is still busy with an earlier write, nothing is
    // made: the changes wait for the first frame in which it is free.
    void FlushInBackground();

    int WritesDone() const { return writesDone_; }
    // Why the last write failed; empty once a write has succeeded (or none has failed).
    const std::string& WriteError() const { return writeError_; }
    int FailedWrites() const { return failedWrites_; }
    // The store's file; empty in memory.
    const std::filesystem::path& File() const { return file_; }

  private:
    using Json = nlohmann::ordered_json;

    void Reset();
    void Load();
    void MoveAside(const std::string& why, const std::string& then = "starting empty");
    void KeepInFolder();
    void Put(std::string_view key, Json value);
    std::string Text() const;
    bool Settle(bool ok, const std::string& error);
    void TakeOutcomes();
    const Json* Find(std::string_view key) const;

    Json values_ = Json::object();
    std::filesystem::path file_;
    bool dirty_ = false;
    bool failing_ = false;
    std::string writeError_;
    int writesDone_ = 0;
    int failedWrites_ = 0;
    std::unique_ptr<StoreWriter> writer_;  // started on the first write in the background
    std::uint64_t lastHanded_ = 0;
    std::vector<std::string> ownKeys_;
};

}  // namespace fourteen
