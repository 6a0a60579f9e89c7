/*
 * Works out per-user file locations and the login name from the environment first, with the system
 * account database as fallback, and creates or tightens folders on disk. The lookups keep no state
 * and create nothing, so a returned path may not exist until EnsureDir has run on it.
 */
#include "engine/paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <vector>

namespace fourteen {
namespace {

std::filesystem::path HomeDir() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    // HOME can be missing under service managers; the account database still knows.
    std::vector<char> buffer(16384);
    // The strings in entry point into buffer, so the result must be copied into the returned path
    // before buffer goes away.
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    std::error_code ec;
    // Last resort; if this fails too, the path is empty and UserDataDir yields the relative
    // .local/share.
    return std::filesystem::current_path(ec);
}

}  // namespace

std::filesystem::path UserDataDir() {
    // A relative XDG_DATA_HOME is invalid by the base-directory rules and must be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        const std::filesystem::path base = xdg;
        if (base.is_absolute()) return base;
    }
    return HomeDir() / ".local" / "share";
}

std::filesystem::path DefaultSaveDir() { return UserDataDir() / "fourteen"; }

std::string LoginName() {
    for (const char* var : {"USER", "LOGNAME"})
        if (const char* name = std::getenv(var); name && *name) return name;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name &&
        *found->pw_name)
        return found->pw_name;
    return "player";
}

std::filesystem::path ExecutablePath() {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path{} : p;
}

bool EnsureDir(const std::filesystem::path& dir, std::string* error) {
    std::error_code ec;
    // Each missing folder is made for its owner alone: the save folder holds the player's data.
    std::filesystem::path at;
    for (const auto& part : dir) {
        at /= part;
        // EEXIST is expected for the root and for parents already there, whose modes stay
        // untouched.
        if (::mkdir(at.c_str(), 0700) != 0 && errno != EEXIST) {
            ec = std::error_code(errno, std::generic_category());
            break;
        }
    }
    std::error_code statError;
    // This check decides the result, since EEXIST is also what mkdir gives for a plain file; ec is
    // then still clear.
    if (std::filesystem::is_directory(dir, statError)) return true;
    if (error) {
        *error = "cannot create folder " + dir.string() + ": " +
                 (ec ? ec.message() : std::string("a file of that name is in the way"));
    }
    return false;
}

bool MakeOwnersOnly(const std::filesystem::path& dir) {
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) return false;
    if ((st.st_mode & S_ISVTX) != 0 || (st.st_mode & 077) == 0) return false;
    // The mask only removes bits: 0755 becomes 0700, and 0550 becomes 0500 without gaining write
    // access.
    return ::chmod(dir.c_str(), st.st_mode & 0700) == 0;
}

}  // namespace fourteen
