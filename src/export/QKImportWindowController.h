#pragma once
// The import window: cameras, memory cards and scanners in a device list, and a "Camera" and a
// "Scanner" tab for the chosen device. Downloads and scans land in the user's Documents folder
// under free names; the photo to open is handed to the delegate (openImageWithUrl), which opens it
// the way it opens every photo. A batch opens only its last photo (the others stay in Documents),
// and nothing when it failed or was cancelled; a file that is not a picture gets an alert. Errors
// of the devices show in the window's status line.
//
// The window runs modally; closing it stops its modal loop and tells the delegate so.
#include "export/CameraImportBatch.h"
#include "export/ImportDeviceBrowser.h"
#include "kit/WindowController.h"
#include "platform/foundation/SerialQueue.h"

#include <QMessageBox>
#include <QPointer>

class ImportCameraView;
class ImportScannerView;
class QLabel;
class QTabWidget;

class QKImportWindowController : public WindowController {
    Q_OBJECT
public:
    // The tabs, in order.
    enum Tab { kCameraTab = 0, kScannerTab = 1 };

    QKImportWindowController();
    ~QKImportWindowController() override;

    // Replaces how devices are found (special set-ups, tests); call before the window is made.
    void setDeviceFinders(ImportDeviceBrowser::CameraFinder cameras,
                          ImportDeviceBrowser::ScannerFinder scanners);

    // The device list chose a device: a camera selects the camera tab and clears the scanner view,
    // a scanner the other way round; anything else changes nothing.
    void deviceBrowserSelectionDidChange(const ImportDevice& device);

    ImportDeviceBrowser* deviceBrowser() const { return deviceBrowser_; }
    QTabWidget* tabView() const { return tabView_; }
    ImportCameraView* cameraView() const { return cameraView_; }
    ImportScannerView* scannerView() const { return scannerView_; }
    QLabel* statusLine() const { return statusLine_; }
    // The alert shown for a file that is not a picture, while it shows.
    QMessageBox* alert() const { return alert_; }

protected:
    std::unique_ptr<QWidget> makeWindow() override;
    void windowDidLoad() override;
    void windowWillClose() override;

private:
    void cameraDidImport(const CameraImportBatch::Result& result);
    void scannerDidScan(const QString& path);
    void showCannotOpenAlert();
    // Cancels the views' work and lets go of their devices (on the queues, which must still exist).
    void releaseDevices();

    // The libraries' queues: every call of a library, looking for devices included, runs on its
    // own queue, one call at a time. Destroyed (after their tasks) before the window and its views.
    SerialQueue cameraQueue_{QStringLiteral("camera import")};
    SerialQueue scannerQueue_{QStringLiteral("scanner import")};
    ImportDeviceBrowser::CameraFinder cameraFinder_;
    ImportDeviceBrowser::ScannerFinder scannerFinder_;
    // The window owns them.
    ImportDeviceBrowser* deviceBrowser_ = nullptr;
    QTabWidget* tabView_ = nullptr;
    ImportCameraView* cameraView_ = nullptr;
    ImportScannerView* scannerView_ = nullptr;
    QLabel* statusLine_ = nullptr;
    QPointer<QMessageBox> alert_;
};
