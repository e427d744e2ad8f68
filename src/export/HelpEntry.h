#pragma once
// One quick-help entry as the help list gives it: where the pointer line and the text bubble sit
// (y-up rectangles in the overlay's design size, written "{{x, y}, {w, h}}"), the localisation
// key of the bubble's text and the help-book anchor of its "More Info" link. A rectangle that
// does not read is empty, so its part stays invisible.
#include "platform/ui/Geometry.h"

#include <QString>
#include <QVariant>

struct HelpEntry {
    static inline const QString lineViewFrameKey = QStringLiteral("lineViewFrame");
    static inline const QString backgroundViewFrameKey = QStringLiteral("backgroundViewFrame");
    static inline const QString helpTextKey = QStringLiteral("helpText");
    static inline const QString moreInfoLinkKey = QStringLiteral("moreInfoLink");

    geo::Rect lineViewFrame;
    geo::Rect backgroundViewFrame;
    QString helpText;
    QString moreInfoLink;

    // The entry of a help-list element (a dictionary); anything else gives an empty entry.
    static HelpEntry fromVariant(const QVariant& element);
};
