// The photo-opening fuzz entry; see FuzzImageSource.h.
#include "FuzzImageSource.h"

#include "platform/image/DecodingBudget.h"
#include "platform/image/ImageSource.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Pictures larger than this are refused, so that a fuzzer's memory limit is never reached by a
// picture that merely declares a large size.
constexpr std::uint64_t fuzzingBudget = std::uint64_t(256) << 20;
constexpr int thumbnailSize = 64;

std::filesystem::path fuzzFile()
{
    return std::filesystem::temp_directory_path() /
           ("quorvel-fuzz-image-" + std::to_string(getpid()));
}

} // namespace

int fuzzImageSource(const std::uint8_t* data, std::size_t size)
{
    DecodingBudget::setBytes(fuzzingBudget);
    const std::filesystem::path path = fuzzFile();
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    {
        const ImageSource source(QString::fromStdString(path.string()));
        if (source.isValid()) {
            source.createImage();
            source.createThumbnail(thumbnailSize);
        }
    }
    std::filesystem::remove(path);
    DecodingBudget::setBytes(0);
    return 0;
}
