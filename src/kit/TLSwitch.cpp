// The segmented switch: the slider's pointer handling with its own layout and knob placement.
// Segment markers sit at the knob's centre for each segment, so markers, titles and resting places
// line up whatever the switch's width.
#include "kit/TLSwitch.h"

#include "kit/ServiceUtils.h"
#include "kit/SkinFont.h"
#include "platform/ui/YFlip.h"

#include <QMouseEvent>

#include <cmath>

namespace {

// Grey of the titles at rest, and their height, in points.
constexpr float kTitleGrey = 0.74f;
// Titles are 16 points high; their width comes from the segment width in addSegment.
constexpr double kTitleHeight = 16.0;
// Extra width of each title beyond its segment, and its drop below the marker (normal and Retina).
constexpr double kTitleExtraWidth = 5.0;
constexpr double kTitleDrop = 9.0;
constexpr double kRetinaTitleDrop = 14.0;
// Title font sizes, normal and Retina.
constexpr double kTitlePointSize = 8.0;
constexpr double kRetinaTitlePointSize = 9.0;

QColor restingTitleColor()
{
    return QColor::fromRgbF(kTitleGrey, kTitleGrey, kTitleGrey, 1.0f);
}

void setLabelColor(QLabel& label, const QColor& color)
{
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, color);
    label.setPalette(palette);
}

} // namespace

TLSwitch::TLSwitch(QWidget* parent) : TLSlider(parent)
{
}

std::uint64_t TLSwitch::snappedSegment(double value)
{
    // std::round sends halves away from zero, so ties are handled apart below.
    const double nearest = std::round(value);
    // Exactly halfway: the even neighbour.
    if (std::abs(value - std::trunc(value)) == 0.5)
        return static_cast<std::uint64_t>(std::max(0.0, 2.0 * std::round(value / 2.0)));
    return static_cast<std::uint64_t>(std::max(0.0, nearest));
}

int TLSwitch::segmentCount() const
{
    // An unset count counts as 3 and anything below 2 as 2: a count of 1 gives 2 segments.
    return std::max(kMinimumSegments, segmentsCountNumber_.value_or(3));
}

void TLSwitch::validateSlider()
{
    const double W = width();
    const double H = height();
    // Each rebuild clears the selection and default, replaces any titles set before with the three
    // fixed ones, and deletes the previous labels and markers.
    selectedSegment_ = kNoSegment;
    defaultValue_ = kNoDefaultValue;
    segmentsTitles_ = {QStringLiteral("Normal"), QStringLiteral("High"), QStringLiteral("Highest")};
    qDeleteAll(segmentsTitlesLabels_);
    segmentsTitlesLabels_.clear();
    qDeleteAll(markers_);
    markers_.clear();
    if (!segmentsCountNumber_)
        segmentsCountNumber_ = 3;
    const int N = segmentCount();
    // With the range 0 to N - 1 the slider's value is the segment index itself.
    scale_.maxValueRange = 100;
    scale_.minValue = 0.0;
    scale_.maxValue = N - 1;

    // Deleting the previous bar also deletes the cap views parented to it; a null pointer makes
    // this a no-op on the first build.
    delete sliderBar_.data();
    sliderBar_ = new QWidget(this);
    sliderBar_->setGeometry(0, 0, static_cast<int>(W), static_cast<int>(H));
    const SkinImage left = SkinImage::named(QStringLiteral("switch_left"));
    const SkinImage right = SkinImage::named(QStringLiteral("switch_right"));
    const SkinImage centre = SkinImage::named(QStringLiteral("switch_center"));
    const geo::YFlip flip(H);
    // Each cap is placed with y = H - height in the y-up frame, so its top meets the view's top;
    // the flip then gives Qt coordinates.
    const auto place = [&](const SkinImage& image, double x, double width) {
        auto* view = new SkinImageView(image, sliderBar_);
        const double height = image.size().height();
        view->setGeometry(
            flip.toQt(geo::Rect(x, std::round(static_cast<float>(H - height)), width, height))
                .toRect());
    };
    // The side caps keep their natural widths and the centre image stretches across the space
    // between them.
    place(left, 0.0, left.size().width());
    place(right, W - right.size().width(), right.size().width());
    place(centre, left.size().width(), W - left.size().width() - right.size().width());
    sliderBar_->show();

    delete knob_.data();
    const SkinImage thumb = SkinImage::named(QStringLiteral("switch_tumb"));
    knob_ = new SkinImageView(thumb, this);
    knob_->setGeometry(
        flip.toQt(geo::Rect(0, std::round(static_cast<float>(H - thumb.size().height())),
                            thumb.size().width(), thumb.size().height()))
            .toRect());
    knob_->show();
    // The knob is built before the segments because addSegment reads knob_->width().
    validateKnobPositionAnimated(true);
    // The inherited marker is removed and not rebuilt; the per-segment markers stand in its place.
    delete sliderMarker_.data();

    const QFont font =
        SkinFont::font(ServiceUtils::isRetina() ? kRetinaTitlePointSize : kTitlePointSize);
    for (int i = 0; i < N; ++i)
        addSegment(i, W, N, font);
    // Markers and titles were created after the knob, so raising it keeps it on top of them.
    knob_->raise();
    // The current value is snapped, so a value left between segments resumes on a whole one.
    setSelectedSegment(snappedSegment(doubleValue_));
}

