#include "engine/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <shared_mutex>
#include <vector>

namespace fourteen {
namespace {

// The hook is set by a test's thread while a store's writer thread may be inside a write: each
// call holds the lock shared, so a new hook waits for calls of the old one to return and no call
// ever sees a hook half replaced.
struct GuardedHook {
    std::shared_mutex lock;
    WriteStepHook hook;
};
GuardedHook& Hook() {
    static GuardedHook guarded;
    return guarded;
}

// False when a hook cuts the write after `step`.
bool StepAllowed(WriteStep step) {
    GuardedHook& h = Hook();
    std::shared_lock held(h.lock);
    return !h.hook || h.hook(step);
}

// Reads errno, so call it straight after the failing call, before a close or unlink can overwrite
// the cause.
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
    // Closing twice is harmless: the second call finds -1 and reports success. The number is
    // forgotten even when close fails, because the system may already have given it to another
    // file.
    bool Close() {
        if (fd_ < 0) return true;
        const bool ok = ::close(fd_) == 0;
        fd_ = -1;
        return ok;
    }

  private:
    int fd_ = -1;
};

// write may take fewer bytes than offered, so the loop drops what was taken and offers the rest:
// of 10 bytes with 4 taken, 6 go into the next call. A signal only causes a retry, and empty input
// succeeds without any call.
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
    // A bare file name has an empty parent path, which open would refuse, hence ".".
    const Descriptor fd(::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0) return false;
    return ::fsync(fd.get()) == 0 || errno == EINVAL || errno == ENOTSUP;
}

// Why `file` may not be replaced by a write: it is a link or something other than a regular file.
// Empty when it is a regular file or nothing.
std::string NotOurs(const std::filesystem::path& file) {
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return {};
    if (S_ISLNK(st.st_mode)) return file.string() + " is a symlink; not writing through it or over it";
    if (S_ISDIR(st.st_mode)) return file.string() + " is a folder, not a file";
    return file.string() + " is not a regular file (a pipe or device); not writing to it";
}

}  // namespace

std::filesystem::path TempPathFor(const std::filesystem::path& file) {
    std::filesystem::path tmp = file;
    // Appends to the full name instead of replacing the extension: "a.json" gives "a.json.tmp".
    tmp += ".tmp";
    return tmp;
}

