// The dimmable panel. The cover is a child raised above every other child and kept at the
// panel's size, so that content added later cannot slip over it.
#include "kit/TLDisablingView.h"

#include "platform/ui/Animation.h"

#include <QChildEvent>

namespace {
// Length of the fade, in seconds.
constexpr double kFadeSeconds = 0.25;
} // namespace

TLDisablingView::TLDisablingView(QWidget* parent) : QKView(parent)
{
}

void TLDisablingView::setEnableInteractions(bool enable)
{
    if (enable)
        enableInteraction();
    else
        disableInteractions();
}

void TLDisablingView::removeCover()
{
    delete coverView_.data();
    coverView_ = nullptr;
}

void TLDisablingView::disableInteractions()
{
    removeCover();
    coverView_ = new QKView(this);
    coverView_->setObjectName(QStringLiteral("disablingCover"));
    coverView_->setGeometry(rect());
    coverView_->raise();
    coverView_->show();
    Animation::fade(this, disablingAlpha_, kFadeSeconds);
}

void TLDisablingView::enableInteraction()
{
    removeCover();
    Animation::fade(this, 1.0, kFadeSeconds);
}

void TLDisablingView::resizeEvent(QResizeEvent* event)
{
    QKView::resizeEvent(event);
    if (coverView_)
        coverView_->setGeometry(rect());
}

void TLDisablingView::childEvent(QChildEvent* event)
{
    QKView::childEvent(event);
    if (coverView_ && event->added() && event->child() != coverView_)
        coverView_->raise();
}
