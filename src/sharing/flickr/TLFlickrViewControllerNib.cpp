// The Flickr panel's view: a status line with the spinner over it at the top, then the title,
// description, tags and visibility rows, each with its label. The view is built 198 points high
// and the pane cuts its lowest 50 off, so everything lies in its top 148 points; placed at
// (97, 102), it shows between the service buttons and the size choice.
#include "sharing/flickr/TLFlickrViewController.h"

#include "kit/SkinControls.h"
#include "platform/foundation/Localisation.h"
#include "platform/ui/YFlip.h"

namespace {

const QSize kViewSize(435, 198);
constexpr geo::Point kViewFrameOrigin{97.0, 102.0};
// y-up inside the view at its own height.
const geo::Rect kStatusFrame{0.0, 174.0, 435.0, 20.0};
// The 28-point square with its 4-point margins holds the spinner: 204 + 4 = 208 and 170 + 4 = 174.
// Its centre is at x 218, about half of 435.
const geo::Rect kSpinnerBackgroundFrame{204.0, 170.0, 28.0, 28.0};
// The spinner lies on the status row (y 174, 20 high), which is hidden while the spinner turns.
const geo::Rect kSpinnerFrame{208.0, 174.0, 20.0, 20.0};
// Rows step down from y 144 by 30 each: Title 144, Description 114, Tags 84 and Visibility 54.
// With a height of 24, the lowest row spans 54 to 78, above the 50 points the pane cuts off.
constexpr double kFirstRowY = 144.0;
constexpr double kRowPitch = 30.0;
constexpr double kRowHeight = 24.0;
// Each label is 95 points wide and each field starts at 100, leaving a 5-point gap; 100 + 335 =
// 435 reaches the view's right edge.
constexpr double kLabelWidth = 95.0;
constexpr double kFieldX = 100.0;
constexpr double kFieldWidth = 335.0;
// The text fields' style: long text.
constexpr int kFieldStyle = 3;
// Black at an alpha of 96 out of 255.
const QColor kSpinnerBackgroundColor(0, 0, 0, 96);

geo::Rect labelFrame(int row)
{
    return {0.0, kFirstRowY - row * kRowPitch, kLabelWidth, kRowHeight};
}

geo::Rect fieldFrame(int row)
{
    return {kFieldX, kFirstRowY - row * kRowPitch, kFieldWidth, kRowHeight};
}

} // namespace

geo::Point TLFlickrViewController::viewFrameOrigin() const
{
    return kViewFrameOrigin;
}

void TLFlickrViewController::loadView()
{
    // The view is made without a parent; the panel's destructor deletes it.
    view_ = new QKView;
    view_->setObjectName(QStringLiteral("TLFlickrViewController"));
    view_->setBackgroundColor(Qt::transparent);
    view_->resize(kViewSize);
    makeStatusRow();
    makeFields();
    // This call runs last because it sets the title of visibilityComboBox_, which makeFields
    // creates.
    updateVisibilityControls();
}

void TLFlickrViewController::makeStatusRow()
{
    infoString_ = SkinControls::makeLabel(view_, QString(), kStatusFrame);
    infoString_->setObjectName(QStringLiteral("infoString"));
    infoString_->setAlignment(Qt::AlignCenter);
    spinnerBackground_ = new QKView(view_);
    spinnerBackground_->setBackgroundColor(kSpinnerBackgroundColor);
    geo::setFrame(*spinnerBackground_, kSpinnerBackgroundFrame);
    spinnerBackground_->hide();
    progressIndicator_ = new IndeterminateProgressControl(view_);
    progressIndicator_->setObjectName(QStringLiteral("progressIndicator"));
    // A stopped spinner is not drawn, so only the status line shows between steps.
    progressIndicator_->cell().setDisplayedWhenStopped(false);
    progressIndicator_->cell().setSpinning(false);
    geo::setFrame(*progressIndicator_, kSpinnerFrame);
    // animationDelay is in seconds and the int cast truncates milliseconds; for example, 0.0416 s
    // gives 41 ms. The timer starts only in startSpinner.
    theTimer_.setInterval(int(progressIndicator_->cell().animationDelay() * 1000.0));
    connect(&theTimer_, &QTimer::timeout, this, [this] { spinnerAnimation(); });
}

void TLFlickrViewController::makeFields()
{
    const QStringList labels{QStringLiteral("Title"), QStringLiteral("Description"),
                             QStringLiteral("Tags"), QStringLiteral("Visibility")};
    // Label rows 0 to 3 line up with the fieldFrame rows used below.
    for (int row = 0; row < labels.size(); ++row)
        SkinControls::makeLabel(view_, labels.at(row), labelFrame(row));
    titleTextField_ =
        SkinControls::makeTextField(view_, kFieldStyle, tr_key("kStringFlickrImageUploadText"),
                                    fieldFrame(0), QStringLiteral("titleTextField"));
    descriptionTextField_ = SkinControls::makeTextField(
        view_, kFieldStyle, QString(), fieldFrame(1), QStringLiteral("descriptionTextField"));
    tagsTextField_ = SkinControls::makeTextField(view_, kFieldStyle, QString(), fieldFrame(2),
                                                 QStringLiteral("tagsTextField"));
    visibilityComboBox_ = SkinControls::makeButton(view_, QString(), fieldFrame(3));
    visibilityComboBox_->setObjectName(QStringLiteral("visibilityComboBox"));
    visibilityComboBox_->setDropDown(true);
    // The list is attached to the button it opens from; the click below toggles it.
    visibilityList_.setButton(visibilityComboBox_);
    connect(visibilityComboBox_, &TLButton::clicked, this, [this] { visibilityComboBoxClick(); });
}

// The spinner ------------------------------------------------------------------------------------

bool TLFlickrViewController::isSpinning() const
{
    return progressIndicator_ && progressIndicator_->cell().isSpinning();
}

void TLFlickrViewController::startSpinner()
{
    if (progressIndicator_) {
        progressIndicator_->cell().setSpinning(true);
        progressIndicator_->update();
    }
    if (spinnerBackground_)
        spinnerBackground_->show();
    if (infoString_)
        infoString_->hide();
    // It only needs to turn while it shows.
    theTimer_.start();
}

void TLFlickrViewController::stopSpinner()
{
    theTimer_.stop();
    if (progressIndicator_) {
        progressIndicator_->cell().setSpinning(false);
        progressIndicator_->update();
    }
    if (spinnerBackground_)
        spinnerBackground_->hide();
    if (infoString_)
        infoString_->show();
}

void TLFlickrViewController::spinnerAnimation()
{
    if (progressIndicator_)
        progressIndicator_->advance();
}

void TLFlickrViewController::showStatus(const QString& text)
{
    if (infoString_)
        infoString_->setText(text);
    // Showing a status always means a step has ended, so the spinner stops and the line becomes
    // visible.
    stopSpinner();
}
