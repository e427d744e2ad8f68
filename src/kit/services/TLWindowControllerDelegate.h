#pragma once
// What the auxiliary windows and the sharing pane tell their owner, the main window controller.
// Every member is optional: the defaults do nothing, so a delegate overrides what it takes.
#include "kit/DelegatePointer.h"

#include <QUrl>
#include <QVariantMap>

class QKDialog;
class QObject;

class TLWindowControllerDelegate : public KitDelegate {
public:
    // The current photo's image properties (asked by the sharing pane and its panels).
    virtual QVariantMap sharedImageProperties() { return {}; }
    // The controller's window has closed: release the controller, and with fromModalRepresentation
    // stop the modal loop its window ran in as well. Reported after the event that closed the
    // window has been handled, so the controller may be destroyed at once.
    virtual void tlWindowControllerWantsRelease(QObject* /*controller*/,
                                                bool /*fromModalRepresentation*/)
    {
    }
    // Open this image file (the import window's downloads and scans).
    virtual void openImageWithUrl(const QUrl& /*url*/, QObject* /*controller*/) {}
    // The close button of a sharing dialog was pressed.
    virtual void destructiveButtonClickInDialog(QKDialog* /*dialog*/) {}
};
