#pragma once
// The import window's camera view: the files of the chosen camera or memory card, "Import All"
// and "Import" (the selected files), each download into the downloads folder under a free name,
// with progress and Cancel. Every camera call runs on the camera library's queue.
#include "export/CameraImportBatch.h"
#include "export/DeviceWorker.h"
#include "export/ImportDeviceView.h"
#include "platform/devices/CameraDeviceInfo.h"
#include "platform/devices/GPhotoCamera.h"

#include <optional>
#include <vector>

class QListWidget;
class SerialQueue;

class ImportCameraView : public ImportDeviceView {
    Q_OBJECT
public:
    ImportCameraView(SerialQueue& cameraQueue, QWidget* parent = nullptr);
    ~ImportCameraView() override;

    // The camera whose files are shown; nullopt clears the view. A new camera is listed at once.
    void setCameraDevice(const std::optional<CameraDeviceInfo>& device);
    const std::optional<CameraDeviceInfo>& cameraDevice() const { return device_; }
    // Lists the camera's files again, over a new connection.
    void refresh();

    QString downloadsFolder() const { return downloadsFolder_; }
    void setDownloadsFolder(const QString& folder) { downloadsFolder_ = folder; }

    const std::vector<CameraFileEntry>& files() const { return files_; }
    void importAll();
    void importSelected();
    void cancel() override;

    QListWidget* fileList() const { return fileList_; }
    TLButton* importAllButton() const { return importAllButton_; }
    TLButton* importButton() const { return importButton_; }

signals:
    // A batch has ended (done, failed or cancelled); its files are in the downloads folder.
    void didImportFiles(const CameraImportBatch::Result& result);

protected:
    void validateButtons() override;

private:
    struct Listing {
        std::vector<CameraFileEntry> files;
        QString error;
    };

    // A new connection to the camera of device_ (none without one).
    void connectCamera();
    void listFiles();
    void showListing(const Listing& listing);
    void importFiles(const std::vector<CameraFileEntry>& entries);
    void batchDidEnd(const CameraImportBatch::Result& result);

    DeviceWorker<GPhotoCamera> worker_;
    std::optional<CameraDeviceInfo> device_;
    unsigned generation_ =
        0; // counts the cameras set, so late results of an earlier one are dropped
    std::vector<CameraFileEntry> files_;
    QString downloadsFolder_;
    // The window owns them.
    QListWidget* fileList_ = nullptr;
    TLButton* importAllButton_ = nullptr;
    TLButton* importButton_ = nullptr;
};
