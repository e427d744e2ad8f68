// Styled, localised button titles.
#include "kit/TLButtonCell.h"

#include "kit/SkinFont.h"
#include "platform/foundation/Localisation.h"

#include <QPainter>
#include <QRectF>

namespace {
// Default size of button titles, in points.
constexpr double kTitlePointSize = 12.0;
// The shadow under every title: black at half alpha.
const QColor kShadowColor = QColor::fromRgbF(0.0f, 0.0f, 0.0f, 0.5f);
} // namespace

TLButtonCell::TLButtonCell()
    : font(SkinFont::font(kTitlePointSize)),
      titleColor(QColor::fromRgbF(0.95f, 0.95f, 0.95f, 1.0f)),
      alternateTitleColor(QColor::fromRgbF(0.82f, 0.82f, 0.82f, 1.0f))
{
}

void TLButtonCell::initialize()
{
    // Re-running the setters restyles both titles with the current settings; with no alternate key
    // and a title key "OK", the alternate is styled from "OK" in alternateTitleColor.
    setTitle(title_);
    setAlternateTitle(alternateTitle_.isEmpty() ? title_ : alternateTitle_);
}

void TLButtonCell::setTitle(const QString& key)
{
    title_ = key;
    attributedTitle_ = styledTitle(key, titleColor);
}

void TLButtonCell::setAlternateTitle(const QString& key)
{
    alternateTitle_ = key;
    attributedAlternateTitle_ = styledTitle(key, alternateTitleColor);
}

StyledText TLButtonCell::styledTitle(const QString& key, const QColor& color) const
{
    StyledText styled;
    // An empty key gives empty text without a lookup.
    styled.text = key.isEmpty() ? QString() : tr_key(key);
    styled.font = font;
    styled.color = color;
    // Any negative override means none; 20 gives a left-aligned title indented 20 points, ignoring
    // alignment and horizontalOffset.
    const bool leftIndented = leftIndentOverride >= 0.0;
    styled.alignment = leftIndented ? Qt::AlignLeft : alignment;
    styled.firstLineIndent = leftIndented ? leftIndentOverride : horizontalOffset;
    styled.lineSpacing = kLineSpacing;
    styled.maximumLineHeight = kMaximumLineHeight;
    styled.baselineOffset = static_cast<float>(baselineOffset);
    styled.shadow = TextShadow{kShadowColor, shadowOffset};
    styled.underline = underlineText;
    return styled;
}

void TLButtonCell::drawTitle(QPainter& painter, const QRectF& bounds, bool alternate) const
{
    // When the styled alternate is empty the main title is drawn, so a button without an alternate
    // looks the same in both states.
    const StyledText& text = alternate && !attributedAlternateTitle_.isEmpty()
                                 ? attributedAlternateTitle_
                                 : attributedTitle_;
    text.drawCentred(painter, bounds);
}
