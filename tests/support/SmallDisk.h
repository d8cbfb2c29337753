// Read first: a real small filesystem for store-fault tests: a tmpfs of a
// given size mounted on a private folder (this needs root, as the CI machine
// has; elsewhere `ok()` is false and the test skips, saying why). It can be
// filled to the last byte, freed again, and remounted read-only.
#pragma once
#include <sys/mount.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "support/TempDir.h"

namespace testsupport {

class SmallDisk {
public:
    explicit SmallDisk(size_t bytes) {
        const std::string options = "size=" + std::to_string(bytes);
        if (::mount("tmpfs", _dir.path().c_str(), "tmpfs", 0, options.c_str()) == 0) _mounted = true;
        else _why = std::string("cannot mount a small tmpfs: ") + std::strerror(errno);
    }
    ~SmallDisk() {
        if (_mounted) ::umount2(_dir.path().c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool ok() const { return _mounted; }
    const std::string& why() const { return _why; }
    std::string file(const std::string& rel) const { return _dir.file(rel); }

    // Writes a filler file until the disk has no byte left.
    void fill() {
        std::FILE* f = std::fopen(file(".filler").c_str(), "wb");
        if (!f) return;
        static const char block[512] = {};
        while (std::fwrite(block, 1, sizeof block, f) == sizeof block && std::fflush(f) == 0) {}
        for (int i = 0; i < 512 && std::fputc(0, f) != EOF && std::fflush(f) == 0; ++i) {}
        std::fclose(f);
    }
    void free() { std::remove(file(".filler").c_str()); }

    bool setReadOnly(bool readOnly) {
        const unsigned long flags = MS_REMOUNT | (readOnly ? MS_RDONLY : 0);
        return ::mount("tmpfs", _dir.path().c_str(), "tmpfs", flags, nullptr) == 0;
    }

private:
    TempDir _dir;
    bool _mounted = false;
    std::string _why;
};

}  // namespace testsupport
