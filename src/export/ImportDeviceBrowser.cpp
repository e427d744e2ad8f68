// The device list. Cameras are listed before scanners; each library's answer replaces the
// devices of its type only, so a slow scanner search never hides the cameras already found.
#include "export/ImportDeviceBrowser.h"

#include "export/AuxiliaryWindowViews.h"
#include "kit/TLButton.h"
#include "kit/TLSpinner.h"
#include "platform/devices/GPhotoCamera.h"
#include "platform/devices/SaneScanner.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Localisation.h"
#include "platform/foundation/SerialQueue.h"
#include "platform/ui/YFlip.h"

#include <QListWidget>
#include <QPointer>

#include <algorithm>

namespace {

// Frames are y-up in points: the title and spinner at the top, the list below them, Refresh at the
// bottom.
const geo::Rect kTitleFrame{12.0, 366.0, 160.0, 24.0};
const geo::Rect kSpinnerFrame{184.0, 366.0, 24.0, 24.0};
const geo::Rect kListFrame{12.0, 50.0, 196.0, 308.0};
const geo::Rect kRefreshFrame{12.0, 12.0, 100.0, 26.0};

// Converts one library's findings into list entries in the order found, so three cameras become
// three kCamera entries.
template <class Info>
std::vector<ImportDevice> asImportDevices(const std::vector<Info>& found,
                                          ImportDevice (*make)(const Info&))
{
    std::vector<ImportDevice> devices;
    std::transform(found.begin(), found.end(), std::back_inserter(devices), make);
    return devices;
}

} // namespace

// The finders default to the two libraries' device searches, and setFinders can replace them;
// nothing is searched until refresh.
ImportDeviceBrowser::ImportDeviceBrowser(SerialQueue& cameraQueue, SerialQueue& scannerQueue,
                                         QWidget* parent)
    : QWidget(parent), cameraQueue_(cameraQueue), scannerQueue_(scannerQueue),
      cameraFinder_(&GPhotoCamera::autodetect), scannerFinder_(&SaneScanner::devices)
{
    resize(kSize);
    AuxiliaryWindowViews::makeLabel(this, QStringLiteral("Devices"), kTitleFrame, 14.0);
    spinner_ = new TLSpinner(this);
    geo::setFrame(*spinner_, kSpinnerFrame);
    spinner_->hide();
    deviceList_ = new QListWidget(this);
    geo::setFrame(*deviceList_, kListFrame);
    refreshButton_ =
        AuxiliaryWindowViews::makeButton(this, QStringLiteral("Refresh"), kRefreshFrame);
    connect(refreshButton_, &TLButton::clicked, this, [this] { refresh(); });
    // The row is the index into devices_, which showDevices keeps in step; a row outside devices_
    // emits nothing.
    connect(deviceList_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        const int row = deviceList_->row(item);
        if (row >= 0 && row < int(devices_.size()))
            emit deviceSelected(devices_[std::size_t(row)]);
    });
}

ImportDeviceBrowser::~ImportDeviceBrowser() = default;

void ImportDeviceBrowser::setFinders(CameraFinder cameras, ScannerFinder scanners)
{
    cameraFinder_ = std::move(cameras);
    scannerFinder_ = std::move(scanners);
}

void ImportDeviceBrowser::refresh()
{
    // A new generation makes any results of an earlier refresh still on the queues be ignored.
    ++generation_;
    // One search runs on each queue, and the spinner and the button wait for both answers.
    pendingSearches_ = 2;
    spinner_->show();
    refreshButton_->setEnabled(false);
    emit statusChanged(QString());
    search(cameraQueue_, ImportDevice::kCamera, [finder = cameraFinder_](QString* error) {
        return asImportDevices(finder(error), &ImportDevice::fromCamera);
    });
    search(scannerQueue_, ImportDevice::kScanner, [finder = scannerFinder_](QString* error) {
        return asImportDevices(finder(error), &ImportDevice::fromScanner);
    });
}

template <class Finder>
void ImportDeviceBrowser::search(SerialQueue& queue, int type, Finder finder)
{
    // The search runs on the given queue and its result is posted to the main thread; the QPointer
    // drops the result if the browser has been destroyed by then.
    queue.async(
        [finder, type, generation = generation_, self = QPointer<ImportDeviceBrowser>(this)] {
            Found found;
            // The finder fills both the device list and the error text in one call, off the main
            // thread.
            found.devices = finder(&found.error);
            Dispatch::main().async([self, type, generation, found] {
                if (self && generation == self->generation_)
                    self->searchDidEnd(type, found);
            });
        });
}

void ImportDeviceBrowser::searchDidEnd(int type, const Found& found)
{
    // Only the devices of this type are replaced: an answer of two cameras removes the old cameras
    // and keeps the scanners already listed.
    std::erase_if(devices_, [type](const ImportDevice& device) { return device.type == type; });
    // Cameras go to the front and scanners to the end, so cameras come first whichever answer
    // arrives first.
    devices_.insert(type == ImportDevice::kCamera ? devices_.begin() : devices_.end(),
                    found.devices.begin(), found.devices.end());
    showDevices();
    // Each failing library sets the status line; when both fail, the later message replaces the
    // earlier one.
    if (!found.error.isEmpty())
        emit statusChanged(tr_key(type == ImportDevice::kCamera ? "kStringCamerasCannotBeListed"
                                                                : "kStringScannersCannotBeListed")
                               .arg(found.error));
    // Only the second answer of the current refresh ends the wait and enables Refresh again.
    if (--pendingSearches_ == 0) {
        spinner_->hide();
        refreshButton_->setEnabled(true);
    }
}

void ImportDeviceBrowser::showDevices()
{
    // The list is rebuilt from devices_ each time, so each row number equals its index in
    // devices_.
    deviceList_->clear();
    for (const ImportDevice& device : devices_)
        new QListWidgetItem(device.displayName(), deviceList_);
}
