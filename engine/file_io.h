#pragma once
// Whole-file reads and durable whole-file writes. A write goes to a new temp file beside the file
// first and is renamed over the file only once it is safely on disk, so whenever the program stops,
// the file holds either its old contents or its new contents, never a mix.
//
// The temp file always gets a fresh name (`<file>.tmp-XXXXXX`), is created exclusively and readable
// by its owner alone, so nothing planted in the folder (a symlink, a file of the same name) is ever
// followed or reused. Written files are readable by their owner alone. A `file` that is a symlink
// stays one: the write goes through to the file it points at.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace fourteen {

// Writes `bytes` as the whole of `file` (mode 0600 when it is new). On failure returns false, `error`
// (when given) says why, and `file` keeps its old contents.
bool WriteFileAtomic(const std::filesystem::path& file, std::string_view bytes, std::string* error);

// The whole file, or nothing when it cannot be read.
std::optional<std::string> ReadFile(const std::filesystem::path& file);
// The whole of a regular file of at most `maxBytes`; otherwise nothing, and `error` says why (a
// folder, a device or pipe that may never end, a file too large, a read error).
std::optional<std::string> ReadFileLimited(const std::filesystem::path& file, std::size_t maxBytes,
                                           std::string* error);

// The start of the names WriteFileAtomic stages its bytes under, beside `file`'s final target.
std::filesystem::path TempPathFor(const std::filesystem::path& file);
// Removes temp files that cut-off writes of `file` left behind (never following a link); returns
// how many were removed.
int RemoveLeftoverTemps(const std::filesystem::path& file);
// Where a write of `file` lands: `file` itself, or the file its chain of symlinks ends at. Empty,
// with `error` set, for a chain that loops or runs too long.
std::filesystem::path WriteTarget(const std::filesystem::path& file, std::string* error);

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
