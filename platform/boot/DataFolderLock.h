// Read first: one game per data folder. A game holds an exclusive lock on the
// file "frostfruit.lock" in its data folder for as long as it runs (flock, so
// the system drops it when the process ends, however it ends). A second game
// on the same folder cannot take it and is told which process holds it; it
// must then write nothing there.
#pragma once
#include <memory>
#include <string>

namespace engine {

class DataFolderLock {
public:
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // The lock of `folder`, or nullptr with the reason in `why`; `heldByAnother`
    // tells another game holding it apart from a lock file that cannot be made.
    static std::unique_ptr<DataFolderLock> take(const std::string& folder, std::string* why, bool* heldByAnother);
    static constexpr const char* kFileName = "frostfruit.lock";

private:
    explicit DataFolderLock(int fd) : _fd(fd) {}
    int _fd;
};

}  // namespace engine
