#pragma once
// Where the test fixtures live, and a scratch folder per test.
#include <filesystem>
#include <string>

namespace testsupport {

// Path of a file under tests/data.
std::filesystem::path dataFile(const std::string& name);

// A fresh empty folder under the system temporary folder, removed when the object goes.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path file(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

} // namespace testsupport
