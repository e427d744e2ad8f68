// Page dots: geometry in y-up coordinates as the layout is specified, drawn through YFlip.
#include "kit/TLPageControl.h"

#include "platform/ui/YFlip.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {
// Dot greys: the selected page's and the others'.
const QColor kSelectedDot = QColor::fromRgbF(0.553f, 0.553f, 0.553f, 1.0f);
const QColor kOtherDot = QColor::fromRgbF(0.34f, 0.34f, 0.34f, 1.0f);
} // namespace

TLPageControl::TLPageControl(QWidget* parent) : QWidget(parent)
{
}

void TLPageControl::setPagesCount(unsigned count)
{
    // No clamping: a selected index at or beyond the count leaves no dot highlighted.
    pagesCount_ = count;
    update();
}

void TLPageControl::setIndexOfSelectedPage(unsigned index)
{
    indexOfSelectedPage_ = index;
    update();
}

geo::Rect TLPageControl::rectForPage(unsigned page) const
{
    const double count = pagesCount_;
    const double diameter = height();
    // Centres the row: width 100, height 6 and 3 pages give 2*7 + 3*6 = 32 points of dots, so the
    // first dot starts at (100 - 32) / 2 = 34 and page 1 at 34 + 13 = 47.
    const double firstX =
        std::round((width() - ((count - 1.0) * kDotGap + count * diameter)) / 2.0);
    // Each dot spans the full height from y 0 in y-up coordinates; pages past the count still get
    // a rect.
    return {firstX + page * (kDotGap + diameter), 0.0, diameter, diameter};
}

int TLPageControl::pageAtPoint(geo::Point point) const
{
    // A point in a gap or outside the row matches no dot.
    for (unsigned page = 0; page < pagesCount_; ++page) {
        if (rectForPage(page).contains(point))
            return static_cast<int>(page);
    }
    return -1;
}

void TLPageControl::sendAction()
{
    emit action(this);
}

void TLPageControl::paintEvent(QPaintEvent*)
{
    if (pagesCount_ == 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The flip turns the y-up dot rects into Qt's y-down coordinates for drawing.
    const geo::YFlip flip = geo::YFlip::inside(*this);
    for (unsigned page = 0; page < pagesCount_; ++page) {
        painter.setBrush(page == indexOfSelectedPage_ ? kSelectedDot : kOtherDot);
        painter.drawEllipse(flip.toQt(rectForPage(page)));
    }
}

void TLPageControl::mousePressEvent(QMouseEvent* event)
{
    const int page = pageAtPoint(geo::pointInWidget(*this, event->position()));
    // Accepted even on a miss, so the press never reaches the parent.
    event->accept();
    if (page < 0)
        return;
    // Set directly rather than through the setter; the action is sent on every hit, even when the
    // page was already selected, and the repaint follows it.
    indexOfSelectedPage_ = static_cast<unsigned>(page);
    sendAction();
    update();
}
