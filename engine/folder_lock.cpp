#include "engine/folder_lock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>

namespace fourteen {

bool HoldFolderLock(const std::filesystem::path& dir, std::string* error) {
    // The descriptors stay open for the run: closing any descriptor of the file would let go of the
    // process's lock on it.
    // Keyed by process too: a forked child is another process and holds none of its parent's locks.
    static std::map<std::pair<std::filesystem::path, pid_t>, int> held;
    const std::filesystem::path file = dir / "fourteen.lock";
    if (held.contains({file, ::getpid()})) return true;
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (error)
            *error =
                "cannot lock the save folder: cannot open " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    if (::fcntl(fd, F_SETLK, &lock) != 0) {
        const int why = errno;
        ::close(fd);
        if (error)
            *error =
                why == EACCES || why == EAGAIN
                    ? "the save folder " + dir.string() +
                          " is in use by another copy of the game; close that one first (or start this one "
                          "with another --save-dir)"
                    : "cannot lock the save folder " + dir.string() + ": " + std::strerror(why);
        return false;
    }
    held.emplace(std::pair{file, ::getpid()}, fd);
    return true;
}

}  // namespace fourteen
