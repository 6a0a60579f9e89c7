#include "engine/file_io.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace fourteen {
namespace {

WriteStepHook& Hook() {
    static WriteStepHook hook;
    return hook;
}

std::string Reason(const std::string& what, const std::filesystem::path& path) {
    return what + " " + path.string() + ": " + std::strerror(errno);
}

// Owns a POSIX file descriptor.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { Close(); }
    int get() const { return fd_; }
    void Reset(int fd) {
        Close();
        fd_ = fd;
    }
    bool Close() {
        if (fd_ < 0) return true;
        const bool ok = ::close(fd_) == 0;
        fd_ = -1;
        return ok;
    }

  private:
    int fd_ = -1;
};

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Makes the rename itself durable. Some file systems cannot sync a folder; nothing more can be done
// there, so that is no failure.
bool SyncFolder(const std::filesystem::path& dir) {
    const Descriptor fd(::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0) return false;
    return ::fsync(fd.get()) == 0 || errno == EINVAL || errno == ENOTSUP;
}

}  // namespace

std::filesystem::path TempPathFor(const std::filesystem::path& file) {
    std::filesystem::path tmp = file;
    tmp += ".tmp";
    return tmp;
}

std::string_view WriteStepName(WriteStep step) {
    static constexpr std::array<std::string_view, kWriteStepCount> kNames = {
        "create temp", "write first half", "write second half", "sync temp",
        "close temp",  "rename",           "sync folder"};
    return kNames[static_cast<std::size_t>(step)];
}

void SetWriteStepHookForTesting(WriteStepHook hook) { Hook() = std::move(hook); }

bool WriteFileAtomic(const std::filesystem::path& file, std::string_view bytes, std::string* error) {
    const std::filesystem::path tmp = TempPathFor(file);
    Descriptor fd(-1);
    bool renamed = false;
    const std::size_t half = bytes.size() / 2;
    // Each step returns an empty text on success, else the reason it failed.
    const std::array<std::function<std::string()>, kWriteStepCount> steps = {
        [&] {
            fd.Reset(::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
            return fd.get() < 0 ? Reason("cannot create", tmp) : "";
        },
        [&] { return WriteAll(fd.get(), bytes.substr(0, half)) ? "" : Reason("cannot write", tmp); },
        [&] { return WriteAll(fd.get(), bytes.substr(half)) ? "" : Reason("cannot write", tmp); },
        [&] { return ::fsync(fd.get()) == 0 ? "" : Reason("cannot sync", tmp); },
        [&] { return fd.Close() ? "" : Reason("cannot close", tmp); },
        [&] {
            renamed = std::rename(tmp.c_str(), file.c_str()) == 0;
            return renamed ? "" : Reason("cannot rename " + tmp.string() + " over", file);
        },
        [&] { return SyncFolder(file.parent_path()) ? "" : Reason("cannot sync folder of", file); },
    };
    for (int i = 0; i < kWriteStepCount; ++i) {
        const auto step = static_cast<WriteStep>(i);
        if (std::string failure = steps[i](); !failure.empty()) {
            fd.Close();
            if (!renamed) ::unlink(tmp.c_str());  // a file only: never a folder in the way
            if (error) *error = failure;
            return false;
        }
        if (Hook() && !Hook()(step)) {
            if (error)
                *error = "write of " + file.string() + " cut after step '" +
                         std::string(WriteStepName(step)) + "'";
            return false;
        }
    }
    return true;
}

std::optional<std::string> ReadFile(const std::filesystem::path& file) {
    const Descriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) return std::nullopt;
    std::string bytes;
    std::array<char, 65536> chunk;
    for (;;) {
        const ssize_t n = ::read(fd.get(), chunk.data(), chunk.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) return bytes;
        bytes.append(chunk.data(), static_cast<std::size_t>(n));
    }
}

}  // namespace fourteen
