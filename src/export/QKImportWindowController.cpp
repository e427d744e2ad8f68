// The import window, laid out y-up in 840 x 470: the device list at the left, the tabs at the
// right, the status line along the bottom.
#include "export/QKImportWindowController.h"

#include "export/AuxiliaryWindowViews.h"
#include "export/ImportCameraView.h"
#include "export/ImportScannerView.h"
#include "platform/foundation/Folders.h"
#include "platform/foundation/Localisation.h"
#include "platform/ui/ModalWindowLoop.h"
#include "platform/ui/YFlip.h"

#include <QLabel>
#include <QTabWidget>
#include <QUrl>

#include <algorithm>

namespace {

const QSize kWindowSize(840, 470);
const geo::Rect kBrowserFrame{0.0, 40.0, 220.0, 400.0};
const geo::Rect kTabFrame{230.0, 36.0, 600.0, 432.0};
const geo::Rect kStatusFrame{12.0, 8.0, 816.0, 24.0};

} // namespace

QKImportWindowController::QKImportWindowController() = default;

// Also releases the devices when the window was never closed. The queue members are still alive
// here because member destruction follows the destructor body.
QKImportWindowController::~QKImportWindowController()
{
    releaseDevices();
}

void QKImportWindowController::setDeviceFinders(ImportDeviceBrowser::CameraFinder cameras,
                                                ImportDeviceBrowser::ScannerFinder scanners)
{
    cameraFinder_ = std::move(cameras);
    scannerFinder_ = std::move(scanners);
}

std::unique_ptr<QWidget> QKImportWindowController::makeWindow()
{
    // Views given window.get() as parent are owned by the window; the tab views are reparented by
    // addTab.
    auto window = AuxiliaryWindowViews::makeWindow(QStringLiteral("Import from Camera or Scanner"),
                                                   kWindowSize);
    deviceBrowser_ = new ImportDeviceBrowser(cameraQueue_, scannerQueue_, window.get());
    geo::setFrame(*deviceBrowser_, kBrowserFrame);
    tabView_ = new QTabWidget(window.get());
    geo::setFrame(*tabView_, kTabFrame);
    // Each view shares its library's queue with the device browser, so their calls run one at a
    // time.
    cameraView_ = new ImportCameraView(cameraQueue_);
    scannerView_ = new ImportScannerView(scannerQueue_);
    tabView_->addTab(cameraView_, tr_key("Camera"));
    tabView_->addTab(scannerView_, tr_key("Scanner"));
    statusLine_ = AuxiliaryWindowViews::makeLabel(window.get(), QString(), kStatusFrame, 12.0,
                                                  AuxiliaryWindowViews::kWarningColor);
    statusLine_->setWordWrap(false);
    // Selectable so the user can copy an error message.
    statusLine_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return window;
}

void QKImportWindowController::windowDidLoad()
{
    // Downloads and scans go to the user's Documents folder; there is no control to change it.
    cameraView_->setDownloadsFolder(Folders::documents());
    scannerView_->setDownloadsFolder(Folders::documents());
    // Both finders are needed. With only one set, the browser keeps its own way of finding
    // devices.
    if (cameraFinder_ && scannerFinder_)
        deviceBrowser_->setFinders(cameraFinder_, scannerFinder_);
    connect(deviceBrowser_, &ImportDeviceBrowser::deviceSelected, this,
            [this](const ImportDevice& device) { deviceBrowserSelectionDidChange(device); });
    connect(cameraView_, &ImportCameraView::didImportFiles, this,
            [this](const CameraImportBatch::Result& result) { cameraDidImport(result); });
    connect(scannerView_, &ImportScannerView::didScanToFile, this,
            [this](const QString& path) { scannerDidScan(path); });
    // Three sources share one status line, and the latest message replaces the earlier one.
    connect(deviceBrowser_, &ImportDeviceBrowser::statusChanged, statusLine_, &QLabel::setText);
    connect(cameraView_, &ImportDeviceView::statusChanged, statusLine_, &QLabel::setText);
    connect(scannerView_, &ImportDeviceView::statusChanged, statusLine_, &QLabel::setText);
    // Refresh comes after the connections, so the first statuses and selections already reach the
    // window.
    deviceBrowser_->refresh();
}

void QKImportWindowController::deviceBrowserSelectionDidChange(const ImportDevice& device)
{
    // The other view's device is cleared, so only the chosen device is held. Any other type falls
    // through unchanged.
    if (device.type == ImportDevice::kCamera) {
        tabView_->setCurrentIndex(kCameraTab);
        cameraView_->setCameraDevice(device.camera);
        scannerView_->setScannerDevice(std::nullopt);
    } else if (device.type == ImportDevice::kScanner) {
        tabView_->setCurrentIndex(kScannerTab);
        scannerView_->setScannerDevice(device.scanner);
        cameraView_->setCameraDevice(std::nullopt);
    }
}

void QKImportWindowController::cameraDidImport(const CameraImportBatch::Result& result)
{
    // A cancelled, failed or empty batch opens nothing and shows no alert.
    if (result.cancelled || !result.error.isEmpty() || result.files.empty())
        return;
    // Only the last photo opens: opening each in turn would replace one by the next while it
    // still loads. The others stay in the downloads folder.
    const auto lastImage =
        std::find_if(result.files.rbegin(), result.files.rend(),
                     [](const CameraImportBatch::ImportedFile& file) { return file.isImage(); });
    // A batch with no image at all gets the alert instead.
    if (lastImage == result.files.rend()) {
        showCannotOpenAlert();
        return;
    }
    // With no delegate, nothing opens.
    if (TLWindowControllerDelegate* owner = delegate())
        owner->openImageWithUrl(QUrl::fromLocalFile(lastImage->path), this);
}

void QKImportWindowController::scannerDidScan(const QString& path)
{
    if (TLWindowControllerDelegate* owner = delegate())
        owner->openImageWithUrl(QUrl::fromLocalFile(path), this);
}

void QKImportWindowController::showCannotOpenAlert()
{
    // alert_ is a QPointer that clears when WA_DeleteOnClose deletes the box, so at most one alert
    // shows at a time.
    if (alert_)
        return;
    alert_ = new QMessageBox(QMessageBox::Warning, QString(),
                             tr_key("Quorvel can't open file of this type."), QMessageBox::NoButton,
                             window());
    alert_->addButton(tr_key("Close"), QMessageBox::AcceptRole);
    alert_->setInformativeText(QString());
    alert_->setAttribute(Qt::WA_DeleteOnClose);
    alert_->setWindowModality(Qt::WindowModal);
    // open() shows the box window-modally and returns at once.
    alert_->open();
}

void QKImportWindowController::releaseDevices()
{
    // Before makeWindow the views do not exist. Both are made together, so checking one is enough.
    if (!cameraView_)
        return;
    cameraView_->setCameraDevice(std::nullopt);
    scannerView_->setScannerDevice(std::nullopt);
}

void QKImportWindowController::windowWillClose()
{
    // Order matters: devices are released and the alert closed before the window hides, its modal
    // loop stops and the delegate is told with true.
    releaseDevices();
    if (alert_)
        alert_->close();
    orderOut();
    ModalWindowLoop::stopModalForWindow(window());
    reportRelease(true);
}
