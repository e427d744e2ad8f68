// SaneScanner: a thin layer over the SANE calls. The library is started once per process and
// never stopped, since stopping it while another scanner object still holds a handle would free
// that handle. A scan is start, parameters, reads until end of file, then cancel, which the
// library needs to finish a scan whatever its outcome.
#include "platform/devices/SaneScanner.h"

#include "platform/devices/ScanAssembler.h"

#include <sane/sane.h>

#include <array>

namespace {

// Bytes asked for per read.
constexpr SANE_Int kReadChunk = 64 * 1024;

QString statusText(SANE_Status status)
{
    return QString::fromUtf8(sane_strstatus(status));
}

const QString kCancelledText = QStringLiteral("Cancelled.");

// Starts the library once; the status of that start for every later caller.
SANE_Status startLibrary()
{
    // A function-local static runs its initialiser once, even with concurrent callers. Its status
    // is kept, so a failed start is never retried and every later call reports that same status.
    static const SANE_Status kStarted = [] {
        SANE_Int version = 0;
        return sane_init(&version, nullptr);
    }();
    return kStarted;
}

bool libraryStarted(QString* error)
{
    const SANE_Status status = startLibrary();
    if (status == SANE_STATUS_GOOD)
        return true;
    if (error != nullptr)
        *error = statusText(status);
    return false;
}

ScanAssembler::Format formatOf(SANE_Frame frame)
{
    // Any frame other than whole grey or whole RGB becomes Other, which ScanAssembler::begin
    // refuses.
    switch (frame) {
    case SANE_FRAME_GRAY:
        return ScanAssembler::Format::Gray;
    case SANE_FRAME_RGB:
        return ScanAssembler::Format::Rgb;
    default:
        return ScanAssembler::Format::Other;
    }
}

ScanAssembler::Parameters parametersOf(const SANE_Parameters& sane)
{
    // Braced initialisation fills Parameters in the order its fields are declared, so this order
    // must follow that struct.
    return {formatOf(sane.format),
            sane.last_frame == SANE_TRUE,
            sane.bytes_per_line,
            sane.pixels_per_line,
            sane.lines,
            sane.depth};
}

QString text(SANE_String_Const value)
{
    return value != nullptr ? QString::fromUtf8(value) : QString();
}

} // namespace

std::vector<ScannerDeviceInfo> SaneScanner::devices(QString* error)
{
    if (!libraryStarted(error))
        return {};
    const SANE_Device** list = nullptr;
    // SANE_TRUE asks for local devices only. The returned array ends at a null entry and stays the
    // library's.
    const SANE_Status status = sane_get_devices(&list, SANE_TRUE);
    if (status != SANE_STATUS_GOOD) {
        if (error != nullptr)
            *error = statusText(status);
        return {};
    }
    std::vector<ScannerDeviceInfo> scanners;
    // A null list counts as no devices.
    for (int i = 0; list != nullptr && list[i] != nullptr; ++i)
        scanners.push_back({text(list[i]->name), text(list[i]->vendor), text(list[i]->model),
                            text(list[i]->type)});
    return scanners;
}

SaneScanner::SaneScanner(ScannerDeviceInfo device) : device_(std::move(device))
{
}

SaneScanner::~SaneScanner()
{
    // Locked so that a cancel() from another thread cannot use the handle while it is being
    // closed.
    std::lock_guard lock(handleMutex_);
    if (handle_ != nullptr)
        sane_close(handle_);
}

bool SaneScanner::open(QString* error)
{
    if (handle_ != nullptr)
        return true;
    if (!libraryStarted(error))
        return false;
    SANE_Handle handle = nullptr;
    const SANE_Status status = sane_open(device_.name.toUtf8().constData(), &handle);
    if (status != SANE_STATUS_GOOD) {
        if (error != nullptr)
            *error = statusText(status);
        return false;
    }
    // The lock is taken only to publish the handle, so cancel() sees either no handle or a fully
    // opened one.
    std::lock_guard lock(handleMutex_);
    handle_ = handle;
    return true;
}

void SaneScanner::cancel()
{
    // The flag is set before sane_cancel, so readFrame also stops at its next check.
    cancelled_ = true;
    std::lock_guard lock(handleMutex_);
    if (handle_ != nullptr)
        sane_cancel(handle_);
}

QImage SaneScanner::scan(const Progress& progress, QString* error)
{
    if (!open(error))
        return {};
    ScanAssembler assembler;
    // A cancel before the call skips starting the scan, and failure() then gives "Cancelled.".
    SANE_Status status = cancelled_ ? SANE_STATUS_CANCELLED : sane_start(handle_);
    SANE_Parameters parameters{};
    if (status == SANE_STATUS_GOOD)
        status = sane_get_parameters(handle_, &parameters);
    bool complete = false;
    if (status != SANE_STATUS_GOOD) {
        if (error != nullptr)
            *error = failure(status);
    } else if (assembler.begin(parametersOf(parameters), error)) {
        complete = readFrame(assembler, progress, error);
    }
    // Runs on every path once the scanner is open, ending the scan whether it succeeded, failed or
    // never started.
    sane_cancel(handle_);
    if (!complete)
        return {};
    QImage image = assembler.image();
    // Reached when the frame ended before one whole line arrived.
    if (image.isNull() && error != nullptr)
        *error = QStringLiteral("The scanner sent no picture.");
    return image;
}

bool SaneScanner::readFrame(ScanAssembler& assembler, const Progress& progress, QString* error)
{
    // One 64 KiB buffer, reused for every read.
    std::array<SANE_Byte, kReadChunk> buffer{};
    // This is -1 when the scanner does not know the number of lines, and progress is then never
    // called.
    const qint64 expected = assembler.expectedBytes();
    for (;;) {
        SANE_Int length = 0;
        // Cancel is checked before each read. The loop ends only on end of file or an error
        // status.
        const SANE_Status status = cancelled_
                                       ? SANE_STATUS_CANCELLED
                                       : sane_read(handle_, buffer.data(), kReadChunk, &length);
        if (status == SANE_STATUS_EOF)
            return true;
        if (status != SANE_STATUS_GOOD) {
            if (error != nullptr)
                *error = failure(status);
            return false;
        }
        assembler.append(reinterpret_cast<const char*>(buffer.data()), length);
        // For example, 300 KiB received of 1200 KiB expected gives 0.25.
        if (progress && expected > 0)
            progress(std::min(1.0, double(assembler.receivedBytes()) / double(expected)));
    }
}

QString SaneScanner::failure(int status) const
{
    // A cancelled scan may end in any status, depending on where the library was when it came.
    if (cancelled_ || status == SANE_STATUS_CANCELLED)
        return kCancelledText;
    return statusText(static_cast<SANE_Status>(status));
}
