#pragma once
// A camera or memory card through the camera library (libgphoto2): finding the cameras plugged in,
// connecting to one, listing its files and downloading them.
//
// The library is not made for several threads at once: make, use and destroy a camera on one
// thread (a serial queue), never on the GUI thread, since every call may wait on the device.
// cancel() is the exception: it may come from any thread, and it stops the running call (a
// download stops at its next chunk) and every later one until resetCancel().
#include "platform/devices/CameraDeviceInfo.h"
#include "platform/devices/CameraFileEntry.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QIODevice;

class GPhotoCamera {
public:
    // Bytes of the current file written so far.
    using ByteProgress = std::function<void(std::uint64_t written)>;

    // The cameras plugged in, and the mounted memory cards with a DCIM folder; empty with a
    // message in error when the library cannot look.
    static std::vector<CameraDeviceInfo> autodetect(QString* error = nullptr);

    explicit GPhotoCamera(CameraDeviceInfo device);
    ~GPhotoCamera();
    GPhotoCamera(const GPhotoCamera&) = delete;
    GPhotoCamera& operator=(const GPhotoCamera&) = delete;

    const CameraDeviceInfo& device() const { return device_; }

    // Connects to the camera (once); false with a message in error.
    bool open(QString* error);
    bool isOpen() const;

    // Every file of every folder, depth first, in the camera's order; false with a message in
    // error when a folder cannot be read (the files found so far are still given).
    bool listFiles(std::vector<CameraFileEntry>& files, QString* error);

    // Writes the file's data into destination; false with a message in error (what was written
    // stays: the caller decides what becomes of it).
    bool download(const CameraFileEntry& entry, QIODevice& destination,
                  const ByteProgress& progress, QString* error);

    void cancel() { cancelled_ = true; }
    void resetCancel() { cancelled_ = false; }
    bool isCancelled() const { return cancelled_; }

private:
    struct Library;

    bool listFolder(const QString& folder, int depth, std::vector<CameraFileEntry>& files,
                    QString* error);
    CameraFileEntry entryFor(const QString& folder, const QString& name);
    // The message for a failed call: the library's own words when it gave some.
    QString failure(int result) const;

    CameraDeviceInfo device_;
    std::unique_ptr<Library> library_;
    std::atomic<bool> cancelled_{false};
};
