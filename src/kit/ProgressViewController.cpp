// The progress pane. The layouts are built in code from y-up frames; the fact field is moved down
// inside its laid-out frame so that a short fact stands vertically centred in that space.
#include "kit/ProgressViewController.h"

#include "kit/QKProgressBar.h"
#include "kit/SkinFont.h"
#include "kit/TLAttributedTextField.h"
#include "kit/TLButton.h"
#include "platform/foundation/Localisation.h"
#include "platform/ui/YFlip.h"

#include <QDateTime>
#include <QWidget>

#include <cmath>

namespace {

// Pane sizes: with the fact, and without it.
constexpr int kPaneWidth = 420;
// Shown facts need the taller pane. The plain and hidden-facts layouts both use 120.
constexpr int kFactsPaneHeight = 214;
constexpr int kPlainPaneHeight = 120;
// Frames within the pane (y-up), measured from the bottom of the plain layout; the facts layout
// adds the fact heading and text below them.
const geo::Rect kTitleFrame(20, 78, 380, 22);
const geo::Rect kBarFrame(20, 52, 380, 12);
const geo::Rect kPercentFrame(20, 16, 200, 20);
const geo::Rect kCancelFrame(310, 14, 90, 26);
// The fact frames are not raised by the lift; they fill the band the facts layout adds under the
// plain part.
const geo::Rect kFactTitleFrame(20, 70, 380, 18);
const geo::Rect kFactFrame(20, 10, 380, 56);
// Height the facts layout adds under the plain part.
constexpr double kFactsHeight = kFactsPaneHeight - kPlainPaneHeight;

double systemAbsoluteTime()
{
    // Wall-clock seconds with millisecond resolution. Only differences from this clock are
    // compared with kFactInterval.
    return QDateTime::currentMSecsSinceEpoch() / 1000.0;
}

void place(QWidget& view, const geo::Rect& frame)
{
    // Converts a y-up frame into the parent's Qt coordinates. The view must already have a parent
    // whose size is final, which is why loadView resizes the pane before placing anything.
    view.setGeometry(geo::YFlip::inside(*view.parentWidget()).toQt(frame).toRect());
}

geo::Rect raisedBy(const geo::Rect& frame, double dy)
{
    // In y-up frames a positive dy moves the frame up.
    return frame.offsetBy(0, dy);
}

TLAttributedTextField* makeLabel(QWidget* parent, const geo::Rect& frame, double pointSize,
                                 Qt::Alignment alignment, QFont::Weight weight = QFont::Normal)
{
    auto* label = new TLAttributedTextField(parent);
    label->setFont(SkinFont::font(pointSize, weight));
    label->setAlignment(alignment);
    place(*label, frame);
    return label;
}

} // namespace

ProgressViewController::ProgressViewController(bool amazingFacts, QObject* parent)
    : QObject(parent), clock_(systemAbsoluteTime)
{
    // For example, facts wanted with language "de" selects the hidden-facts layout.
    if (!amazingFacts)
        nibName_ = QStringLiteral("ProgressView");
    else if (Localisation::current().languageCode() == QLatin1String("en"))
        nibName_ = QStringLiteral("ProgressViewFacts");
    else
        nibName_ = QStringLiteral("ProgressViewHidedFacts");
}

ProgressViewController::~ProgressViewController()
{
    // view_ is a QPointer, so if the dialog already deleted the pane, this deletes null and does
    // nothing.
    delete view_.data();
}

QWidget* ProgressViewController::view()
{
    // loadView must run before awakeFromNib, since the latter fills the widgets the former
    // creates.
    if (!view_) {
        loadView();
        awakeFromNib();
    }
    return view_.data();
}

