// erase_bench: runs the erase engine once on a photo and a mask and prints
//   status=S time_ms=T peak_mb=M [psnr=P ssim=Q]
// time_ms is the engine call alone (reading and writing images excluded), peak_mb the process's
// peak resident memory. With --reference the result is compared with the original photo over the
// bounding box of the mask's holes. The engine's own log lines are silenced so the output stays
// one line.
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "ImageMetrics.h"
#include "RgbImage.h"
#include "engine/ImageInpainter.h"

namespace {

// Mask values of the engine buffer.
constexpr float MASK_HOLE = 0.0f;
constexpr float MASK_KEEP = 255.0f;

struct Options {
    std::string photo;
    std::string mask;
    int method = 1;
    float quality = 0.0f;
    std::vector<std::string> sources;
    std::string out;
    std::string reference;
};

[[noreturn]] void usage(const std::string& problem)
{
    std::fprintf(stderr,
                 "erase_bench: %s\n"
                 "usage: erase_bench PHOTO MASK [--method 0|1|2] [--precision normal|high|highest]\n"
                 "                   [--source EXTRA]... [--out OUT] [--reference REF]\n",
                 problem.c_str());
    std::exit(2);
}

Options parseOptions(int argc, char** argv)
{
    const std::map<std::string, float> precisions{{"normal", 0.0f}, {"high", 0.5f}, {"highest", 1.0f}};
    Options options;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--", 0) != 0) {
            positional.push_back(arg);
            continue;
        }
        if (i + 1 >= argc)
            usage(arg + " needs a value");
        const std::string value = argv[++i];
        if (arg == "--method") {
            if (value != "0" && value != "1" && value != "2")
                usage("method must be 0, 1 or 2");
            options.method = std::stoi(value);
        } else if (arg == "--precision") {
            const auto found = precisions.find(value);
            if (found == precisions.end())
                usage("precision must be normal, high or highest");
            options.quality = found->second;
        } else if (arg == "--source") {
            options.sources.push_back(value);
        } else if (arg == "--out") {
            options.out = value;
        } else if (arg == "--reference") {
            options.reference = value;
        } else {
            usage("unknown option " + arg);
        }
    }
    if (positional.size() != 2)
        usage("a photo and a mask are needed");
    options.photo = positional[0];
    options.mask = positional[1];
    return options;
}

void requireSameSize(const RgbImage& image, const RgbImage& photo, const std::string& what)
{
    if (image.width != photo.width || image.height != photo.height)
        throw std::runtime_error(what + " is not the size of the photo");
}

// Appends one frame to the engine buffer; the mask decides the fourth float of frame 0 only.
void appendFrame(std::vector<float>& buffer, const RgbImage& image, const RgbImage* mask)
{
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = image.pixel(x, y);
            buffer.insert(buffer.end(), {float(p[0]), float(p[1]), float(p[2]),
                                         mask && mask->isHole(x, y) ? MASK_HOLE : MASK_KEEP});
        }
    }
}

RgbImage resultImage(const std::vector<float>& destination, int width, int height)
{
    RgbImage result{width, height, std::vector<uint8_t>(static_cast<std::size_t>(width) * height * 3)};
    for (std::size_t i = 0; i < result.pixels.size() / 3; ++i)
        for (std::size_t c = 0; c < 3; ++c)
            result.pixels[i * 3 + c] = static_cast<uint8_t>(std::lround(destination[i * 4 + c]));
    return result;
}

// Runs the engine with standard output sent to /dev/null; returns the status.
int runSilenced(const std::vector<float>& source, std::vector<float>& destination, int width,
                int height, int frames, const Options& options)
{
    unsigned char cancel = 0;
    std::fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    const int devNull = open("/dev/null", O_WRONLY);
    if (saved >= 0 && devNull >= 0)
        dup2(devNull, STDOUT_FILENO);
    const int status = inpaint_image(source.data(), destination.data(), width, height,
                                     options.method, frames, options.quality, &cancel, nullptr, nullptr);
    std::fflush(stdout);
    if (saved >= 0 && devNull >= 0)
        dup2(saved, STDOUT_FILENO);
    if (devNull >= 0)
        close(devNull);
    if (saved >= 0)
        close(saved);
    return status;
}

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

int run(const Options& options)
{
    const RgbImage photo = readRgbImage(options.photo);
    const RgbImage mask = readRgbImage(options.mask);
    requireSameSize(mask, photo, options.mask);

    std::vector<float> source;
    source.reserve(static_cast<std::size_t>(photo.width) * photo.height * 4 * (1 + options.sources.size()));
    appendFrame(source, photo, &mask);
    for (const std::string& path : options.sources) {
        const RgbImage extra = readRgbImage(path);
        requireSameSize(extra, photo, path);
        appendFrame(source, extra, nullptr);
    }
    const int frames = 1 + static_cast<int>(options.sources.size());
    std::vector<float> destination(static_cast<std::size_t>(photo.width) * photo.height * 4);

    const auto start = std::chrono::steady_clock::now();
    const int status = runSilenced(source, destination, photo.width, photo.height, frames, options);
    const double milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();

    std::printf("status=%d time_ms=%.1f peak_mb=%.1f", status, milliseconds, peakMegabytes());
    if (status == INPAINT_STATUS_DONE && (!options.out.empty() || !options.reference.empty())) {
        const RgbImage result = resultImage(destination, photo.width, photo.height);
        if (!options.out.empty())
            writeRgbImage(options.out, result);
        if (!options.reference.empty()) {
            const RgbImage reference = readRgbImage(options.reference);
            requireSameSize(reference, photo, options.reference);
            const PixelBox box = holeBox(mask);
            std::printf(" psnr=%.3f ssim=%.4f", psnr(result, reference, box), ssim(result, reference, box));
        }
    }
    std::printf("\n");
    return status == INPAINT_STATUS_DONE ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    const Options options = parseOptions(argc, argv);
    try {
        return run(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "erase_bench: %s\n", e.what());
        return 2;
    }
}
