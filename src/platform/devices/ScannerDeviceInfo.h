#pragma once
// A scanner as the scanner library lists it: the name it is opened by ("test:0",
// "genesys:libusb:001:005") and what it says of itself.
#include <QString>

struct ScannerDeviceInfo {
    QString name;
    QString vendor;
    QString model;
    QString type;

    // "<vendor> <model>", or the device name when the scanner says nothing of itself.
    QString displayName() const
    {
        const QString described = (vendor + QLatin1Char(' ') + model).trimmed();
        return described.isEmpty() ? name : described;
    }
    bool operator==(const ScannerDeviceInfo& other) const { return name == other.name; }
};
