// AuxiliaryWindowHub: a released controller is deleted on a later turn of the event loop, since
// its report may come while its window's modal loop is still unwinding.
#include "app/AuxiliaryWindowHub.h"

#include "export/AboutWindowController.h"
#include "export/QKImportWindowController.h"
#include "kit/WindowController.h"
#include "platform/ui/ModalWindowLoop.h"

AuxiliaryWindowHub::AuxiliaryWindowHub(std::function<void(const QUrl&)> opener)
    : opener_(std::move(opener))
{
}

// A window still running modally ends its loop as it goes with its controller.
AuxiliaryWindowHub::~AuxiliaryWindowHub() = default;

void AuxiliaryWindowHub::runModal(WindowController& controller)
{
    QWidget* window = controller.window();
    if (window->isVisible() && window->isModal()) {
        window->raise();
        window->activateWindow();
        return;
    }
    ModalWindowLoop::runModalForWindow(window);
}

void AuxiliaryWindowHub::closeModalWindows()
{
    if (QKImportWindowController* import = existing<QKImportWindowController>())
        tlWindowControllerWantsRelease(import, true);
    if (AboutWindowController* about = existing<AboutWindowController>())
        tlWindowControllerWantsRelease(about, true);
}

void AuxiliaryWindowHub::tlWindowControllerWantsRelease(QObject* controller,
                                                        bool fromModalRepresentation)
{
    for (auto kept = controllers_.begin(); kept != controllers_.end(); ++kept) {
        if (controller == nullptr || kept->second.get() != controller)
            continue;
        auto* windowController = qobject_cast<WindowController*>(controller);
        if (fromModalRepresentation && windowController)
            ModalWindowLoop::stopModalForWindow(windowController->loadedWindow());
        if (windowController)
            windowController->orderOut();
        kept->second.release()->deleteLater();
        controllers_.erase(kept);
        return;
    }
}

void AuxiliaryWindowHub::openImageWithUrl(const QUrl& url, QObject* controller)
{
    if (controller != nullptr && controller == existing<QKImportWindowController>() && opener_)
        opener_(url);
}
