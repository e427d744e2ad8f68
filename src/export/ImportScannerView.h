#pragma once
// The import window's scanner view: "Scan" scans one picture with the chosen scanner's own
// settings and saves it as a PNG file in the downloads folder under a free name, with progress
// and Cancel. Every scanner call runs on the scanner library's queue.
#include "export/DeviceWorker.h"
#include "export/ImportDeviceView.h"
#include "platform/devices/SaneScanner.h"
#include "platform/devices/ScannerDeviceInfo.h"

#include <optional>

class SerialQueue;

class ImportScannerView : public ImportDeviceView {
    Q_OBJECT
public:
    static inline const QString kScanBaseName = QStringLiteral("Scan");

    ImportScannerView(SerialQueue& scannerQueue, QWidget* parent = nullptr);
    ~ImportScannerView() override;

    // The scanner used; nullopt clears the view.
    void setScannerDevice(const std::optional<ScannerDeviceInfo>& device);
    const std::optional<ScannerDeviceInfo>& scannerDevice() const { return device_; }

    QString downloadsFolder() const { return downloadsFolder_; }
    void setDownloadsFolder(const QString& folder) { downloadsFolder_ = folder; }

    void scan();
    void cancel() override;

    TLButton* scanButton() const { return scanButton_; }

    // Scans with scanner and saves the picture in folder; the file's path, or empty with a
    // message in error. Runs on the calling thread.
    static QString scanToFile(SaneScanner& scanner, const QString& folder,
                              const SaneScanner::Progress& progress, QString* error);

signals:
    // A scan was saved at path.
    void didScanToFile(const QString& path);

protected:
    void validateButtons() override;

private:
    struct Scan {
        QString path;
        QString error;
    };

    void scanDidEnd(const Scan& scan);

    DeviceWorker<SaneScanner> worker_;
    std::optional<ScannerDeviceInfo> device_;
    unsigned generation_ =
        0; // counts the scanners set, so a late scan of an earlier one is dropped
    QString downloadsFolder_;
    TLButton* scanButton_ = nullptr; // the window owns it
};
