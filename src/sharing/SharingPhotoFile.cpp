// SharingPhotoFile: the scaling and the encoding both run on the default global queue; the main
// thread only starts the write and takes the path. A result that arrives for a write nobody waits
// for any more (a newer write, remove(), or this object gone) is deleted on arrival.
#include "sharing/SharingPhotoFile.h"

#include "kit/ServiceUtils.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Localisation.h"

#include <QFile>
#include <QPointer>

namespace {

struct WriteResult {
    QString path;
    Error error;
};

WriteResult writeJpeg(const SharingImage& image, const QVariantMap& properties,
                      const QString& folderName)
{
    WriteResult result;
    result.path = ServiceUtils::preparedImagePathToExport(&result.error, image.picture(),
                                                          properties, folderName);
    return result;
}

} // namespace

SharingPhotoFile::SharingPhotoFile(QString cachesSubfolder, QObject* parent)
    : QObject(parent), folderName_(cachesSubfolder.isEmpty() ? ServiceUtils::sharingPhotosFolderName
                                                             : std::move(cachesSubfolder))
{
}

SharingPhotoFile::~SharingPhotoFile()
{
    remove();
}

void SharingPhotoFile::write(const SharingImage& image, const QVariantMap& properties,
                             Completion done)
{
    remove();
    const unsigned write = ++writes_;
    writing_ = write;
    const QPointer<SharingPhotoFile> self(this);
    Dispatch::global().async(
        [self, write, image, properties, folder = folderName_, done = std::move(done)] {
            const WriteResult result = writeJpeg(image, properties, folder);
            Dispatch::main().async([self, write, result, done] {
                if (self)
                    self->finishWrite(write, result.path, result.error, done);
                else if (!result.path.isEmpty())
                    QFile::remove(result.path);
            });
        });
}

void SharingPhotoFile::finishWrite(unsigned write, const QString& path, const Error& error,
                                   const Completion& done)
{
    if (write != writing_) {
        if (!path.isEmpty())
            QFile::remove(path);
        return;
    }
    writing_ = 0;
    path_ = path;
    if (done)
        done(path, error);
}

void SharingPhotoFile::remove()
{
    writing_ = 0;
    if (!path_.isEmpty())
        QFile::remove(path_);
    path_.clear();
}

QString SharingPhotoFile::takePath()
{
    return std::exchange(path_, QString());
}

QString SharingPhotoFile::failureDescription(const Error& error)
{
    return error.domain().isEmpty() ? tr_key("kStringSharingNoPicture")
                                    : error.localizedDescription();
}
