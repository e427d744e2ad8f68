// The welcome window. Layout frames are y-up in the window's 640 x 580 content view. The page
// index rules are plain static functions, so the order of pages over launches is checked without
// a window.
#include "export/TLWelcomeScreenWindowController.h"

#include "export/AuxiliaryWindowViews.h"
#include "kit/QKTextView.h"
#include "kit/QKView.h"
#include "kit/ServiceUtils.h"
#include "kit/SkinFont.h"
#include "kit/SkinImageView.h"
#include "kit/TLAttributedTextField.h"
#include "kit/TLButton.h"
#include "kit/TLPageControl.h"
#include "kit/TLSpinner.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Localisation.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ModalWindowLoop.h"
#include "platform/ui/YFlip.h"

#include <QIcon>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>

#include <cmath>

namespace {

const QSize kWindowSize(640, 580);
const QString kTickImageName = QStringLiteral("ws_checkbox_tick");
constexpr int kShortTextStyle = 0; // the kit's field style for a short text

// Title row.
const geo::Rect kTitleFrame{0.0, 528.0, 640.0, 34.0};
const geo::Rect kIconFrame{0.0, 529.0, 32.0, 32.0};
constexpr double kTitlePointSize = 20.0;
// Page area.
const geo::Rect kImageFrame{40.0, 200.0, 560.0, 260.0};
const geo::Rect kPreviousFrame{8.0, 310.0, 24.0, 40.0};
const geo::Rect kNextFrame{608.0, 310.0, 24.0, 40.0};
const geo::Rect kPageControlFrame{220.0, 178.0, 200.0, 10.0};
const geo::Rect kInfoFrame{60.0, 118.0, 520.0, 52.0};
constexpr double kInfoPointSize = 13.0;
// Newsletter form.
const geo::Rect kNewsletterCaptionFrame{60.0, 88.0, 520.0, 20.0};
const geo::Rect kEmailBackgroundFrame{60.0, 57.0, 330.0, 23.0};
const geo::Rect kSubscribeFrame{400.0, 56.0, 110.0, 26.0};
const geo::Rect kSpinnerFrame{518.0, 57.0, 24.0, 24.0};
const geo::Rect kNoteFrame{60.0, 36.0, 520.0, 18.0};
const geo::Rect kThankYouFrame{60.0, 50.0, 520.0, 34.0};
// Bottom row.
const geo::Rect kCheckBoxFrame{20.0, 14.0, 16.0, 16.0};
const geo::Rect kCheckBoxLabelFrame{42.0, 12.0, 300.0, 20.0};
const geo::Rect kContinueFrame{520.0, 10.0, 100.0, 28.0};

// A missing key and a page that is not a map both give an empty string.
QString pageString(const QVariant& page, const QString& key)
{
    return page.toMap().value(key).toString();
}

// The image name doubles as the object name, so each arrow can be found by that name.
TLButton* makeArrowButton(QWidget* parent, const QString& imageName, const geo::Rect& frame)
{
    auto* button = new TLButton(parent);
    button->setImage(SkinImage::named(imageName));
    button->setObjectName(imageName);
    geo::setFrame(*button, frame);
    return button;
}

} // namespace

TLWelcomeScreenWindowController::TLWelcomeScreenWindowController(UserDefaults& defaults)
    : defaults_(defaults)
{
    // A missing or malformed resource gives an empty page list, and the page index rules then keep
    // the index at 0.
    data_ = pagesFromJson(
        Bundle::dataForResource(QStringLiteral("welcome_screen_data"), QStringLiteral("json")));
    // On first launch, when no value is stored, the window defaults to showing on startup, and
    // that default is written at once.
    if (!defaults_.hasStoredValue(kShowWelcomeScreenOnStartupKey)) {
        defaults_.setBool(kShowWelcomeScreenOnStartupKey, true);
        defaults_.synchronize();
    }
    showWelcomeScreenOnStartup_ = defaults_.boolValue(kShowWelcomeScreenOnStartupKey);
    // An absent key is passed on as an invalid QVariant, which startPageIndex turns into page 0.
    const QVariant stored = defaults_.hasStoredValue(kCurrentPageIndexKey)
                                ? defaults_.object(kCurrentPageIndexKey)
                                : QVariant();
    // Each launch moves one page on from the stored index and stores the new index back, so
    // successive launches show successive pages and wrap around at the end.
    currentPageIndex_ = startPageIndex(stored, static_cast<int>(data_.size()));
    defaults_.setInteger(kCurrentPageIndexKey, currentPageIndex_);
    defaults_.synchronize();
}

