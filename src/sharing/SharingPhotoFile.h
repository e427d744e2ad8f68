#pragma once
// The JPEG a service panel sends: the picture at the chosen resolution with the photo's image
// properties, written on a worker thread into a subfolder of the caches folder ("SharingPhotos"
// unless told otherwise) through ServiceUtils::preparedImagePathToExport, so the file holds a
// whole JPEG or does not exist. The result comes back on the main thread.
//
// The file lives as long as this object: destroying it, or remove(), deletes the file, also one
// whose write is still running when the object goes. takePath() hands the file over instead.
//
//   photo_.write(dataSource->imageForMailUpload(), delegate->sharedImageProperties(),
//                [this](const QString& path, const Error& error) { ... });
#include "platform/foundation/Error.h"
#include "sharing/SharingImage.h"

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>

class SharingPhotoFile : public QObject {
    Q_OBJECT
public:
    // path is empty on failure, with the write's error (a null picture gives no error).
    using Completion = std::function<void(const QString& path, const Error& error)>;

    explicit SharingPhotoFile(QString cachesSubfolder = {}, QObject* parent = nullptr);
    ~SharingPhotoFile() override;

    // Starts writing; the file of an earlier write goes first. done runs on the main thread,
    // unless by then this object is gone, remove() was called or another write was started.
    void write(const SharingImage& image, const QVariantMap& properties, Completion done);
    bool isWriting() const { return writing_ != 0; }
    // The written file; empty while writing, after a failure or once removed.
    const QString& path() const { return path_; }

    // Deletes the file now (a running write's file goes when it is done).
    void remove();
    // The file becomes the caller's: it is no longer deleted here.
    QString takePath();

    // What to tell the user about a write that gave no file: the error's description, or that
    // there was no picture to write.
    static QString failureDescription(const Error& error);

private:
    void finishWrite(unsigned write, const QString& path, const Error& error,
                     const Completion& done);

    QString folderName_;
    QString path_;
    unsigned writes_ = 0;  // writes started, so a late result of an older one is recognised
    unsigned writing_ = 0; // the write whose result is awaited, 0 for none
};
