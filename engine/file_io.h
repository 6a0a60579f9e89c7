#pragma once
// Whole-file reads and durable whole-file writes. A write goes to a new temp file beside the file
// first and is renamed over the file only once it is safely on disk, so whenever the program stops,
// the file holds either its old contents or its new contents, never a mix.
//
// The temp file always gets a fresh name (`<file>.tmp-XXXXXX`), is created exclusively and readable
// by its owner alone, so nothing planted in the folder (a symlink, a file of the same name) is ever
// followed or reused. Written files are readable by their owner alone. Links are never written
// through: a `file` that is a symlink, a pipe, a device or a folder is left as it is and the write
// fails, so no name in a folder of ours can send our bytes to a file elsewhere.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace fourteen {

// Writes `bytes` as the whole of `file` (mode 0600). On failure returns false, `error` (when given)
// says why, and `file` keeps its old contents.
bool WriteFileAtomic(const std::filesystem::path& file, std::string_view bytes, std::string* error);

// The whole file, or nothing when it cannot be read.
std::optional<std::string> ReadFile(const std::filesystem::path& file);
// The whole of a regular file of at most `maxBytes`; otherwise nothing, and `error` says why (a
// folder, a device or pipe that may never end, a file too large, a read error).
std::optional<std::string> ReadFileLimited(const std::filesystem::path& file, std::size_t maxBytes,
                                           std::string* error);

// The start of the names WriteFileAtomic stages its bytes under, beside `file`.
std::filesystem::path TempPathFor(const std::filesystem::path& file);
// Removes temp files that cut-off writes of `file` left behind in its own folder (never following a
// link); returns how many were removed.
int RemoveLeftoverTemps(const std::filesystem::path& file);
// Whether `file` is a symlink (its target is not asked).
bool IsSymlink(const std::filesystem::path& file);

// A file written from its start or appended to, a line or a block at a time, through a descriptor
// of its own. It is opened without following links and never blocks on a pipe; only a regular file
// is taken. New files are the owner's alone, and an existing one of ours is made so.
class OutFile {
  public:
    enum class Mode { Truncate, Append };
    OutFile() = default;
    OutFile(const OutFile&) = delete;
    OutFile& operator=(const OutFile&) = delete;
    ~OutFile() { Close(); }
    // False with `error` for a link, a pipe or device, a folder, or a file that cannot be made.
    bool Open(const std::filesystem::path& file, Mode mode, std::string* error);
    // Every byte, or false with `error` (a full disk, a closed file).
    bool Write(std::string_view bytes, std::string* error);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }
    // Bytes in the file when it was opened, plus what was written since.
    std::uintmax_t Size() const { return size_; }

  private:
    int fd_ = -1;
    std::uintmax_t size_ = 0;
    std::filesystem::path file_;
};

// The steps of WriteFileAtomic, in order.
enum class WriteStep { CreateTemp, WriteFirstHalf, WriteSecondHalf, SyncTemp, CloseTemp, Rename, SyncFolder };
inline constexpr int kWriteStepCount = 7;
std::string_view WriteStepName(WriteStep step);

// Testing only: called after each step that succeeded; returning false cuts the write off right
// there, as if the program had died (the temp file is left as it is). An empty hook removes it.
// Safe while writer threads run: once it returns, no call of the hook it replaced is running.
using WriteStepHook = std::function<bool(WriteStep)>;
void SetWriteStepHookForTesting(WriteStepHook hook);

}  // namespace fourteen
