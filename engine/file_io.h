#pragma once
// Whole-file reads and durable whole-file writes. A write goes to `<file>.tmp` first and is renamed
// over the file only once it is safely on disk, so whenever the program stops, the file holds either
// its old contents or its new contents, never a mix.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace fourteen {

// Writes `bytes` as the whole of `file`. On failure returns false, `error` (when given) says why, and
// `file` keeps its old contents.
bool WriteFileAtomic(const std::filesystem::path& file, std::string_view bytes, std::string* error);

// The whole file, or nothing when it cannot be read.
std::optional<std::string> ReadFile(const std::filesystem::path& file);

// Where WriteFileAtomic stages its bytes.
std::filesystem::path TempPathFor(const std::filesystem::path& file);

// The steps of WriteFileAtomic, in order.
enum class WriteStep { CreateTemp, WriteFirstHalf, WriteSecondHalf, SyncTemp, CloseTemp, Rename, SyncFolder };
inline constexpr int kWriteStepCount = 7;
std::string_view WriteStepName(WriteStep step);

// Testing only: called after each step that succeeded; returning false cuts the write off right
// there, as if the program had died (the temp file is left as it is). An empty hook removes it.
using WriteStepHook = std::function<bool(WriteStep)>;
void SetWriteStepHookForTesting(WriteStepHook hook);

}  // namespace fourteen