void TLSwitch::addSegment(int index, double W, double N, const QFont& font)
{
    const double H = height();
    const geo::YFlip flip(H);
    const SkinImage marker = SkinImage::named(QStringLiteral("switch_marker"));
    const double knobWidth = knob_->width();
    // The marker's centre sits on the knob's centre for that segment: with W = 200, a knob 20 wide
    // and N = 3, segment 1 gives knobX = round(180 x 0.5) = 90, and a marker 6 wide gets x =
    // round(90 + 10 - 3) = 97.
    const double knobX = scale_.knobX(index, 0.0, W, knobWidth);
    const double x =
        std::round(static_cast<float>(knobX + knobWidth / 2.0 - marker.size().width() / 2.0));
    const double y = SkinImage::named(QStringLiteral("switch_left")).size().height() + 1.0;
    auto* markerView = new SkinImageView(marker, this);
    markerView->setGeometry(
        flip.toQt(geo::Rect(x, y, marker.size().width(), marker.size().height())).toRect());
    markerView->show();
    markers_ << markerView;
    // Segments beyond the title list get a marker but no title.
    if (index >= segmentsTitles_.size())
        return;
    const double segmentWidth = W / N;
    auto* label = new QLabel(segmentsTitles_[index], this);
    label->setFont(font);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setAttribute(Qt::WA_TranslucentBackground);
    setLabelColor(*label, restingTitleColor());
    const double drop = ServiceUtils::isRetina() ? kRetinaTitleDrop : kTitleDrop;
    // With W = 200 and N = 3 the segment is 66.67 wide, so the title is floor(71.67) = 71 wide and
    // starts at 97 - floor(35.83) = 62 for the marker at x = 97.
    const double titleWidth = std::floor(static_cast<float>(segmentWidth + kTitleExtraWidth));
    const double titleX =
        x - std::floor(static_cast<float>((segmentWidth + kTitleExtraWidth) / 2.0));
    label->setGeometry(flip.toQt(geo::Rect(titleX, y - drop, titleWidth, kTitleHeight)).toRect());
    label->show();
    segmentsTitlesLabels_ << label;
}

void TLSwitch::setSelectedSegment(std::uint64_t segment)
{
    // The value moves first; the segment and colours are then set even when the slider's value
    // handling changes it.
    setDoubleValue(static_cast<double>(segment));
    selectedSegment_ = segment;
    for (QLabel* label : segmentsTitlesLabels_)
        setLabelColor(*label, restingTitleColor());
    // kNoSegment or an index with no title leaves every title grey.
    if (segment < static_cast<std::uint64_t>(segmentsTitlesLabels_.size()))
        setLabelColor(*segmentsTitlesLabels_[static_cast<int>(segment)], Qt::white);
}

void TLSwitch::validateKnobPositionAnimated(bool animated)
{
    if (!knob_)
        return;
    // Only x follows the value; y is read back from the knob's current geometry in the y-up frame
    // so the knob keeps its height.
    const double x = scale_.knobX(doubleValue_, 0.0, width(), knob_->width());
    const double y = geo::YFlip(height()).fromQt(QRectF(knob_->geometry())).origin.y;
    moveKnob(x, y, animated, kSnapSeconds);
}

void TLSwitch::mouseReleaseEvent(QMouseEvent* event)
{
    // Snapping comes before the slider's release handler, so that handler and the action see a
    // whole segment.
    setSelectedSegment(snappedSegment(doubleValue_));
    // The slider's release sends the action when the knob or the track was pressed; otherwise the
    // switch sends it, so each release announces the segment once.
    const bool sliderSendsAction = knobOrTrackPressed();
    TLSlider::mouseReleaseEvent(event);
    if (!sliderSendsAction)
        sendAction();
}
