#pragma once
// One entry of the import window's device list: a camera (or memory card) or a scanner.
#include "platform/devices/CameraDeviceInfo.h"
#include "platform/devices/ScannerDeviceInfo.h"

#include <QString>

struct ImportDevice {
    // The device's type flag, as the device list reports it.
    enum Type { kCamera = 1, kScanner = 2 };

    int type = 0;
    CameraDeviceInfo camera;   // for a camera
    ScannerDeviceInfo scanner; // for a scanner

    static ImportDevice fromCamera(const CameraDeviceInfo& camera) { return {kCamera, camera, {}}; }
    static ImportDevice fromScanner(const ScannerDeviceInfo& scanner)
    {
        return {kScanner, {}, scanner};
    }

    QString displayName() const
    {
        return type == kCamera    ? camera.displayName()
               : type == kScanner ? scanner.displayName()
                                  : QString();
    }
};
