// The crop strip's proportion list (see the header).
#include "app/cropping/CropProportionsList.h"

#include "app/palette/PaletteCropStrip.h"
#include "kit/SkinFont.h"
#include "kit/TLPopoverView.h"
#include "platform/ui/YFlip.h"

namespace {

constexpr double kFontSize = 13.0;

// button's frame, y-up in content.
geo::Rect frameIn(const QWidget& content, const QWidget& button)
{
    // Qt gives the button's frame y-down in content's coordinates; it is flipped to y-up, the
    // orientation the origin below is worked out in.
    const QRect qtFrame(button.mapTo(&content, QPoint(0, 0)), button.size());
    return geo::YFlip::inside(content).fromQt(QRectF(qtFrame));
}

} // namespace

CropProportionsList::CropProportionsList(std::function<int()> selectedIndex,
                                         std::function<void(int)> chosen)
    : selectedIndex_(std::move(selectedIndex)), chosen_(std::move(chosen))
{
}

CropProportionsList::~CropProportionsList()
{
    close();
}

TLPopoverView* CropProportionsList::popoverView() const
{
    // popover_ is only ever set to a TLPopoverView in toggle, so the cast holds. The QPointer
    // reads null once that popover has been deleted.
    return static_cast<TLPopoverView*>(popover_.data());
}

void CropProportionsList::toggle(QWidget* content, QWidget* button)
{
    // While a list is open, any call closes it, whichever button is passed.
    if (isActive()) {
        close();
        return;
    }
    if (!content || !button)
        return;
    const geo::Rect buttonFrame = frameIn(*content, *button);
    // The origin is y-up, with the list's bottom placed kDropBelowButton below the button's bottom
    // edge. For example, a button with minY 100 gives -83, which is below the window, so the
    // origin becomes the button's top edge (maxY); with minY 250 it stays at 67.
    geo::Point origin{buttonFrame.midX(), buttonFrame.minY() - kDropBelowButton};
    // Near the bottom edge the list would leave the window: it opens upwards from the button.
    if (origin.y < 0)
        origin.y = buttonFrame.maxY();
    auto* popover = new TLPopoverView(content, geo::boundsOf(*content), origin);
    popover->setObjectName(QStringLiteral("cropProportionsList"));
    popover->setDataSource(this);
    popover->setDelegate(this);
    popover_ = popover;
    popover->raise();
    popover->show();
}

void CropProportionsList::close()
{
    // Deleting a null pointer does nothing, so close can be called with no list open. The
    // destructor calls it so that an open list goes away with its owner.
    delete popover_.data();
    popover_ = nullptr;
}

QStringList CropProportionsList::tlPopoverViewTableViewCellsArray()
{
    return PaletteCropStrip::cropProportionsArray();
}

int CropProportionsList::tlPopoverViewSelectedCellIndex()
{
    // Without a selectedIndex callback, row 0 is checked.
    return selectedIndex_ ? selectedIndex_() : 0;
}

QFont CropProportionsList::tlPopoverViewFont()
{
    return SkinFont::font(kFontSize);
}

void CropProportionsList::tlPopoverViewDidSelectCellAtIndex(TLPopoverView* /*popover*/, int index)
{
    if (chosen_)
        chosen_(index);
}

void CropProportionsList::tlPopoverViewWantsRelease(TLPopoverView* /*popover*/, bool /*release*/)
{
    // Any release request closes the list; the release flag is not looked at.
    close();
}

bool CropProportionsList::tlPopoverViewHasBottomSeparatorAtIndex(TLPopoverView* /*popover*/,
                                                                 int /*index*/)
{
    // No row has a separator below it.
    return false;
}