TLWelcomeScreenWindowController::~TLWelcomeScreenWindowController() = default;

QVariantList TLWelcomeScreenWindowController::pagesFromJson(const QByteArray& json)
{
    // Only the objects in the top-level "data" array become pages, as maps, in file order. Other
    // values are skipped, and JSON that does not parse yields an empty list.
    QVariantList pages;
    for (const QJsonValue& page :
         QJsonDocument::fromJson(json).object().value(QStringLiteral("data")).toArray()) {
        if (page.isObject())
            pages.append(page.toObject().toVariantMap());
    }
    return pages;
}

int TLWelcomeScreenWindowController::validatedPageIndex(int index, int count)
{
    // Wraps in both directions: an index at or past the end goes to 0 and a negative one goes to
    // the last page. With count 4, 4 gives 0 and -1 gives 3; with no pages, every index gives 0.
    if (count <= 0 || index >= count)
        return 0;
    return index < 0 ? count - 1 : index;
}

int TLWelcomeScreenWindowController::startPageIndex(const QVariant& storedIndex, int count)
{
    if (!storedIndex.isValid())
        return 0;
    // Returns the page after the stored one: with 4 pages, stored 2 gives 3 and stored 3 gives 0.
    // A stored value that does not convert has toInt() 0 and so gives page 1 when there are at
    // least two pages.
    return validatedPageIndex(storedIndex.toInt() + 1, count);
}

std::unique_ptr<QWidget> TLWelcomeScreenWindowController::makeWindow()
{
    // The caller owns the returned window. Every view made below is a descendant of view_, and so
    // goes with the window.
    auto window =
        AuxiliaryWindowViews::makeWindow(QStringLiteral("Welcome to Quorvel"), kWindowSize);
    view_ = new QKView(window.get());
    view_->setObjectName(QStringLiteral("welcomeView"));
    // view_ fills the whole content area, and the frames below are laid out within it.
    view_->setGeometry(QRect(QPoint(0, 0), kWindowSize));
    makeTitle(view_);
    makePageArea(view_);
    makeNewsletterForm(view_);
    makeCheckBox(view_);
    continueButton_ =
        AuxiliaryWindowViews::makeButton(view_, QStringLiteral("Continue"), kContinueFrame);
    connect(continueButton_, &TLButton::clicked, this, [this] { continueButtonClick(); });
    return window;
}

void TLWelcomeScreenWindowController::makeTitle(QWidget* view)
{
    titleField_ = new TLAttributedTextField(view);
    titleField_->setFont(SkinFont::font(kTitlePointSize, QFont::DemiBold));
    titleField_->setAlignment(Qt::AlignHCenter);
    geo::setFrame(*titleField_, kTitleFrame);
    titleField_->setStringValue(QStringLiteral("Welcome to Quorvel"));
    iconView_ = new QLabel(view);
    // A fixed 32 x 32 icon; validateTopIcons later moves it beside the centred title.
    iconView_->setPixmap(QIcon(QStringLiteral(":/icons/quorvel.svg")).pixmap(QSize(32, 32)));
    geo::setFrame(*iconView_, kIconFrame);
}

void TLWelcomeScreenWindowController::makePageArea(QWidget* view)
{
    imageView_ = new SkinImageView(view);
    geo::setFrame(*imageView_, kImageFrame);
    TLButton* previous = makeArrowButton(view, QStringLiteral("ws_arrow_left"), kPreviousFrame);
    connect(previous, &TLButton::clicked, this, [this] { onShowPreviousPageButtonClicked(); });
    TLButton* next = makeArrowButton(view, QStringLiteral("ws_arrow_right"), kNextFrame);
    connect(next, &TLButton::clicked, this, [this] { onShowNextPageButtonClicked(); });
    pageControl_ = new TLPageControl(view);
    geo::setFrame(*pageControl_, kPageControlFrame);
    // The control's own selection is read back in pageControlClicked and validated there.
    connect(pageControl_, &TLPageControl::action, this, [this] { pageControlClicked(); });
    infoTextField_ = AuxiliaryWindowViews::makeLabel(view, {}, kInfoFrame, kInfoPointSize);
    // Plain text, so page texts are shown as written and not parsed as markup.
    infoTextField_->setTextFormat(Qt::PlainText);
    infoTextField_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
}

