// HyperlinkTextField: a rich-text QLabel that opens links itself (through Workspace, the program's
// one road to the desktop's URL handler) instead of letting the label open them.
#include "kit/HyperlinkTextField.h"

#include "platform/foundation/Workspace.h"

#include <QUrl>

HyperlinkTextField::HyperlinkTextField(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::RichText);
    setTextInteractionFlags(Qt::TextBrowserInteraction);
    setOpenExternalLinks(false);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QLabel::linkActivated, this, [this](const QString& link) {
        const QUrl url(link);
        emit linkOpened(url, Workspace::openURL(url));
    });
}
