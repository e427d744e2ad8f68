#pragma once
// What dropped or pasted data offers the window, and the one set of rules by which the window
// takes it:
// - the files are the local entries of the data's URL list ("file:" addresses), in order; remote
//   addresses (a link dragged from a browser) are none;
// - a picture is TIFF or other picture bytes, or image data Qt holds ready (QMimeData::hasImage);
// - the data is readable when it offers a picture, or files of which the first has a readable
//   extension (compared in lower case);
// - a file list wins over a picture on the same data, and only its first file opens.
// Reading the picture itself is PasteboardPicture's work.
#include <QList>
#include <QStringList>
#include <QUrl>

class QMimeData;

class PasteboardContents {
public:
    explicit PasteboardContents(const QMimeData& data);

    const QList<QUrl>& fileURLs() const { return fileURLs_; }
    bool offersPicture() const { return offersPicture_; }

    bool isReadable(const QStringList& readableExtensions) const;
    // The file that opens: the list's first; empty when there is no list (the picture opens).
    QUrl fileToOpen() const;

private:
    QList<QUrl> fileURLs_;
    bool offersPicture_ = false;
};
