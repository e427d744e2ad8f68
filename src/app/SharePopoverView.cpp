// The share popover's row of destination buttons. Each shows its "<name>_off" image, and its
// "<name>_on" image while pressed; its accessible name and tool tip are the destination's name.
#include "app/SharePopoverView.h"

#include "kit/SkinImage.h"
#include "kit/TLButton.h"
#include "platform/foundation/Localisation.h"
#include "platform/ui/YFlip.h"
#include "sharing/SharingTypeInfo.h"

namespace {

// The buttons' side, the space between them and the margin around the row, in points.
constexpr double kButtonSide = 32.0;
constexpr double kButtonSpacing = 12.0;
constexpr double kMargin = 12.0;

const QString kPrintName = QStringLiteral("Print");
const QString kPrintImageBase = QStringLiteral("print");

} // namespace

SharePopoverView::SharePopoverView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("sharePopoverView"));
    // With the six destinations the width is 2·12 + 6·32 + 5·12 = 276 and the height is 2·12 + 32
    // = 56.
    const auto count = double(destinations().size());
    resize(int(2 * kMargin + count * kButtonSide + (count - 1) * kButtonSpacing),
           int(2 * kMargin + kButtonSide));
    double x = kMargin;
    for (const int destination : destinations()) {
        addButton(destination, x);
        x += kButtonSide + kButtonSpacing;
    }
}

const std::vector<int>& SharePopoverView::destinations()
{
    // Built once and shared by every view. The constructor walks it twice, once to size the row
    // and once to place the buttons, so both passes see the same order.
    static const std::vector<int> order{kSharingTypeFacebook, kSharingTypeTwitter,
                                        kSharingTypeTumblr,   kSharingTypeFlickr,
                                        kSharingTypeMail,     kPrint};
    return order;
}

TLButton* SharePopoverView::button(int destination) const
{
    const auto found = buttons_.find(destination);
    // Because buttons are held through QPointer, a button that has been deleted also yields
    // nullptr.
    return found != buttons_.end() ? found->second.data() : nullptr;
}

void SharePopoverView::addButton(int destination, double x)
{
    // A destination that forType has no info for takes the Print name and images.
    const SharingTypeInfo* service = SharingTypeInfo::forType(destination);
    const QString name = service ? service->name : kPrintName;
    const QString imageBase = service ? service->imageBase : kPrintImageBase;
    auto* button = new TLButton(this);
    // For example, the Print button is named "share_print".
    button->setObjectName(QStringLiteral("share_") + imageBase);
    button->setAccessibleName(tr_key(name));
    button->setToolTip(tr_key(name));
    button->setImage(SkinImage::named(imageBase + QStringLiteral("_off")));
    button->setAlternateImage(SkinImage::named(imageBase + QStringLiteral("_on")));
    // Each button's x grows by 32 + 12 = 44, so the buttons sit at 12, 56, 100 and onward, all
    // kMargin from the top.
    geo::setFrame(*button, {x, kMargin, kButtonSide, kButtonSide});
    // The lambda captures its own destination, so each button reports the value it was made for.
    connect(button, &TLButton::clicked, this,
            [this, destination] { emit destinationClicked(destination); });
    buttons_[destination] = button;
}
