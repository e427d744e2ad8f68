#pragma once
// The sharing pane in its in-window dialog, as the main window shows it for a share action: a
// style-0 dialog (with its close button) of the sharing type's size over the host view, showing
// the message "VanteloSharing", with the pane moved by SharingWindowController::kOffsetInDialog
// inside it. The pane's delegate and the dialog's delegate are the main window; the window
// destroys this object when the dialog's close button (or the pane's log-out, or the Mail
// panel) asks it to close.
//
// Destroying it takes the pane's view away at once, deletes the pane on a later turn (the close
// may come from inside one of the pane's own buttons) and fades the dialog out.
#include "platform/image/Picture.h"
#include "sharing/SharingPanelRegistry.h"

#include <QString>

#include <memory>

class QKDialog;
class QKDialogDelegate;
class QWidget;
class SharingWindowController;
class TLWindowControllerDelegate;

class SharingDialog {
public:
    static inline const QString kMessage = QStringLiteral("VanteloSharing");

    SharingDialog(int sharingType, const Picture& picture, TLWindowControllerDelegate* paneDelegate,
                  QKDialogDelegate* dialogDelegate, QWidget* host,
                  SharingPanelRegistry& registry = SharingPanelRegistry::shared());
    ~SharingDialog();
    SharingDialog(const SharingDialog&) = delete;
    SharingDialog& operator=(const SharingDialog&) = delete;

    SharingWindowController& pane() const { return *pane_; }
    QKDialog& dialog() const { return *dialog_; }

private:
    std::unique_ptr<SharingWindowController> pane_;
    std::unique_ptr<QKDialog> dialog_;
};
