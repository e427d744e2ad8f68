// ViewAdditional: depth-first numbering of a widget tree; a widget's subviews are its direct
// child widgets in their current stacking order.
#include "platform/ui/ViewAdditional.h"

#include <QWidget>

#include <algorithm>

namespace ViewAdditional {

namespace {

QList<QWidget*> subviews(const QWidget& view)
{
    return view.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
}

double zOf(const QWidget* view)
{
    return view->property(kZPositionProperty).toDouble();
}

// Raises siblings in ascending z so that the highest number ends on top.
void restack(QList<QWidget*> siblings)
{
    std::stable_sort(siblings.begin(), siblings.end(), [](const QWidget* a, const QWidget* b) {
        return a != nullptr && b != nullptr && zOf(a) < zOf(b);
    });
    for (QWidget* sibling : siblings) {
        if (sibling != nullptr)
            sibling->raise();
    }
}

} // namespace

void fixSublayersPositions(QWidget& view)
{
    view.setProperty(kZPositionProperty, 1.0);
    fixZPositionsForViews(subviews(view), 1);
}

unsigned fixZPositionsForViews(const QList<QWidget*>& views, unsigned z)
{
    unsigned counter = z + 1;
    for (QWidget* view : views) {
        if (view == nullptr) {
            ++counter;
            continue;
        }
        view->setProperty(kZPositionProperty, static_cast<double>(counter));
        counter = fixZPositionsForViews(subviews(*view), counter);
    }
    restack(views);
    return counter;
}

} // namespace ViewAdditional
