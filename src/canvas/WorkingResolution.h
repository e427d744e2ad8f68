#pragma once
// The canvas paints on a reduced copy of a large photo so that brushes and adjustments stay
// interactive. This is the rule that picks that copy's size and the factor between the two.
#include <QSize>
#include <QSizeF>

class WorkingResolution {
public:
    // Pixel budget of the working picture (the width of maxSizeForSmallResolution).
    static constexpr double kPixelBudget = 2'000'000.0;

    // The working size for a photo of the given pixel size.
    explicit WorkingResolution(QSize photoSize);

    // True when the photo is larger than the budget and a reduced copy is painted on.
    bool isReduced() const { return reduced_; }
    // Full-size width divided by working width; exactly 1.0 for a photo within the budget.
    double scaleFactorFromOriginal() const { return scaleFactor_; }
    // The photo's size fitted into the working square (fractional, as the rule computes it).
    QSizeF fittedSize() const { return fitted_; }
    // Whole pixels of the working picture: the fitted size cut down to whole numbers.
    QSize workingPixelSize() const;

    // Side of the square the photo is fitted into: floor(sqrt(B x long / short)) - 1.
    static int squareSide(QSize photoSize);
    // The size scaled proportionally so that it fits into the box.
    static QSizeF scaledSizeToFitSize(QSizeF size, QSizeF box);
    // The size of maxSizeForSmallResolution; its width is the pixel budget.
    static QSizeF maxSizeForSmallResolution() { return {kPixelBudget, kPixelBudget}; }

private:
    bool reduced_ = false;
    double scaleFactor_ = 1.0;
    QSizeF fitted_;
};
