// HelpImageViewController: text above, link below, inside the bubble's padding.
#include "export/HelpImageViewController.h"

#include "export/HelpBookWindow.h"
#include "export/HelpMoreInfoButton.h"
#include "export/QKHelpImageWithBackground.h"
#include "kit/SkinFont.h"
#include "platform/foundation/Localisation.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

// Room between the bubble's edge and its text, in points: left, top, right, bottom.
constexpr QMargins kBubblePadding(14, 10, 14, 8);
const QColor kTextColor(0x2a, 0x26, 0x22);

} // namespace

// The entry is parsed once, up front, so view() and moreInfoButtonClicked work from entry_ rather
// than from the dictionary.
HelpImageViewController::HelpImageViewController(const QVariantMap& helpDictionary, QObject* parent)
    : QObject(parent), helpDictionary_(helpDictionary),
      entry_(HelpEntry::fromVariant(helpDictionary)), anchorOpener_(&HelpBookWindow::openAnchor)
{
}

HelpImageViewController::~HelpImageViewController()
{
    // view_ is a QPointer, so if the view is already gone, data() is null and the delete does
    // nothing; the label and button are deleted with it as its children.
    delete view_.data();
}

QKHelpImageWithBackground* HelpImageViewController::view()
{
    // The view and its children are built on the first call only; textField() and moreInfoButton()
    // stay null until then.
    if (!view_)
        loadView();
    return view_;
}

void HelpImageViewController::loadView()
{
    view_ = new QKHelpImageWithBackground;
    // The label and the button below are children of view_, so they are deleted with the view.
    textField_ = new QLabel(tr_key(entry_.helpText), view_);
    textField_->setWordWrap(true);
    textField_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    textField_->setFont(SkinFont::font(12));
    QPalette palette = textField_->palette();
    palette.setColor(QPalette::WindowText, kTextColor);
    textField_->setPalette(palette);

    moreInfoButton_ = new HelpMoreInfoButton(view_);
    moreInfoButton_->setTitle(kMoreInfoTitle);
    connect(moreInfoButton_, &QAbstractButton::clicked, this,
            &HelpImageViewController::moreInfoButtonClicked);

    auto* layout = new QVBoxLayout(view_);
    layout->setContentsMargins(kBubblePadding);
    layout->setSpacing(2);
    // Stretch 1 gives the top-aligned text all the spare height, so the link sits at the bottom
    // with no stretch of its own.
    layout->addWidget(textField_, 1);
    layout->addWidget(moreInfoButton_, 0, Qt::AlignLeft);
}

void HelpImageViewController::moreInfoButtonClicked()
{
    // With an empty opener set through setAnchorOpener, a click does nothing.
    if (anchorOpener_)
        anchorOpener_(entry_.moreInfoLink);
}
