#pragma once
// A segmented switch built on the slider: a skinned track with one marker and one small title per
// segment, and a knob that can be dragged or clicked along the track but always comes to rest on a
// whole segment when the mouse is released. Its value is the segment index (0 to count - 1). It has
// no step buttons, no value field and no default. Each release sends exactly one action.
//
// A switch has at least 2 segments (a count below 2 is taken as 2); the layout uses the titles
// "Normal", "High" and "Highest".
#include "kit/TLSlider.h"

#include <QLabel>
#include <QList>
#include <QStringList>

#include <cstdint>
#include <optional>

class TLSwitch : public TLSlider {
    Q_OBJECT
public:
    // The selected segment before the first selection.
    static constexpr std::uint64_t kNoSegment = 9223372036854775807ULL;
    // Fewest segments a switch has.
    static constexpr int kMinimumSegments = 2;
    // How long the knob glides to a segment, in seconds.
    static constexpr double kSnapSeconds = 0.05;

    explicit TLSwitch(QWidget* parent = nullptr);

    void validateSlider() override;

    std::uint64_t selectedSegment() const { return selectedSegment_; }
    // Moves to the segment and shows its title in white, the others in grey.
    void setSelectedSegment(std::uint64_t segment);
    QStringList segmentsTitles() const { return segmentsTitles_; }
    void setSegmentsTitles(const QStringList& titles) { segmentsTitles_ = titles; }
    std::optional<int> segmentsCountNumber() const { return segmentsCountNumber_; }
    void setSegmentsCountNumber(std::optional<int> count) { segmentsCountNumber_ = count; }
    int segmentCount() const;
    const QList<QLabel*>& segmentsTitlesLabels() const { return segmentsTitlesLabels_; }

    // The segment a value comes to rest on: the nearest whole number, ties to the even one.
    static std::uint64_t snappedSegment(double value);

protected:
    void validateKnobPositionAnimated(bool animated) override;
    void validateThumbImage() override {}
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void addSegment(int index, double W, double N, const QFont& font);

    std::optional<int> segmentsCountNumber_;
    std::uint64_t selectedSegment_ = kNoSegment;
    QStringList segmentsTitles_;
    QList<QLabel*> segmentsTitlesLabels_;
    QList<QWidget*> markers_;
};
