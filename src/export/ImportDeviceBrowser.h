#pragma once
// The import window's device list: the cameras and mounted memory cards the camera library finds
// and the local scanners the scanner library finds, each looked for on its library's queue, with
// a spinner while looking and Refresh to look again. A click on a device reports it.
//
// Layout frames are y-up in the list's 220 x 400 area.
#include "export/ImportDevice.h"

#include <QWidget>

#include <functional>
#include <vector>

class QListWidget;
class SerialQueue;
class TLButton;
class TLSpinner;

class ImportDeviceBrowser : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize kSize{220, 400};

    // What finds the devices (run on the library's queue); empty with a message in error on
    // failure.
    using CameraFinder = std::function<std::vector<CameraDeviceInfo>(QString* error)>;
    using ScannerFinder = std::function<std::vector<ScannerDeviceInfo>(QString* error)>;

    // Finds devices with the camera and scanner libraries.
    ImportDeviceBrowser(SerialQueue& cameraQueue, SerialQueue& scannerQueue,
                        QWidget* parent = nullptr);
    ~ImportDeviceBrowser() override;

    // Replaces how devices are found (special set-ups, tests); takes effect at the next refresh.
    void setFinders(CameraFinder cameras, ScannerFinder scanners);

    // Looks for devices again; the list fills in as each library answers.
    void refresh();
    bool isSearching() const { return pendingSearches_ > 0; }

    const std::vector<ImportDevice>& devices() const { return devices_; }
    QListWidget* deviceList() const { return deviceList_; }
    TLButton* refreshButton() const { return refreshButton_; }
    TLSpinner* spinner() const { return spinner_; }

signals:
    void deviceSelected(const ImportDevice& device);
    // A message for the window's status line.
    void statusChanged(const QString& text);

private:
    struct Found {
        std::vector<ImportDevice> devices;
        QString error;
    };

    template <class Finder> void search(SerialQueue& queue, int type, Finder finder);
    void searchDidEnd(int type, const Found& found);
    void showDevices();

    SerialQueue& cameraQueue_;
    SerialQueue& scannerQueue_;
    CameraFinder cameraFinder_;
    ScannerFinder scannerFinder_;
    std::vector<ImportDevice> devices_;
    int pendingSearches_ = 0;
    unsigned generation_ = 0; // counts refreshes, so a late answer of an earlier one is dropped
    // The window owns them.
    QListWidget* deviceList_ = nullptr;
    TLButton* refreshButton_ = nullptr;
    TLSpinner* spinner_ = nullptr;
};
