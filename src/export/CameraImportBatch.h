#pragma once
// Downloads a batch of camera files into a folder, on the camera's queue: each file under the
// first free name of its own ("IMG_0001.JPG", then "IMG_0001 2.JPG", ...), never over a file that
// is there. A failed or cancelled file leaves nothing behind; the files done before it stay, and
// the batch stops there.
#include "platform/devices/CameraFileEntry.h"

#include <QString>

#include <functional>
#include <vector>

class GPhotoCamera;

class CameraImportBatch {
public:
    struct ImportedFile {
        QString path;
        QString mimeType;
        bool isImage() const { return mimeType.startsWith(QLatin1String("image/")); }
    };

    struct Result {
        std::vector<ImportedFile> files; // in the batch's order
        QString error;                   // why the batch stopped early; empty when it did not
        bool cancelled = false;
    };

    // Share of the batch done, 0 to 1 (by bytes when the sizes are known, else by files); called
    // on the calling thread.
    using Progress = std::function<void(double fraction)>;
    // After each file is done; called on the calling thread.
    using FileDone = std::function<void(const ImportedFile& file)>;

    static Result run(GPhotoCamera& camera, const std::vector<CameraFileEntry>& entries,
                      const QString& folder, const Progress& progress = {},
                      const FileDone& fileDone = {});

    // The type of a downloaded file: the camera's word for it, else what its name and contents say.
    static QString mimeTypeOf(const CameraFileEntry& entry, const QString& downloadedPath);

private:
    static bool importOne(GPhotoCamera& camera, const CameraFileEntry& entry, const QString& folder,
                          const std::function<void(std::uint64_t)>& bytes, ImportedFile& file,
                          QString& error);
};
