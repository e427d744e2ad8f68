/*
 * Prefers the main window's content view; otherwise member's top-level window, or null when member
 * is null too.
 */
#include "sharing/SharingHostView.h"

#include "kit/services/DocumentControllerServices.h"
#include "kit/services/MainWindowServices.h"

#include <QWidget>

QWidget* sharingHostView(const QWidget* member)
{
    if (MainWindowServices* mainWindow = DocumentControllerServices::currentMainWindow()) {
        if (QWidget* content = mainWindow->contentView())
            return content;
    }
    return member ? member->window() : nullptr;
}
