// The about window, laid out y-up in a 360 x 300 window.
#include "export/AboutWindowController.h"

#include "export/AuxiliaryWindowViews.h"
#include "kit/AttributedStringHyperlink.h"
#include "kit/HyperlinkTextField.h"
#include "kit/TLButton.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Localisation.h"
#include "platform/ui/YFlip.h"

#include <QIcon>
#include <QLabel>

namespace {

// The frames are y-up, so the icon sits at the top and the OK button at the bottom. Each is
// centred in the 360-point width: the icon at (360 − 96) / 2 = 132, the button at (360 − 100) / 2
// = 130, and every text frame has 20 on each side of its 320.
const QSize kWindowSize(360, 300);
const geo::Rect kIconFrame{132.0, 190.0, 96.0, 96.0};
const geo::Rect kNameFrame{20.0, 150.0, 320.0, 32.0};
const geo::Rect kVersionFrame{20.0, 126.0, 320.0, 20.0};
const geo::Rect kPreReleaseFrame{20.0, 106.0, 320.0, 18.0};
const geo::Rect kLinkFrame{20.0, 76.0, 320.0, 22.0};
const geo::Rect kOkFrame{130.0, 20.0, 100.0, 28.0};

} // namespace

AboutWindowController::AboutWindowController() = default;

AboutWindowController::~AboutWindowController() = default;

QString AboutWindowController::versionText(const QString& shortVersion,
                                           const QString& bundleVersion)
{
    // Without a short version the result is empty, even when there is a build number. With short A
    // and build B the text reads "Version A (B)", with the first word localised.
    if (shortVersion.isEmpty())
        return {};
    QString text = tr_key("Version") + QLatin1Char(' ') + shortVersion;
    if (!bundleVersion.isEmpty())
        text += QStringLiteral(" (%1)").arg(bundleVersion);
    return text;
}

std::unique_ptr<QWidget> AboutWindowController::makeWindow()
{
    // The window gets its fixed size here, before any child is placed, because the y-up frames are
    // measured from the parent's final height.
    auto window = AuxiliaryWindowViews::makeWindow(QStringLiteral("About Quorvel"), kWindowSize);
    auto* icon = new QLabel(window.get());
    icon->setPixmap(QIcon(QStringLiteral(":/icons/quorvel.svg")).pixmap(QSize(96, 96)));
    geo::setFrame(*icon, kIconFrame);
    QLabel* name = AuxiliaryWindowViews::makeLabel(window.get(), QString(), kNameFrame, 20.0);
    name->setText(Bundle::name());
    versionLabel_ = AuxiliaryWindowViews::makeLabel(window.get(), QString(), kVersionFrame);
    preReleaseLabel_ = AuxiliaryWindowViews::makeLabel(
        window.get(), QStringLiteral("kStringPreRelease"), kPreReleaseFrame, 11.0,
        AuxiliaryWindowViews::kWarningColor);
    linkLabel_ = new HyperlinkTextField(window.get());
    geo::setFrame(*linkLabel_, kLinkFrame);
    // The cast gives the braced list a single element type.
    for (QLabel* label : {name, versionLabel_, preReleaseLabel_, static_cast<QLabel*>(linkLabel_)})
        label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    okButton_ = AuxiliaryWindowViews::makeButton(window.get(), QStringLiteral("OK"), kOkFrame);
    connect(okButton_, &TLButton::clicked, this, [this] { okButtonClick(); });
    return window;
}

void AboutWindowController::windowDidLoad()
{
    // This relies on makeWindow having created these labels. The pre-release label is hidden
    // whatever text it holds.
    preReleaseLabel_->hide();
    versionLabel_->setText(versionText(Bundle::shortVersion(), Bundle::bundleVersion()));
    linkLabel_->setText(
        AttributedStringHyperlink::hyperlinkFromString(kProjectAddress, QUrl(kProjectAddress)));
}

void AboutWindowController::okButtonClick()
{
    close();
}

void AboutWindowController::windowWillClose()
{
    // The flag is true here and false in the acknowledgements window, which the two headers
    // describe as modal and non-modal.
    reportRelease(true);
}