void TLWelcomeScreenWindowController::makeCheckBox(QWidget* view)
{
    auto* box = new TLButton(view);
    box->setObjectName(QStringLiteral("showOnStartupCheckBox"));
    box->setImage(SkinImage::named(QStringLiteral("ws_checkbox")));
    geo::setFrame(*box, kCheckBoxFrame);
    connect(box, &TLButton::clicked, this, [this] { toggleShowOnStartupButtonClicked(); });
    // The tick lies inside the box button and fills it. validateCheckBox sets it to either the
    // tick image or an empty image.
    tickImageView_ = new SkinImageView(box);
    tickImageView_->setGeometry(box->rect());
    AuxiliaryWindowViews::makeLabel(view, QStringLiteral("Show this window when Quorvel starts"),
                                    kCheckBoxLabelFrame);
}

void TLWelcomeScreenWindowController::makeNewsletterForm(QWidget* view)
{
    AuxiliaryWindowViews::makeLabel(view, QStringLiteral("kStringWelcomeNewsletterCaption"),
                                    kNewsletterCaptionFrame);
    emailFieldBackground_ = new QWidget(view);
    geo::setFrame(*emailFieldBackground_, kEmailBackgroundFrame);
    // The text field is a child of its background and fills it, so hiding the background after a
    // subscription also hides the field.
    subscribeEmailTextField_ = new QKTextView(emailFieldBackground_);
    subscribeEmailTextField_->setGeometry(emailFieldBackground_->rect());
    subscribeEmailTextField_->setStyle(kShortTextStyle);
    QPalette palette = subscribeEmailTextField_->palette();
    palette.setColor(QPalette::PlaceholderText, AuxiliaryWindowViews::kNoteColor);
    subscribeEmailTextField_->setPalette(palette);
    subscribeEmailTextField_->setPlaceholderText(tr_key("kStringWelcomeEmailPlaceholder"));
    subscribeButton_ =
        AuxiliaryWindowViews::makeButton(view, QStringLiteral("Subscribe"), kSubscribeFrame);
    connect(subscribeButton_, &TLButton::clicked, this, [this] { subscribeButtonClicked(); });
    progressIndicator_ = new TLSpinner(view);
    geo::setFrame(*progressIndicator_, kSpinnerFrame);
    noSpamTextField_ =
        AuxiliaryWindowViews::makeLabel(view, QStringLiteral("kStringWelcomeNoSpam"), kNoteFrame,
                                        11.0, AuxiliaryWindowViews::kNoteColor);
    // Shares the note frame with noSpamTextField_; the subscribe flow below never shows both of
    // them at once.
    invalidEmailTextField_ =
        AuxiliaryWindowViews::makeLabel(view, QStringLiteral("kStringWelcomeInvalidEmail"),
                                        kNoteFrame, 11.0, AuxiliaryWindowViews::kWarningColor);
    // Overlaps the email row, and is shown only after the email background has been hidden.
    thankYouBox_ = AuxiliaryWindowViews::makeLabel(view, QStringLiteral("kStringWelcomeThankYou"),
                                                   kThankYouFrame, 14.0);
}

void TLWelcomeScreenWindowController::windowDidLoad()
{
    // Fills the views from the state the constructor read. The spinner, the warning and the
    // thank-you text start hidden, which leaves the no-spam note and the Subscribe button in view.
    showCurrentPage();
    validateCheckBox();
    validateTopIcons();
    progressIndicator_->hide();
    invalidEmailTextField_->hide();
    thankYouBox_->hide();
}

void TLWelcomeScreenWindowController::validateTopIcons()
{
    // Places the icon just left of the title text. E.g. a 640-wide view and a 200-point text put
    // its left edge at round(320 - 100 - 32) = 188.
    const double width = titleField_->parentWidget()->width();
    geo::Rect frame = geo::frameOf(*iconView_);
    frame.origin.x =
        std::round(width / 2.0 - titleField_->textSize().width() / 2.0 - frame.width());
    geo::setFrame(*iconView_, frame);
}

void TLWelcomeScreenWindowController::showCurrentPage()
{
    showPage(currentPageIndex_);
}