bool IsSymlink(const std::filesystem::path& file) {
    struct stat st {};
    return ::lstat(file.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

int RemoveLeftoverTemps(const std::filesystem::path& file) {
    const std::string prefix = TempPathFor(file).filename().string();
    const std::filesystem::path dir = file.parent_path().empty() ? "." : file.parent_path();
    // Names are gathered first and removed afterwards, since deleting while iterating leaves it
    // open which entries the iterator still visits.
    std::vector<std::filesystem::path> found;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(dir, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
        if (it->path().filename().string().starts_with(prefix)) found.push_back(it->path());
    int removed = 0;
    // unlink takes the name away, never what a symlink of that name points at; folders stay.
    for (const auto& path : found) removed += ::unlink(path.c_str()) == 0;
    return removed;
}

std::string_view WriteStepName(WriteStep step) {
    // Indexed by the enum's value, so the order here must match WriteStep, as must the step table
    // in WriteFileAtomic.
    static constexpr std::array<std::string_view, kWriteStepCount> kNames = {
        "create temp", "write first half", "write second half", "sync temp",
        "close temp",  "rename",           "sync folder"};
    return kNames[static_cast<std::size_t>(step)];
}

void SetWriteStepHookForTesting(WriteStepHook hook) {
    GuardedHook& h = Hook();
    std::unique_lock held(h.lock);
    h.hook = std::move(hook);
}

bool WriteFileAtomic(const std::filesystem::path& file, std::string_view bytes, std::string* error) {
    if (std::string why = NotOurs(file); !why.empty()) {
        if (error) *error = why;
        return false;
    }
    std::string tmpName = TempPathFor(file).string() + "-XXXXXX";
    std::filesystem::path tmp = tmpName;
    Descriptor fd(-1);
    bool created = false, renamed = false;
    const std::size_t half = bytes.size() / 2;
    // Each step returns an empty text on success, else the reason it failed.
    const std::array<std::function<std::string()>, kWriteStepCount> steps = {
        [&] {
            // A fresh name, created exclusively with mode 0600: never an existing path or a link.
            fd.Reset(::mkostemp(tmpName.data(), O_CLOEXEC));
            if (fd.get() < 0) return Reason("cannot create", tmp);
            created = true;
            tmp = tmpName;
            return std::string();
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
            if (created && !renamed) ::unlink(tmp.c_str());  // only the file made here
            if (error) *error = failure;
            return false;
        }
        if (!StepAllowed(step)) {
            if (error)
                *error = "write of " + file.string() + " cut after step '" +
                         std::string(WriteStepName(step)) + "'";
            return false;
        }
    }
    return true;
}

namespace {
// Reads to the end, or fails once more than `maxBytes` arrive.
std::optional<std::string> ReadAll(int fd, std::size_t maxBytes) {
    std::string bytes;
    // Room for what the file holds now (it may still grow or shrink while it is read).
    if (struct stat st{}; ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
        bytes.reserve(std::min(static_cast<std::size_t>(st.st_size), maxBytes) + 1);
    std::array<char, 65536> chunk;
    for (;;) {
        const ssize_t n = ::read(fd, chunk.data(), chunk.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) return bytes;
        bytes.append(chunk.data(), static_cast<std::size_t>(n));
        if (bytes.size() > maxBytes) return std::nullopt;
    }
}
}  // namespace

std::optional<std::string> ReadFile(const std::filesystem::path& file) {
    const Descriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) return std::nullopt;
    return ReadAll(fd.get(), std::string().max_size());
}

std::optional<std::string> ReadFileLimited(const std::filesystem::path& file, std::size_t maxBytes,
                                           std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<std::string> {
        if (error) *error = why;
        return std::nullopt;
    };
    // Non-blocking, so that opening a pipe with no writer cannot hang; reads are blocking again below.
    const Descriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) return fail(Reason("cannot open", file));
    struct stat st {};
    // Asks about the open descriptor, not the path, so the file checked is the one read even if
    // the path is replaced meanwhile.
    if (::fstat(fd.get(), &st) != 0) return fail(Reason("cannot read", file));
    if (S_ISDIR(st.st_mode)) return fail(file.string() + " is a folder, not a file");
    if (!S_ISREG(st.st_mode)) return fail(file.string() + " is not a regular file");
    const std::string limit = std::to_string(maxBytes) + " bytes";
    // Turns away a large file before reading any of it; ReadAll checks again because the file may
    // grow after this.
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes)
        return fail(file.string() + " is larger than " + limit);
    ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
    std::optional<std::string> bytes = ReadAll(fd.get(), maxBytes);
    if (!bytes) return fail(Reason("cannot read", file) + " (or it grew past " + limit + ")");
    return bytes;
}

bool OutFile::Open(const std::filesystem::path& file, Mode mode, std::string* error) {
    Close();
    file_ = file;
    auto fail = [&](const std::string& why) {
        Close();
        if (error) *error = why;
        return false;
    };
    if (std::string why = NotOurs(file); !why.empty()) return fail(why);
    // Non-blocking, so that a pipe put in the file's place since cannot hang the open.
    const int append = mode == Mode::Append ? O_APPEND : 0;
    fd_ = ::open(file.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | append, 0600);
    if (fd_ < 0) return fail(Reason("cannot open", file));
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return fail(Reason("cannot open", file));
    if (!S_ISREG(st.st_mode)) return fail(file.string() + " is not a regular file; not writing to it");
    if ((st.st_mode & 077) != 0) ::fchmod(fd_, st.st_mode & 0700);
    if (mode == Mode::Truncate && ::ftruncate(fd_, 0) != 0) return fail(Reason("cannot empty", file));
    size_ = mode == Mode::Append ? static_cast<std::uintmax_t>(st.st_size) : 0;
    return true;
}

bool OutFile::Write(std::string_view bytes, std::string* error) {
    if (fd_ < 0 || !WriteAll(fd_, bytes)) {
        if (error) *error = fd_ < 0 ? file_.string() + " is not open" : Reason("cannot write", file_);
        return false;
    }
    size_ += bytes.size();
    return true;
}

void OutFile::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    size_ = 0;
}

}  // namespace fourteen
