// Read first: a private temporary folder for one test, removed afterwards.
// Tests point asset search paths and settings stores at it.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace testsupport {

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ff-test-XXXXXX").string();
        char* made = mkdtemp(pattern.data());
        _path = made ? made : "";
    }
    ~TempDir() {
        std::error_code ec;
        if (!_path.empty()) std::filesystem::remove_all(_path, ec);
    }
    const std::string& path() const { return _path; }
    std::string file(const std::string& rel) const { return _path + "/" + rel; }
    void write(const std::string& rel, const std::string& bytes) const {
        auto full = std::filesystem::path(file(rel));
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full, std::ios::binary) << bytes;
    }

private:
    std::string _path;
};

}  // namespace testsupport
