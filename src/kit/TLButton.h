#pragma once
// The kit's skinned button. It draws itself from named images (a stretchable three-part skin, or
// an image per state), shows localised titles in the kit's text style through its TLButtonCell,
// can carry an icon beside the title and a drop-down arrow, and offers two press behaviours besides
// the ordinary click: a momentary style (on only while the mouse is down) and a momentary action
// (each press toggles the state and acts at once).
//
// Set the options, then let the set-up run: it is queued on the main thread when the button is
// made, so options set right after construction are in effect; initialize() runs it at once
// instead. The set-up runs once; before it, state changes are kept but not shown.
//
// State is the Qt checked state (toggled() reports changes); the action is the clicked() signal.
// Enabling goes through setEnabled / isEnabled of this class: a button with a disabled image stays
// enabled for Qt and shows that image, ignoring clicks itself; the accessibility tree hears the
// button's own flag and state (TLButtonAccessible).
#include "kit/SkinImage.h"
#include "kit/SkinImageView.h"
#include "kit/TLButtonCell.h"

#include <QAbstractButton>
#include <QColor>
#include <QPointF>
#include <QPointer>

class TLButton : public QAbstractButton {
    Q_OBJECT
public:
    // How a completed click changes the state: not at all, or on/off in turn.
    enum class ButtonType { MomentaryPush, Toggle };

    explicit TLButton(QWidget* parent = nullptr);
    ~TLButton() override;

    void initialize();
    bool isInitialized() const { return initialized_; }

    // Options (set before the set-up runs).
    bool dropDown() const { return dropDown_; }
    void setDropDown(bool dropDown) { dropDown_ = dropDown; }
    QString threePartImageName() const { return threePartImageName_; }
    void setThreePartImageName(const QString& name) { threePartImageName_ = name; }
    QString disabledImageName() const { return disabledImageName_; }
    void setDisabledImageName(const QString& name) { disabledImageName_ = name; }
    QString highlightedImageName() const { return highlightedImageName_; }
    void setHighlightedImageName(const QString& name) { highlightedImageName_ = name; }
    QString iconImageName() const { return iconImageName_; }
    void setIconImageName(const QString& name) { iconImageName_ = name; }
    SkinImageView* iconImageView() const { return iconImageView_; }
    bool underlineText() const { return cell_.underlineText; }
    void setUnderlineText(bool underline) { cell_.underlineText = underline; }
    double baselineOffset() const { return cell_.baselineOffset; }
    void setBaselineOffset(double offset) { cell_.baselineOffset = offset; }
    double horizontalOffset() const { return cell_.horizontalOffset; }
    void setHorizontalOffset(double offset) { cell_.horizontalOffset = offset; }
    QPointF shadowOffset() const { return cell_.shadowOffset; }
    void setShadowOffset(QPointF offset) { cell_.shadowOffset = offset; } // y-up
    bool hasMomentaryStyle() const { return hasMomentaryStyle_; }
    void setHasMomentaryStyle(bool momentary) { hasMomentaryStyle_ = momentary; }
    bool momentaryAction() const { return momentaryAction_; }
    void setMomentaryAction(bool momentary) { momentaryAction_ = momentary; }
    ButtonType buttonType() const { return buttonType_; }
    void setButtonType(ButtonType type) { buttonType_ = type; }
    Qt::Alignment alignment() const { return cell_.alignment; }
    void setAlignment(Qt::Alignment alignment) { cell_.alignment = alignment; }
    QFont titleFont() const { return cell_.font; }
    void setTitleFont(const QFont& font) { cell_.font = font; }
    // A tag, as radio groups key their buttons.
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    // Title colours: light grey 0.95 by default, made on first use; the selected colour is the
    // title colour unless set.
    QColor buttonFontColor();
    void setButtonFontColor(const QColor& color) { buttonFontColor_ = color; }
    QColor selectedButtonFontColor();
    void setSelectedButtonFontColor(const QColor& color) { selectedButtonFontColor_ = color; }
    // A new light grey 0.95 each time.
    static QColor fontColor();

    // Images: image() is the one shown; defaultImage() the one shown while enabled and not
    // highlighted; alternateImage() the one shown in the on state (and while pressed).
    const SkinImage& image() const { return image_; }
    void setImage(const SkinImage& image);
    const SkinImage& alternateImage() const { return alternateImage_; }
    void setAlternateImage(const SkinImage& image);
    const SkinImage& defaultImage() const { return defaultImage_; }

    // Titles are localisation keys.
    QString title() const { return cell_.title(); }
    void setTitle(const QString& key);
    QString alternateTitle() const { return cell_.alternateTitle(); }
    void setAlternateTitle(const QString& key);
    const TLButtonCell& cell() const { return cell_; }

    // 1 on, 0 off.
    int state() const { return isChecked() ? 1 : 0; }
    void setState(int state);

    void setEnabled(bool enabled);
    bool isEnabled() const { return isEnabledInternally_; }
    bool isEnabledInternally() const { return isEnabledInternally_; }
    // Qt's own enabled flag.
    void superSetEnabled(bool enabled);

    bool isHighlighted() const { return isHighlighted_; }
    void highlightOnMouse(bool highlighted);
    void validateState();
    void redrawingHack();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void nextCheckState() override;

private:
    void setUpIcon();
    void setUpDropDownArrow();
    void setUpSkin();
    void setUpThreePartSkin();
    void centreTitleWithIcon();
    void drawImage(QPainter& painter, const SkinImage& image) const;
    // Tells assistive technology that the own enabled flag changed.
    void announceEnabledChange();

    TLButtonCell cell_;
    bool dropDown_ = false;
    QString threePartImageName_;
    QString disabledImageName_;
    QString highlightedImageName_;
    QString iconImageName_;
    QPointer<SkinImageView> iconImageView_;
    QColor buttonFontColor_;
    QColor selectedButtonFontColor_;
    bool hasMomentaryStyle_ = false;
    bool momentaryAction_ = false;
    ButtonType buttonType_ = ButtonType::MomentaryPush;
    bool isHighlighted_ = false;
    bool isEnabledInternally_ = true;
    bool initialized_ = false;
    bool tracksHover_ = false;
    int tag_ = 0;
    SkinImage image_;
    SkinImage alternateImage_;
    SkinImage defaultImage_;
};
