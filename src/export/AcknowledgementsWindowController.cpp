// The acknowledgements window: a read-only text browser over the bundled page. Its links go to
// the desktop's handler through Workspace, never inside the browser.
#include "export/AcknowledgementsWindowController.h"

#include "export/AuxiliaryWindowViews.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Workspace.h"

#include <QTextBrowser>

namespace {

const QSize kWindowSize(600, 520);
constexpr int kMargin = 12;

} // namespace

AcknowledgementsWindowController::AcknowledgementsWindowController() = default;

AcknowledgementsWindowController::~AcknowledgementsWindowController() = default;

std::unique_ptr<QWidget> AcknowledgementsWindowController::makeWindow()
{
    auto window = AuxiliaryWindowViews::makeWindow(QStringLiteral("Acknowledgements"), kWindowSize);
    textView_ = new QTextBrowser(window.get());
    textView_->setGeometry(window->rect().adjusted(kMargin, kMargin, -kMargin, -kMargin));
    textView_->setOpenLinks(false);
    textView_->setHtml(QString::fromUtf8(
        Bundle::dataForResource(QStringLiteral("Acknowledgements"), QStringLiteral("html"))));
    connect(textView_, &QTextBrowser::anchorClicked, this,
            [](const QUrl& url) { Workspace::openURL(url); });
    return window;
}

void AcknowledgementsWindowController::windowWillClose()
{
    reportRelease(false);
}
