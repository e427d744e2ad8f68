#pragma once
// One file on a camera: the folder it is in (camera paths, "/" separated), its name, the MIME
// type the camera library gives it (empty when it gives none) and its size in bytes (0 when
// unknown).
#include <QString>

#include <cstdint>

struct CameraFileEntry {
    QString folder;
    QString name;
    QString mimeType;
    std::uint64_t size = 0;

    // The file's path on the camera.
    QString path() const
    {
        return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
    }
    bool operator==(const CameraFileEntry& other) const
    {
        return folder == other.folder && name == other.name;
    }
};
