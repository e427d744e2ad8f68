#pragma once
// What the auxiliary windows (help movies, online videos, preferences, import, ...) and the
// sharing pane ask of their owner, the main window controller. Every member is optional.
// A window controller is passed as the QObject it is.
#include "kit/DelegatePointer.h"

#include <QUrl>
#include <QVariantMap>

class QObject;

class TLWindowControllerDelegate : public KitDelegate {
public:
    // The image properties of the current photo (empty without one).
    virtual QVariantMap sharedImageProperties() { return {}; }
    // The controller's window has closed; the owner releases the controller, and stops its modal
    // session when modal is true.
    virtual void tlWindowControllerWantsRelease(QObject* /*controller*/, bool /*modal*/) {}
    // The controller has a photo for the window to open.
    virtual void openImageWithUrl(const QUrl& /*url*/, QObject* /*controller*/) {}
};