void TLWelcomeScreenWindowController::showPage(int index)
{
    // Does nothing before the window has been built.
    if (!imageView_)
        return;
    // value() returns an empty QVariant for an index outside the list, so with no pages the text
    // and image are blank.
    const QVariant page = data_.value(index);
    infoTextField_->setText(pageString(page, kTextKey));
    imageView_->setImage(SkinImage::named(pageString(page, kImageNameKey)));
    pageControl_->setPagesCount(static_cast<unsigned>(data_.size()));
    pageControl_->setIndexOfSelectedPage(static_cast<unsigned>(index));
}

void TLWelcomeScreenWindowController::onShowPreviousPageButtonClicked()
{
    // Going back from the first page wraps to the last page.
    currentPageIndex_ = validatedPageIndex(currentPageIndex_ - 1, static_cast<int>(data_.size()));
    showCurrentPage();
}

void TLWelcomeScreenWindowController::onShowNextPageButtonClicked()
{
    // Going on from the last page wraps to the first page.
    currentPageIndex_ = validatedPageIndex(currentPageIndex_ + 1, static_cast<int>(data_.size()));
    showCurrentPage();
}

void TLWelcomeScreenWindowController::pageControlClicked()
{
    // The control's index is validated too, so an index past the last page falls back to 0.
    currentPageIndex_ = validatedPageIndex(static_cast<int>(pageControl_->indexOfSelectedPage()),
                                           static_cast<int>(data_.size()));
    showCurrentPage();
}

void TLWelcomeScreenWindowController::toggleShowOnStartupButtonClicked()
{
    // Only the member and the tick change here; the setting itself is written in finish.
    showWelcomeScreenOnStartup_ = !showWelcomeScreenOnStartup_;
    validateCheckBox();
}

void TLWelcomeScreenWindowController::validateCheckBox()
{
    if (tickImageView_)
        tickImageView_->setImage(showWelcomeScreenOnStartup_ ? SkinImage::named(kTickImageName)
                                                             : SkinImage());
}

void TLWelcomeScreenWindowController::continueButtonClick()
{
    finish();
}

void TLWelcomeScreenWindowController::windowWillClose()
{
    finish();
}

void TLWelcomeScreenWindowController::finish()
{
    // Continue followed by the window's close calls finish twice; only the first call saves,
    // closes and calls back.
    if (finished_)
        return;
    finished_ = true;
    // Written before the window goes away, so the choice is stored however the window was ended.
    defaults_.setBool(kShowWelcomeScreenOnStartupKey, showWelcomeScreenOnStartup_);
    defaults_.synchronize();
    orderOut();
    // Ends the modal run after the window has been hidden; the callback runs last.
    ModalWindowLoop::stopModalForWindow(window());
    if (callback_)
        callback_();
}

void TLWelcomeScreenWindowController::subscribeButtonClicked()
{
    // A request under way or done has hidden the button; a second click changes nothing.
    if (!subscribeButton_ || subscribeButton_->isHidden())
        return;
    subscribeButton_->hide();
    noSpamTextField_->hide();
    progressIndicator_->show();
    // The address is checked only after kSubscribeDelayMs, with the spinner already showing.
    Dispatch::after(std::chrono::milliseconds(kSubscribeDelayMs), this,
                    [this] { checkAddressAndSubscribe(); });
}

void TLWelcomeScreenWindowController::checkAddressAndSubscribe()
{
    const QString email = subscribeEmailTextField_->text();
    // A refused address brings back the button and the warning. The no-spam note stays hidden,
    // since the warning takes its place.
    if (!ServiceUtils::validateEmail(email)) {
        subscribeButton_->show();
        progressIndicator_->hide();
        invalidEmailTextField_->show();
        return;
    }
    invalidEmailTextField_->hide();
    ServiceUtils::subscribeUserWithEmail(
        email, true, [self = QPointer<TLWelcomeScreenWindowController>(this)](bool ok) {
            if (self)
                self->subscriptionDidEnd(ok);
        });
}

void TLWelcomeScreenWindowController::subscriptionDidEnd(bool subscribed)
{
    progressIndicator_->hide();
    // On failure only the button returns; no warning is shown.
    if (!subscribed) {
        subscribeButton_->show();
        return;
    }
    // On success the Subscribe button stays hidden, so no second subscription can start.
    emailFieldBackground_->hide();
    thankYouBox_->show();
}
