#pragma once
// A scanner through the scanner library (SANE): listing the local scanners, opening one and
// scanning one picture with the scanner's own settings.
//
// The library reads its configuration (SANE_CONFIG_DIR, dll.conf) once, on the first call of any
// of these functions, and stays loaded for the life of the process.
//
// Use a scanner on one thread (a serial queue), never on the GUI thread: every call may wait on
// the device. cancel() is the exception: any thread may call it, and the running scan stops with a
// cancelled error.
#include "platform/devices/ScannerDeviceInfo.h"

#include <QImage>
#include <QString>

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

class ScanAssembler;

class SaneScanner {
public:
    // The share of the picture received, 0 to 1; not called for a frame of unknown length.
    using Progress = std::function<void(double fraction)>;

    // The scanners attached to this machine (network scanners are left out); empty with a message
    // in error when the library cannot look.
    static std::vector<ScannerDeviceInfo> devices(QString* error = nullptr);

    explicit SaneScanner(ScannerDeviceInfo device);
    ~SaneScanner();
    SaneScanner(const SaneScanner&) = delete;
    SaneScanner& operator=(const SaneScanner&) = delete;

    const ScannerDeviceInfo& device() const { return device_; }

    // Opens the scanner (once); false with a message in error.
    bool open(QString* error);
    bool isOpen() const { return handle_ != nullptr; }

    // Scans one picture; null with a message in error (a cancel gives "Cancelled.").
    QImage scan(const Progress& progress, QString* error);

    void cancel();
    void resetCancel() { cancelled_ = false; }
    bool isCancelled() const { return cancelled_; }

private:
    bool readFrame(ScanAssembler& assembler, const Progress& progress, QString* error);
    // The message for a failed call with the library's status.
    QString failure(int status) const;

    ScannerDeviceInfo device_;
    void* handle_ = nullptr; // the library's handle
    std::mutex handleMutex_; // guards handle_ against cancel() from another thread
    std::atomic<bool> cancelled_{false};
};
