// TLPluginsInstallRow: name, status, spinner and button side by side.
#include "export/TLPluginsInstallRow.h"

#include "kit/SkinFont.h"
#include "kit/TLAttributedTextField.h"
#include "kit/TLButton.h"
#include "kit/TLSpinner.h"

#include <QHBoxLayout>

namespace {

// Sizes in points.
constexpr int kNameWidth = 150;
constexpr int kStatusWidth = 250;
constexpr int kButtonWidth = 110;
constexpr int kButtonHeight = 28;
constexpr int kSpinnerSize = 24;
constexpr int kTextHeight = 22;
constexpr double kNamePointSize = 14.0;

// Both text fields share this fixed height and have no shadow; only their widths differ.
TLAttributedTextField* makeField(QWidget* parent, int width)
{
    auto* field = new TLAttributedTextField(parent);
    field->setFixedSize(width, kTextHeight);
    field->setNoNeedShadow(true);
    return field;
}

} // namespace

QColor TLPluginsInstallRow::installedColor()
{
    return QColor::fromRgbF(0.0f, 0.7f, 0.0f, 1.0f);
}

QColor TLPluginsInstallRow::notInstalledColor()
{
    return QColor::fromRgbF(0.97f, 0.87f, 0.66f, 1.0f);
}

TLPluginsInstallRow::TLPluginsInstallRow(const QString& displayName, QWidget* parent)
    : QWidget(parent)
{
    name_ = makeField(this, kNameWidth);
    name_->setFont(SkinFont::font(kNamePointSize, QFont::DemiBold));
    name_->setLabelTextColor(TLButton::fontColor());
    name_->setRawStringValue(displayName);
    name_->awakeFromNib();
    status_ = makeField(this, kStatusWidth);
    status_->awakeFromNib();
    spinner_ = new TLSpinner(this);
    spinner_->setFixedSize(kSpinnerSize, kSpinnerSize);
    QSizePolicy keepsItsPlace = spinner_->sizePolicy();
    keepsItsPlace.setRetainSizeWhenHidden(true); // the row does not shift when it shows
    spinner_->setSizePolicy(keepsItsPlace);
    spinner_->hide();
    button_ = new TLButton(this);
    button_->setThreePartImageName(QStringLiteral("button"));
    button_->setFixedSize(kButtonWidth, kButtonHeight);
    button_->initialize(); // now, so that the enabling below is not undone by the queued set-up
    // A click on a disabled button is dropped here, so installClicked is emitted only while the
    // host is present and the row is idle.
    connect(button_, &TLButton::clicked, this, [this] {
        if (button_->isEnabled())
            emit installClicked();
    });

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(name_);
    layout->addWidget(status_);
    layout->addStretch();
    layout->addWidget(spinner_);
    layout->addWidget(button_);
    // Starts from a default-constructed status, so the text, colour, button title and button state
    // are all set before the first real status arrives.
    showStatus({});
}

void TLPluginsInstallRow::showStatus(const PluginHostStatus& status)
{
    // Kept so that updateButton, which setBusy also calls, can judge hostInstalled without being
    // given a new status.
    shown_ = status;
    const bool installed = status.pluginInstalled;
    // An absent host wins over the plug-in flag for the text, but the colour and the button title
    // still follow pluginInstalled.
    const QString text = !status.hostInstalled
                             ? QStringLiteral("You must install this software first.")
                         : installed ? QStringLiteral("Installed")
                                     : QStringLiteral("Not Installed");
    status_->setLabelTextColor(installed ? installedColor() : notInstalledColor());
    status_->setStringValue(text);
    button_->setTitle(installed ? QStringLiteral("Uninstall") : QStringLiteral("Install"));
    updateButton();
}

void TLPluginsInstallRow::setBusy(bool busy)
{
    // Busy only shows or hides the spinner, whose place in the layout is kept; the button is
    // disabled for as long as the row is busy.
    busy_ = busy;
    spinner_->setVisible(busy);
    updateButton();
}

QString TLPluginsInstallRow::displayName() const
{
    return name_->stringValue();
}

QString TLPluginsInstallRow::statusText() const
{
    return status_->stringValue();
}

QColor TLPluginsInstallRow::statusColor() const
{
    return status_->textColor();
}

void TLPluginsInstallRow::updateButton()
{
    // Enabled only when the host is present and no operation is running. The same state is passed
    // to both of the button's setters.
    const bool enabled = shown_.hostInstalled && !busy_;
    button_->setEnabled(enabled);
    button_->superSetEnabled(enabled);
}
