#pragma once
// Shortening a text to a width for labels: from its end, or from its middle, with "..." where
// characters were dropped, keeping 5 points of room. Widths are measured with the given font
// metrics, in points. Characters are dropped whole (a surrogate pair is never split).
#include <QFontMetricsF>
#include <QString>

namespace StringTLAdditions {

// Room kept free at the end of the width.
constexpr double kMargin = 5.0;

// Drops characters from the end until the text and "..." fit width - 5; the text itself when it
// already fits (or is empty); "..." alone when nothing else fits.
QString constrainedStringToWidth(const QString& text, double width, const QFontMetricsF& metrics);
// The same, dropping characters beside a "..." in the middle, alternately after and before it.
QString constrainedStringInCenterToWidth(const QString& text, double width,
                                         const QFontMetricsF& metrics);
// True when the text is wider than width.
bool willBeTruncatedForWidth(const QString& text, double width, const QFontMetricsF& metrics);

} // namespace StringTLAdditions
