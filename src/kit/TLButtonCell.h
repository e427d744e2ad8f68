#pragma once
// The title part of a button: titles are localisation keys, looked up when set and styled with
// the kit's fixed button text style (light grey, a half-black shadow one point right and down,
// 13-point lines). TLButton draws its titles through one of these, tuned with its own colours and
// options; a plain button elsewhere can use one to get the same titles.
#include "kit/StyledText.h"

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QString>

class QPainter;
class QRectF;

class TLButtonCell {
public:
    // Line spacing and maximum line height of every button title.
    static constexpr double kLineSpacing = 0.1;
    static constexpr double kMaximumLineHeight = 13.0;

    TLButtonCell();

    // Re-applies the title, and the alternate title (or the title when that is empty).
    void initialize();

    // The keys as set; the styled, localised texts are attributedTitle / attributedAlternateTitle.
    const QString& title() const { return title_; }
    void setTitle(const QString& key);
    const QString& alternateTitle() const { return alternateTitle_; }
    void setAlternateTitle(const QString& key);
    const StyledText& attributedTitle() const { return attributedTitle_; }
    const StyledText& attributedAlternateTitle() const { return attributedAlternateTitle_; }
    // Installs an already styled title (a button that places its title beside an icon).
    void setAttributedTitle(const StyledText& title) { attributedTitle_ = title; }

    // Style settings; changing them takes effect at the next setTitle / initialize.
    double baselineOffset = 0.0;
    double horizontalOffset = 0.0;
    Qt::Alignment alignment = Qt::AlignHCenter;
    QFont font;
    QColor titleColor;
    QColor alternateTitleColor;
    QPointF shadowOffset{1.0, -1.0}; // y-up
    bool underlineText = false;
    // When set, titles are left-aligned with this first-line indent instead of alignment and
    // horizontalOffset (a drop-down button keeps its title clear of the arrow).
    double leftIndentOverride = -1.0;

    // The styled text for a key in the given colour, with the current settings.
    StyledText styledTitle(const QString& key, const QColor& color) const;

    // Draws the title (or the alternate title, when asked and not empty) vertically centred in
    // bounds.
    void drawTitle(QPainter& painter, const QRectF& bounds, bool alternate) const;

private:
    QString title_;
    QString alternateTitle_;
    StyledText attributedTitle_;
    StyledText attributedAlternateTitle_;
};