void ProgressViewController::loadView()
{
    // Both fact layouts create the fact widgets, but only "ProgressViewFacts" shows them;
    // factsShown alone decides the pane height and the lift.
    const bool withFacts = nibName_ != QLatin1String("ProgressView");
    const bool factsShown = nibName_ == QLatin1String("ProgressViewFacts");
    view_ = new QWidget();
    view_->setObjectName(nibName_);
    view_->resize(kPaneWidth, factsShown ? kFactsPaneHeight : kPlainPaneHeight);
    // With facts shown the lift is 214 − 120 = 94, so the title frame's y goes from 78 to 172.
    const double lift = factsShown ? kFactsHeight : 0.0;
    titleTextField_ =
        makeLabel(view_.data(), raisedBy(kTitleFrame, lift), 14, Qt::AlignHCenter, QFont::DemiBold);
    progressIndicator_ = new QKProgressBar(view_.data());
    place(*progressIndicator_, raisedBy(kBarFrame, lift));
    progressTextField_ = makeLabel(view_.data(), raisedBy(kPercentFrame, lift), 12, Qt::AlignLeft);
    cancelButton_ = new TLButton(view_.data());
    place(*cancelButton_, raisedBy(kCancelFrame, lift));
    cancelButton_->setTitle(QStringLiteral("Cancel"));
    connect(cancelButton_, &TLButton::clicked, this, [this] { cancelButtonClick(cancelButton_); });
    if (!withFacts)
        return;
    factTitle_ = makeLabel(view_.data(), kFactTitleFrame, 12, Qt::AlignHCenter, QFont::DemiBold);
    factTitle_->setDrawHorizontalLine(true);
    amazingFacts_ = makeLabel(view_.data(), kFactFrame, 12, Qt::AlignHCenter);
    factTitle_->setVisible(factsShown);
    amazingFacts_->setVisible(factsShown);
}

void ProgressViewController::awakeFromNib()
{
    titleTextField_->setStringValue(title_);
    titleTextField_->awakeFromNib();
    progressTextField_->awakeFromNib();
    cancelButton_->initialize();
    if (factTitle_) {
        factTitle_->setStringValue(tr_key("AmazingFact"));
        factTitle_->awakeFromNib();
        amazingFacts_->awakeFromNib();
        // The laid-out fact frame is saved as the baseline. Each fact is offset from it rather
        // than from the field's current frame, so drops do not add up.
        amazingFactsFrame_ = geo::frameOf(*amazingFacts_);
    }
    // showMessageInterval_ starts at 0 and the system clock reads seconds since the epoch, so this
    // first update shows a fact at once.
    updateProgress(0.0);
}

QString ProgressViewController::percentText(double percent)
{
    // Non-finite values show 0. The clamp keeps the int conversion in range, and trunc rounds
    // toward zero, so 42.9 gives 42 and -0.5 gives 0.
    const int whole =
        std::isfinite(percent) ? static_cast<int>(std::trunc(std::clamp(percent, -1e9, 1e9))) : 0;
    return QString::asprintf("%i %%", whole);
}

void ProgressViewController::updateProgress(double percent)
{
    // Progress reported before the view is built is dropped.
    if (!view_)
        return;
    progressIndicator_->setDoubleValue(percent);
    progressTextField_->setStringValue(percentText(percent));
    const double now = clock_();
    // The test is strictly greater: a call exactly 12 seconds after the last change keeps the
    // current fact.
    if (now - showMessageInterval_ > kFactInterval) {
        showMessageInterval_ = now;
        showNextFact();
    }
}

void ProgressViewController::showNextFact()
{
    // The plain layout has no fact field, so it returns here, though the store is still created
    // and asked.
    const MyMessage* fact = factsDB().get_random_message();
    if (!fact || !amazingFacts_)
        return;
    amazingFacts_->setStringValue(fact->m_msg());
    // The whole text's height: a fact taller than the field leaves the field where it is.
    const double textHeight =
        amazingFacts_->attributedStringValue().heightForWidth(amazingFactsFrame_.size.width);
    if (amazingFactsFrame_.size.height <= textHeight)
        return;
    // Example: field height 56, text height 20 gives a drop of 18. The negative offset moves the
    // frame down in y-up terms, centring the text.
    const double drop = geo::roundedSingle((amazingFactsFrame_.size.height - textHeight) / 2.0);
    geo::setFrame(*amazingFacts_, amazingFactsFrame_.offsetBy(0, -drop));
}

void ProgressViewController::setTitle(const QString& title)
{
    title_ = title;
    // The title is stored so that a view built later receives it in awakeFromNib.
    if (titleTextField_)
        titleTextField_->setStringValue(title);
}

void ProgressViewController::cancelButtonClick(TLButton* sender)
{
    // The button is disabled before the delegate is told; isCanceled is true here and false in
    // processFinish.
    if (sender)
        sender->setEnabled(false);
    if (auto* delegate = delegate_.get())
        delegate->modalViewControllerDidFinish(this, true);
}

void ProgressViewController::processFinish()
{
    if (cancelButton_)
        cancelButton_->setEnabled(false);
    if (auto* delegate = delegate_.get())
        delegate->modalViewControllerDidFinish(this, false);
}

MessagesDB& ProgressViewController::factsDB()
{
    // The bundled store is made lazily, unless setFactsDB supplied one before the first use.
    if (!factsDB_)
        factsDB_ = std::make_unique<MessagesDB>();
    return *factsDB_;
}
