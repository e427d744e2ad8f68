// The window's rules for dropped and pasted data (see the header).
#include "app/pasteboard/PasteboardContents.h"

#include "app/pasteboard/PasteboardPicture.h"

#include <QFileInfo>
#include <QMimeData>

// The picture check runs even when the data also holds files, so both facts are kept and
// fileToOpen settles which one opens.
PasteboardContents::PasteboardContents(const QMimeData& data)
    : offersPicture_(PasteboardPicture::offersPicture(data))
{
    if (!data.hasUrls())
        return;
    for (const QUrl& url : data.urls()) {
        // Web links are skipped, so data holding only remote URLs has no files and is readable
        // only through a picture.
        if (url.isLocalFile())
            fileURLs_.append(url);
    }
}

bool PasteboardContents::isReadable(const QStringList& readableExtensions) const
{
    if (offersPicture_)
        return true;
    if (fileURLs_.isEmpty())
        return false;
    // Only the first file counts: for "/x/Photo.TIFF" followed by "notes.txt" the suffix checked
    // is "tiff", and the later file never matters.
    const QString extension = QFileInfo(fileURLs_.first().toLocalFile()).suffix().toLower();
    return readableExtensions.contains(extension);
}

QUrl PasteboardContents::fileToOpen() const
{
    return fileURLs_.isEmpty() ? QUrl() : fileURLs_.first();
}
