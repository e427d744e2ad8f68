#pragma once
// A camera as the camera library names it: its model ("Canon EOS 600D", or "Mass Storage Camera"
// for a memory card) and the port it is on ("usb:001,004", "disk:/media/card"). The pair is
// enough to connect to it again.
#include <QString>

struct CameraDeviceInfo {
    QString model;
    QString port;

    // "<model> (<port>)": the name shown in the device list.
    QString displayName() const { return model + QStringLiteral(" (") + port + QLatin1Char(')'); }
    bool operator==(const CameraDeviceInfo& other) const
    {
        return model == other.model && port == other.port;
    }
};
