// The label. Its text is drawn inset by the two points a text field leaves at each side, from the
// top of the field; the side lines are QKViews of grey 0.18, one point high.
#include "kit/TLAttributedTextField.h"

#include "kit/QKView.h"
#include "kit/SkinFont.h"
#include "platform/foundation/Localisation.h"
#include "platform/ui/YFlip.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {
// Horizontal padding of the text inside the field, in points.
constexpr double kTextInset = 2.0;
// The drop shadow: black at half alpha, one point right and down.
const TextShadow kShadow{QColor::fromRgbF(0.0f, 0.0f, 0.0f, 0.5f), QPointF(1.0, -1.0)};
// Placeholder colour.
const QColor kPlaceholderColor = QColor::fromRgbF(0.5f, 0.5f, 0.5f, 1.0f);
} // namespace

TLAttributedTextField::TLAttributedTextField(QWidget* parent)
    : QWidget(parent), textColor_(QColor::fromRgbF(0.95f, 0.95f, 0.95f, 1.0f))
{
    // The font is set first so the initial text built on the next line picks it up.
    setFont(SkinFont::font(kDefaultPointSize));
    attributed_ = plainText({});
}

StyledText TLAttributedTextField::plainText(const QString& text) const
{
    StyledText styled;
    styled.text = text;
    styled.font = font();
    styled.color = textColor_;
    styled.alignment = alignment_;
    return styled;
}

void TLAttributedTextField::awakeFromNib()
{
    // Order matters: the side lines measure the built text, so they come after
    // customInitialization.
    customInitialization();
    localizePlaceholder();
    addSideLines();
}

void TLAttributedTextField::customInitialization()
{
    // Runs once per text; an empty text is left unbuilt so a later call can still build it.
    if (built_ || attributed_.text.isEmpty())
        return;
    StyledText styled = attributed_;
    if (!noNeedShadow_)
        styled.shadow = kShadow;
    // An underline already on the text is kept even when underlineText is off.
    styled.underline = underlineText_ || styled.underline;
    styled.text = tr_key(attributed_.text);
    attributed_ = styled;
    built_ = true;
    update();
}

void TLAttributedTextField::localizePlaceholder()
{
    if (!placeholder_.isEmpty())
        placeholder_ = tr_key(placeholder_);
}

void TLAttributedTextField::addSideLines()
{
    if (!drawHorizontalLine_ || !(alignment_ & Qt::AlignHCenter) || attributed_.text.isEmpty())
        return;
    const double textWidth = textSize().width();
    // Width 200 with text 80 gives lines of 58: one from 0 to 58, the other from 142 to 200,
    // leaving 2 points on each side of the text's 60 to 140.
    const double lineLength = geo::roundedSingle((width() - textWidth) / 2.0) - 2.0;
    if (lineLength <= 0.0)
        return;
    const double lineY = std::floor(height() / 2.0);
    const geo::YFlip flip = geo::YFlip::inside(*this);
    for (const double x : {0.0, textWidth + lineLength + 4.0}) {
        // Each call adds two new QKView children.
        auto* line = new QKView(this);
        line->setObjectName(QStringLiteral("horizontalLine"));
        line->setBackgroundColor(horisontalLineColor());
        line->setGeometry(flip.toQt(geo::Rect(x, lineY, lineLength, 1.0)).toRect());
        line->show();
    }
}

void TLAttributedTextField::setStringValue(const QString& key)
{
    // The key is looked up here and the attribute pass runs at once, adding the shadow and
    // underline.
    attributed_ = plainText(tr_key(key));
    built_ = false;
    customInitialization();
    update();
}

void TLAttributedTextField::setRawStringValue(const QString& text)
{
    // Left unbuilt with no shadow; awakeFromNib later localises and builds it.
    attributed_ = plainText(text);
    built_ = false;
    update();
}

void TLAttributedTextField::setTextColor(const QColor& color)
{
    // An empty text is left alone, so the call does nothing before a text is set.
    if (attributed_.text.isEmpty())
        return;
    attributed_ = attributed_.withColor(color);
    update();
}

void TLAttributedTextField::setAlignment(Qt::Alignment alignment)
{
    alignment_ = alignment;
    // Stored twice: alignment_ for texts built later, attributed_ for the one shown now.
    attributed_.alignment = alignment;
    update();
}

void TLAttributedTextField::setPlaceholderString(const QString& placeholder)
{
    placeholder_ = placeholder;
    update();
}

void TLAttributedTextField::setTextFieldDelegate(TLAttributedTextFieldDelegate* delegate)
{
    delegate_ = delegate;
}

QSizeF TLAttributedTextField::textSize() const
{
    return attributed_.sizeForWidth(width(), height());
}

QColor TLAttributedTextField::horisontalLineColor()
{
    return QColor::fromRgbF(0.18f, 0.18f, 0.18f, 1.0f);
}

void TLAttributedTextField::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Two points are cut from each side; the text still starts at the field's top.
    const QRectF textRect = QRectF(rect()).adjusted(kTextInset, 0, -kTextInset, 0);
    // Any text hides the placeholder; the placeholder is drawn plain, in grey 0.5, without shadow.
    if (!attributed_.text.isEmpty()) {
        attributed_.draw(painter, textRect);
        return;
    }
    if (!placeholder_.isEmpty())
        plainText(placeholder_).withColor(kPlaceholderColor).draw(painter, textRect);
}

void TLAttributedTextField::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // Only the font is swapped, so a built text keeps its shadow and underline.
        attributed_.font = font();
        update();
    }
}

bool TLAttributedTextField::takesDoubleClicks() const
{
    const auto* delegate = delegate_.get();
    // Without a delegate, or with one that declines, double-clicks are not taken.
    return delegate && delegate->answersDoubleClickFromTextField();
}

void TLAttributedTextField::mousePressEvent(QMouseEvent* event)
{
    // Clicks go on to the view below unless a delegate wants double-clicks.
    if (takesDoubleClicks())
        event->accept();
    else
        event->ignore();
}

void TLAttributedTextField::mouseDoubleClickEvent(QMouseEvent* event)
{
    auto* delegate = delegate_.get();
    // The delegate is asked again at the double-click itself; if it declines, the event goes on to
    // the parent.
    if (!delegate || !delegate->answersDoubleClickFromTextField()) {
        event->ignore();
        return;
    }
    event->accept();
    delegate->doubleClickFromTextField(this);
}
