// Pictures in and out of the main window by the clipboard and by drag and drop. Copy hands the
// edited picture at full size to other programs; Paste and drops on the start panel, the canvas
// and the crop view open a file or a picture through the opening road, by the rules of
// PasteboardContents. Nothing may replace a host application's photo, so plug-in mode neither
// copies nor reads.
#include "app/VanteloViewController.h"

#include "app/pasteboard/PasteboardContents.h"
#include "app/pasteboard/PasteboardPicture.h"
#include "app/pasteboard/PasteboardPictureData.h"
#include "app/services/ImageOpeningService.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>

namespace {

// The file types the window opens, by extension (lower case; two stand twice, as listed).
const QString kReadableFileTypes = QStringLiteral(
    "tiff/tif/jpg/jpeg/png/bmp/nef/crw/cr2/nrw/orf/raw/rw2/ptx/ptx/3fr/erf/raf/raw/rwl/dng/mrw/"
    "mos/arw/srf/sr2/pef/jp2/exr");
const QString kUriListType = QStringLiteral("text/uri-list");

} // namespace

QStringList VanteloViewController::readableFileTypes()
{
    return kReadableFileTypes.split(QLatin1Char('/'));
}

QStringList VanteloViewController::readablePasteboardTypes()
{
    return {PasteboardPicture::kTiffType, kUriListType};
}

// ---- Reading

bool VanteloViewController::canReadDataFromPasteboard(const QMimeData& pasteboard) const
{
    if (pluginMode_ || !imageOpening_)
        return false;
    return PasteboardContents(pasteboard).isReadable(readableFileTypes());
}

void VanteloViewController::readDataFromPasteboard(const QMimeData& pasteboard)
{
    if (canReadDataFromPasteboard(pasteboard))
        imageOpening_->readDataFromPasteboard(pasteboard);
}

bool VanteloViewController::canReadDataFromPasteboard(const QMimeData* data)
{
    return data && canReadDataFromPasteboard(*data);
}

void VanteloViewController::readDataFromPasteboard(const QMimeData* data)
{
    if (data)
        readDataFromPasteboard(*data);
}

void VanteloViewController::paste()
{
    const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
    if (clipboard)
        readDataFromPasteboard(*clipboard);
}

// ---- Copy

void VanteloViewController::copy()
{
    if (pluginMode_ || !isPhotoOpen())
        return;
    // The clipboard outlives the window; the data is encoded off the GUI thread.
    QPointer<QClipboard> clipboard = QGuiApplication::clipboard();
    continueWithResultImageInBackground([clipboard](const Picture& result) {
        const PasteboardPictureData data = PasteboardPictureData::fromPicture(result);
        return std::function<void()>([clipboard, data] {
            if (clipboard)
                clipboard->setMimeData(data.mimeData());
        });
    });
}
