// erase_bench: runs the erase engine once on a photo and a mask and prints
//   status=S time_ms=T peak_mb=M bytes_per_pixel=B [psnr=P ssim=Q] [fingerprint=F]
// time_ms is the engine call alone (reading and writing images excluded), peak_mb the process's
// peak resident memory and bytes_per_pixel the same per pixel of the photo. The photo and mask
// images are let go once the engine buffer holds them, as an application would. With --reference
// the result is compared with the original photo over the bounding box of the mask's holes;
// --fingerprint prints a hash of the engine's whole output, to check that a change keeps it.
//
// With --cancel-at the run is cancelled part way: "--cancel-at 20ms" sets the cancel byte 20 ms
// into the run, "--cancel-at 50%" half way through a first, uncancelled run of the same erase;
// the line then ends with cancel_at_ms and cancel_latency_ms, the time from setting the byte to
// the engine's return. The engine's own log lines are silenced so the output stays one line.
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "ImageMetrics.h"
#include "RgbImage.h"
#include "SilencedOutput.h"
#include "engine/ImageInpainter.h"

namespace {

// Mask values of the engine buffer.
constexpr float MASK_HOLE = 0.0f;
constexpr float MASK_KEEP = 255.0f;

// When to cancel: a fixed delay into the run, or a fraction of an uncancelled run's time.
struct CancelPoint {
    double milliseconds = 0;
    double fraction = 0; // used when milliseconds is 0
};

struct Options {
    std::string photo;
    std::string mask;
    int method = 1;
    float quality = 0.0f;
    std::vector<std::string> sources;
    std::string out;
    std::string reference;
    bool fingerprint = false;
    std::optional<CancelPoint> cancelAt;
};

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

CancelPoint parseCancelPoint(const std::string& value)
{
    CancelPoint point;
    if (value.size() > 2 && value.compare(value.size() - 2, 2, "ms") == 0)
        point.milliseconds = std::stod(value.substr(0, value.size() - 2));
    else if (value.size() > 1 && value.back() == '%')
        point.fraction = std::stod(value.substr(0, value.size() - 1)) / 100.0;
    if (!(point.milliseconds > 0) && !(point.fraction > 0 && point.fraction < 1))
        throw std::invalid_argument("cancel point");
    return point;
}

[[noreturn]] void usage(const std::string& problem)
{
    std::fprintf(
        stderr,
        "erase_bench: %s\n"
        "usage: erase_bench PHOTO MASK [--method 0|1|2] [--precision normal|high|highest]\n"
        "                   [--source EXTRA]... [--out OUT] [--reference REF]\n"
        "                   [--fingerprint] [--cancel-at MSms|PERCENT%%]\n",
        problem.c_str());
    std::exit(2);
}

Options parseOptions(int argc, char** argv)
{
    const std::map<std::string, float> precisions{
        {"normal", 0.0f}, {"high", 0.5f}, {"highest", 1.0f}};
    Options options;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--", 0) != 0) {
            positional.push_back(arg);
            continue;
        }
        if (arg == "--fingerprint") {
            options.fingerprint = true;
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
        } else if (arg == "--cancel-at") {
            try {
                options.cancelAt = parseCancelPoint(value);
            } catch (const std::exception&) {
                usage("--cancel-at takes a delay such as 20ms or a share of the run such as 50%");
            }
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
    RgbImage result{width, height,
                    std::vector<uint8_t>(static_cast<std::size_t>(width) * height * 3)};
    for (std::size_t i = 0; i < result.pixels.size() / 3; ++i)
        for (std::size_t c = 0; c < 3; ++c)
            result.pixels[i * 3 + c] = static_cast<uint8_t>(std::lround(destination[i * 4 + c]));
    return result;
}

// The engine's input: the frames and what the result is compared with afterwards.
struct EraseInput {
    std::vector<float> source;
    int width = 0;
    int height = 0;
    int frames = 1;
    PixelBox holes;
};

// Reads the photo, the mask and the extra sources into the engine buffer; the images themselves
// are let go on return.
EraseInput readInput(const Options& options)
{
    EraseInput input;
    {
        const RgbImage photo = readRgbImage(options.photo);
        const RgbImage mask = readRgbImage(options.mask);
        requireSameSize(mask, photo, options.mask);
        input.width = photo.width;
        input.height = photo.height;
        input.holes = holeBox(mask);
        input.source.reserve(static_cast<std::size_t>(photo.width) * photo.height * 4 *
                             (1 + options.sources.size()));
        appendFrame(input.source, photo, &mask);
    }
    for (const std::string& path : options.sources) {
        const RgbImage extra = readRgbImage(path);
        if (extra.width != input.width || extra.height != input.height)
            throw std::runtime_error(path + " is not the size of the photo");
        appendFrame(input.source, extra, nullptr);
    }
    input.frames = 1 + static_cast<int>(options.sources.size());
    return input;
}

struct EraseRun {
    int status = kInpaintStatusCannotInpaint;
    double milliseconds = 0;
    double cancelAtMilliseconds = -1; // when the cancel byte was set, -1 when it was not
};

// Runs the engine once; with cancelAfter, a second thread sets the cancel byte that many
// milliseconds into the run.
EraseRun runOnce(const EraseInput& input, std::vector<float>& destination, const Options& options,
                 std::optional<double> cancelAfter)
{
    unsigned char cancel = 0;
    std::atomic<bool> finished = false;
    EraseRun run;
    const Clock::time_point start = Clock::now();
    std::thread canceller;
    if (cancelAfter) {
        canceller = std::thread([&] {
            while (!finished && millisecondsSince(start) < *cancelAfter)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            if (finished)
                return;
            run.cancelAtMilliseconds = millisecondsSince(start);
            std::atomic_ref<unsigned char>(cancel).store(1);
        });
    }
    {
        const SilencedOutput silenced;
        run.status =
            inpaint_image(input.source.data(), destination.data(), input.width, input.height,
                          options.method, input.frames, options.quality, &cancel, nullptr, nullptr);
    }
    run.milliseconds = millisecondsSince(start);
    finished = true;
    if (canceller.joinable())
        canceller.join();
    return run;
}

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// FNV-1a over the bytes of the engine's output.
unsigned long long fingerprint(const std::vector<float>& values)
{
    unsigned long long hash = 14695981039346656037ull;
    const auto* bytes = reinterpret_cast<const unsigned char*>(values.data());
    for (std::size_t i = 0; i < values.size() * sizeof(float); ++i)
        hash = (hash ^ bytes[i]) * 1099511628211ull;
    return hash;
}

void printComparison(const Options& options, const EraseInput& input,
                     const std::vector<float>& destination)
{
    const RgbImage result = resultImage(destination, input.width, input.height);
    if (!options.out.empty())
        writeRgbImage(options.out, result);
    if (!options.reference.empty()) {
        const RgbImage reference = readRgbImage(options.reference);
        if (reference.width != input.width || reference.height != input.height)
            throw std::runtime_error(options.reference + " is not the size of the photo");
        std::printf(" psnr=%.3f ssim=%.4f", psnr(result, reference, input.holes),
                    ssim(result, reference, input.holes));
    }
}

int run(const Options& options)
{
    const EraseInput input = readInput(options);
    std::vector<float> destination(static_cast<std::size_t>(input.width) * input.height * 4);

    std::optional<double> cancelAfter;
    if (options.cancelAt && options.cancelAt->milliseconds > 0)
        cancelAfter = options.cancelAt->milliseconds;
    else if (options.cancelAt)
        cancelAfter =
            runOnce(input, destination, options, {}).milliseconds * options.cancelAt->fraction;
    const EraseRun erase = runOnce(input, destination, options, cancelAfter);

    const double peak = peakMegabytes();
    const double pixels = static_cast<double>(input.width) * input.height;
    std::printf("status=%d time_ms=%.1f peak_mb=%.1f bytes_per_pixel=%.1f", erase.status,
                erase.milliseconds, peak, peak * 1048576.0 / pixels);
    if (erase.status == kInpaintStatusDone && (!options.out.empty() || !options.reference.empty()))
        printComparison(options, input, destination);
    if (erase.status == kInpaintStatusDone && options.fingerprint)
        std::printf(" fingerprint=%llu", fingerprint(destination));
    if (erase.cancelAtMilliseconds >= 0)
        std::printf(" cancel_at_ms=%.1f cancel_latency_ms=%.1f", erase.cancelAtMilliseconds,
                    erase.milliseconds - erase.cancelAtMilliseconds);
    std::printf("\n");
    return erase.status == kInpaintStatusDone ? 0 : 1;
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
