// One copy of the game at a time on a save folder: a second process is refused while the first
// holds the folder, and gets it once the first has ended.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "engine/folder_lock.h"

namespace fourteen {
namespace {

namespace fs = std::filesystem;

// Whether another process could take the folder's lock: its exit status says.
bool AnotherProcessLocks(const fs::path& dir, std::string* error) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return false;
    const pid_t child = ::fork();
    if (child == 0) {
        std::string why;
        const bool ok = HoldFolderLock(dir, &why);
        (void)!::write(pipeFds[1], why.data(), why.size());
        ::_exit(ok ? 0 : 1);
    }
    ::close(pipeFds[1]);
    char text[512];
    const ssize_t n = ::read(pipeFds[0], text, sizeof text);
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (error) *error = std::string(text, n > 0 ? static_cast<std::size_t>(n) : 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(FolderLock, ASecondCopyIsToldTheFolderIsInUse) {
    const fs::path dir = fs::temp_directory_path() / ("fourteen-lock-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::path free = dir / "free", held = dir / "held";
    fs::create_directories(free);
    fs::create_directories(held);
    std::string error;
    EXPECT_TRUE(AnotherProcessLocks(free, &error)) << error;
    EXPECT_TRUE(AnotherProcessLocks(free, &error)) << "a lock goes with its process: " << error;
    ASSERT_TRUE(HoldFolderLock(held, &error)) << error;
    EXPECT_TRUE(HoldFolderLock(held, &error)) << "taking it again in the same run is no fault";
    EXPECT_FALSE(AnotherProcessLocks(held, &error));
    EXPECT_NE(error.find("in use by another copy"), std::string::npos) << error;
    EXPECT_NE(error.find(held.string()), std::string::npos) << error;
    // A link planted under the lock's name is not followed.
    fs::remove(free / "fourteen.lock");
    fs::create_symlink(dir / "victim", free / "fourteen.lock");
    EXPECT_FALSE(HoldFolderLock(free, &error));
    EXPECT_FALSE(fs::exists(dir / "victim"));
    fs::remove_all(dir);
}

}  // namespace
}  // namespace fourteen
