#pragma once
// What reading a photo file gave: the upright picture at the file's own depth with the kept image
// properties and the file's type, or why there is none. A plain value, made on a worker thread
// and handed to the main thread.
#include "platform/image/Picture.h"

#include <QString>
#include <QVariantMap>

struct LoadedPhoto {
    enum class Failure {
        None,
        // Nothing to read at the path: a folder, or no file at all.
        NoSource,
        // A file that holds no readable picture (another kind of file, damaged or cut short).
        NoImage,
    };

    QString path;
    Failure failure = Failure::None;
    QString errorString; // the reader's account of a failure
    Picture picture;
    QVariantMap properties;     // as the window keeps them
    QVariantMap fileProperties; // as the file states them (what the EXIF panel shows)
    QString typeIdentifier;     // "public.jpeg", ...
    int orientation = -1;       // the file's EXIF orientation, -1 when it names none
    int depth = 8;              // bits per component the file states

    bool succeeded() const { return failure == Failure::None; }
};
