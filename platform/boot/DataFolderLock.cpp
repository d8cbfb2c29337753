// Read first: see DataFolderLock.h. The lock file holds the holder's process
// id as text, only so that the second game can name it; the lock itself is
// the flock, never the file's presence, so a stale file from a killed game
// locks nothing.
#include "DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace engine {

DataFolderLock::~DataFolderLock() {
    if (_fd >= 0) close(_fd);  // drops the lock
}

std::unique_ptr<DataFolderLock> DataFolderLock::take(const std::string& folder, std::string* why, bool* heldByAnother) {
    *heldByAnother = false;
    const std::string path = (std::filesystem::path(folder) / kFileName).string();
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        *why = "cannot make " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        char holder[32] = {};
        const ssize_t n = pread(fd, holder, sizeof holder - 1, 0);
        close(fd);
        if (error == EWOULDBLOCK) {
            *heldByAnother = true;
            std::string pid = n > 0 ? std::string(holder, static_cast<size_t>(n)) : std::string();
            while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
            *why = "the data folder " + folder + " is in use by another game" +
                   (pid.empty() ? std::string() : " (process " + pid + ")");
        } else {
            *why = "cannot lock " + path + ": " + std::strerror(error);
        }
        return nullptr;
    }
    const std::string pid = std::to_string(getpid()) + "\n";
    if (ftruncate(fd, 0) == 0 && pwrite(fd, pid.data(), pid.size(), 0) < 0) {
        // The id is only for the message of a second game; the lock holds without it.
    }
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(fd));
}

}  // namespace engine
