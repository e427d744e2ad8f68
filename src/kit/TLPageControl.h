#pragma once
// A row of page dots (the welcome window's pages): the dots are as tall as the control, 7 points
// apart, centred; a click on a dot selects its page and sends the action.
#include "platform/ui/Geometry.h"

#include <QWidget>

class TLPageControl : public QWidget {
    Q_OBJECT
public:
    // Space between two dots, in points.
    static constexpr double kDotGap = 7.0;

    explicit TLPageControl(QWidget* parent = nullptr);

    unsigned pagesCount() const { return pagesCount_; }
    void setPagesCount(unsigned count);
    unsigned indexOfSelectedPage() const { return indexOfSelectedPage_; }
    void setIndexOfSelectedPage(unsigned index);

    // The dot of a page, in the control's y-up coordinates.
    geo::Rect rectForPage(unsigned page) const;
    // The page whose dot holds the y-up point, or -1 between dots.
    int pageAtPoint(geo::Point point) const;

    void sendAction();

signals:
    // The target's action, with the control as argument.
    void action(TLPageControl* sender);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    unsigned pagesCount_ = 0;
    unsigned indexOfSelectedPage_ = 0;
};
