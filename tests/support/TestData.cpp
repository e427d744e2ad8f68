/*
 * Locates fixtures under the data folder given at build time, and makes scratch folders that are
 * removed, contents and all, on destruction.
 */
#include "support/TestData.h"

#include <atomic>
#include <random>
#include <unistd.h>

namespace testsupport {

std::filesystem::path dataFile(const std::string& name)
{
    return std::filesystem::path(QUORVEL_TEST_DATA_DIR) / name;
}

ScratchDir::ScratchDir()
{
    static std::atomic<unsigned> counter{0};
    std::random_device rd;
    const auto name = "quorvel-test-" + std::to_string(::getpid()) + "-" +
                      std::to_string(counter++) + "-" + std::to_string(rd());
    path_ = std::filesystem::temp_directory_path() / name;
    std::filesystem::create_directories(path_);
}

ScratchDir::~ScratchDir()
{
    std::error_code ignored;
    // Owner rights are restored first so folders a test made unreadable can still be removed;
    // errors are swallowed so the destructor never throws.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

} // namespace testsupport
