// The scanner view. The picture is written through a reserved name, so a scan never replaces a
// file; a picture that cannot be written leaves no file behind.
#include "export/ImportScannerView.h"

#include "export/AuxiliaryWindowViews.h"
#include "export/ImportDestination.h"
#include "export/ProgressRelay.h"
#include "kit/TLButton.h"
#include "platform/foundation/Localisation.h"
#include "platform/ui/YFlip.h"

#include <QFile>
#include <QImageWriter>
#include <QLabel>

namespace {

// Both frames are centred on x 290, the middle of the 580-point view: Scan spans 230 to 350 and
// the hint spans 40 to 540.
const geo::Rect kScanFrame{230.0, 190.0, 120.0, 30.0};
const geo::Rect kHintFrame{40.0, 140.0, 500.0, 40.0};

} // namespace

ImportScannerView::ImportScannerView(SerialQueue& scannerQueue, QWidget* parent)
    : ImportDeviceView(parent), worker_(scannerQueue, this)
{
    scanButton_ = AuxiliaryWindowViews::makeButton(this, QStringLiteral("Scan"), kScanFrame);
    connect(scanButton_, &TLButton::clicked, this, [this] { scan(); });
    // The label is kept alive by its parent, this view, so the returned pointer is not stored.
    AuxiliaryWindowViews::makeLabel(this, QStringLiteral("kStringScanHint"), kHintFrame, 12.0,
                                    AuxiliaryWindowViews::kNoteColor)
        ->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // No scanner is set yet, so this leaves Scan disabled.
    validateButtons();
}

ImportScannerView::~ImportScannerView() = default;

// Setting the same device again returns early, so a running scan is neither dropped nor its
// scanner replaced.
void ImportScannerView::setScannerDevice(const std::optional<ScannerDeviceInfo>& device)
{
    if (device == device_)
        return;
    device_ = device;
    // Bumping the generation makes the completion of a scan on the old scanner skip scanDidEnd, so
    // endWork below is what clears the busy state that scan set.
    ++generation_;
    // With nullopt the worker gets no scanner, and scan() then returns without starting.
    worker_.setDevice(device ? std::make_unique<SaneScanner>(*device) : nullptr);
    setDeviceName(device ? device->displayName() : QString());
    endWork();
}

void ImportScannerView::scan()
{
    if (isBusy() || !worker_.hasDevice())
        return;
    beginWork(true);
    emit statusChanged(QString());
    // The relay goes into the queued work by value; report takes the scanner's fraction and the
    // lambda here receives percent for the bar.
    const ProgressRelay relay(this, [this](int percent) { setProgress(percent); });
    worker_.run(
        [folder = downloadsFolder_, relay](SaneScanner& scanner) {
            Scan result;
            result.path = scanToFile(
                scanner, folder, [&relay](double fraction) { relay.report(fraction); },
                &result.error);
            return result;
        },
        [this, generation = generation_](const Scan& result) {
            if (generation == generation_)
                scanDidEnd(result);
        });
}

// The order matters: the name is reserved only after a picture exists, so a failed scan reserves
// nothing, and a failed write removes the reserved file, so no empty file is left behind.
QString ImportScannerView::scanToFile(SaneScanner& scanner, const QString& folder,
                                      const SaneScanner::Progress& progress, QString* error)
{
    const QImage picture = scanner.scan(progress, error);
    // On a null picture, error keeps whatever scanner.scan put in it.
    if (picture.isNull())
        return {};
    const QString path =
        ImportDestination::reserve(folder, kScanBaseName, QStringLiteral("png"), error);
    if (path.isEmpty())
        return {};
    QImageWriter writer(path, "png");
    if (!writer.write(picture)) {
        if (error != nullptr)
            *error = QStringLiteral("The scan cannot be saved: %1.").arg(writer.errorString());
        QFile::remove(path);
        return {};
    }
    return path;
}

// endWork runs first, so Scan is enabled again before the status and didScanToFile go out; an
// empty path means failure.
void ImportScannerView::scanDidEnd(const Scan& result)
{
    endWork();
    if (result.path.isEmpty()) {
        emit statusChanged(tr_key("kStringScanFailed").arg(result.error));
        return;
    }
    emit statusChanged(tr_key("kStringScanSaved").arg(result.path));
    emit didScanToFile(result.path);
}

// Only asks the worker to stop; the busy state is left for the scan's completion to clear.
void ImportScannerView::cancel()
{
    worker_.cancel();
}

// Scan is enabled only while nothing runs and a scanner is set.
void ImportScannerView::validateButtons()
{
    scanButton_->setEnabled(!isBusy() && device_.has_value());
}
