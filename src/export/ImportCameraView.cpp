// The camera view. A listing or a batch is one task on the camera queue; its result comes back
// to showListing or batchDidEnd on the main thread, and progress through a ProgressRelay.
#include "export/ImportCameraView.h"

#include "export/AuxiliaryWindowViews.h"
#include "export/ProgressRelay.h"
#include "kit/TLButton.h"
#include "platform/foundation/Localisation.h"
#include "platform/ui/YFlip.h"

#include <QListWidget>

namespace {

// Frames are y-up in points: the list sits above the two buttons along the bottom.
const geo::Rect kFileListFrame{20.0, 50.0, 540.0, 308.0};
const geo::Rect kImportAllFrame{360.0, 12.0, 100.0, 26.0};
const geo::Rect kImportFrame{470.0, 12.0, 90.0, 26.0};

// A zero size gives an empty string, so the tooltip then shows only the path; other sizes use the
// locale's format, so 1536 bytes gives 1.50 KiB.
QString sizeText(std::uint64_t bytes)
{
    return bytes == 0 ? QString() : QLocale().formattedDataSize(static_cast<qint64>(bytes));
}

} // namespace

// The worker runs its tasks on cameraQueue; with no device yet, validateButtons leaves both
// buttons disabled.
ImportCameraView::ImportCameraView(SerialQueue& cameraQueue, QWidget* parent)
    : ImportDeviceView(parent), worker_(cameraQueue, this)
{
    fileList_ = new QListWidget(this);
    fileList_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    geo::setFrame(*fileList_, kFileListFrame);
    importAllButton_ =
        AuxiliaryWindowViews::makeButton(this, QStringLiteral("Import All"), kImportAllFrame);
    importButton_ = AuxiliaryWindowViews::makeButton(this, QStringLiteral("Import"), kImportFrame);
    connect(importAllButton_, &TLButton::clicked, this, [this] { importAll(); });
    connect(importButton_, &TLButton::clicked, this, [this] { importSelected(); });
    connect(fileList_, &QListWidget::itemSelectionChanged, this, [this] { validateButtons(); });
    validateButtons();
}

ImportCameraView::~ImportCameraView() = default;

void ImportCameraView::setCameraDevice(const std::optional<CameraDeviceInfo>& device)
{
    // Setting the same camera again does nothing, so an unchanged selection neither reconnects nor
    // lists again.
    if (device == device_)
        return;
    device_ = device;
    setDeviceName(device ? device->displayName() : QString());
    connectCamera();
    listFiles();
}

void ImportCameraView::connectCamera()
{
    ++generation_; // results of the previous connection's work are dropped
    // A null device leaves the worker without a camera, so listFiles and importFiles then return
    // early.
    worker_.setDevice(device_ ? std::make_unique<GPhotoCamera>(*device_) : nullptr);
    files_.clear();
    fileList_->clear();
    endWork();
}

void ImportCameraView::refresh()
{
    // Refresh is refused while a listing or batch is running, so a running import is not cut off
    // by a new connection.
    if (!device_ || isBusy())
        return;
    // The camera library keeps the folders it has read; a new connection reads them afresh.
    connectCamera();
    listFiles();
}

void ImportCameraView::listFiles()
{
    if (!worker_.hasDevice())
        return;
    beginWork(false);
    worker_.run(
        [](GPhotoCamera& camera) {
            Listing listing;
            camera.listFiles(listing.files, &listing.error);
            return listing;
        },
        [this, generation = generation_](const Listing& listing) {
            if (generation == generation_)
                showListing(listing);
        });
}

void ImportCameraView::showListing(const Listing& listing)
{
    endWork();
    files_ = listing.files;
    fileList_->clear();
    // Rows are added in the order of files_, so row i of fileList_ is files_[i], as importSelected
    // expects.
    for (const CameraFileEntry& file : files_) {
        auto* item = new QListWidgetItem(file.name, fileList_);
        item->setToolTip(file.path() + QLatin1Char(' ') + sizeText(file.size));
    }
    validateButtons();
    // An empty error clears the status line; otherwise the library's text fills the placeholder of
    // the localised message.
    emit statusChanged(listing.error.isEmpty()
                           ? QString()
                           : tr_key("kStringCameraCannotBeRead").arg(listing.error));
}

void ImportCameraView::importAll()
{
    importFiles(files_);
}

void ImportCameraView::importSelected()
{
    std::vector<CameraFileEntry> chosen;
    for (int row = 0; row < fileList_->count(); ++row) {
        // Selected rows at or beyond the size of files_ are skipped, so the list and files_
        // falling out of step cannot index past the vector.
        if (fileList_->item(row)->isSelected() && row < int(files_.size()))
            chosen.push_back(files_[std::size_t(row)]);
    }
    importFiles(chosen);
}

void ImportCameraView::importFiles(const std::vector<CameraFileEntry>& entries)
{
    // Nothing is imported with no entries (an empty selection, say), while busy, or without a
    // camera.
    if (entries.empty() || isBusy() || !worker_.hasDevice())
        return;
    beginWork(true);
    emit statusChanged(QString());
    // The relay is copied into the task and passes each fraction reported on the camera queue back
    // to setProgress.
    const ProgressRelay relay(this, [this](int percent) { setProgress(percent); });
    worker_.run(
        [entries, folder = downloadsFolder_, relay](GPhotoCamera& camera) {
            return CameraImportBatch::run(camera, entries, folder,
                                          [&relay](double fraction) { relay.report(fraction); });
        },
        [this, generation = generation_](const CameraImportBatch::Result& result) {
            if (generation == generation_)
                batchDidEnd(result);
        });
}

void ImportCameraView::batchDidEnd(const CameraImportBatch::Result& result)
{
    endWork();
    // The message about the kept files is built for every outcome, since a cancelled or failed
    // batch still leaves its finished files in the folder.
    const QString kept =
        tr_key("kStringImportedFilesKept").arg(result.files.size()).arg(downloadsFolder_);
    if (result.cancelled)
        emit statusChanged(tr_key("kStringImportCancelled") + QLatin1Char(' ') + kept);
    else if (!result.error.isEmpty())
        emit statusChanged(tr_key("kStringImportFailed").arg(result.error) + QLatin1Char(' ') +
                           kept);
    else
        emit statusChanged(kept);
    // didImportFiles is emitted for every outcome, cancellation included.
    emit didImportFiles(result);
}

void ImportCameraView::cancel()
{
    worker_.cancel();
}

void ImportCameraView::validateButtons()
{
    // Both buttons need an idle view with a camera; Import All also needs at least one listed
    // file, and Import a selection.
    const bool idle = !isBusy() && device_.has_value();
    importAllButton_->setEnabled(idle && !files_.empty());
    importButton_->setEnabled(idle && !fileList_->selectedItems().isEmpty());
}
