#pragma once
// The in-window dialog's push button (Cancel, OK, Done): a three-part skin drawn to the button's
// width, 31 points high (45 for the big size), dimmed to 0.6 while pressed, with a white centred
// title raised by two points. A key equivalent (Escape, Return) clicks it while its window is
// active and the button is shown and enabled.
#include "kit/SkinImage.h"
#include "kit/StyledText.h"

#include <QAbstractButton>
#include <QKeySequence>
#include <QPointer>

class QShortcut;

class QKDialogButton : public QAbstractButton {
    Q_OBJECT
public:
    // Heights of the two sizes, and the alpha of the pressed image.
    static constexpr double kNormalHeight = 31.0;
    static constexpr double kBigHeight = 45.0;
    static constexpr double kPressedAlpha = 0.6;

    explicit QKDialogButton(QWidget* parent = nullptr);

    // 0 normal, any other value big; rebuilds the images.
    int buttonSizeType() const { return buttonSizeType_; }
    void setButtonSizeType(int type);
    // Builds the normal and the pressed image for the current width and size type.
    void validateImages();
    // Restyles the title: white, centred, baseline raised by 2.
    void validateTitle();

    // The title as shown (already localised by the caller).
    QString title() const { return title_.text; }
    void setTitle(const QString& title);
    const StyledText& attributedTitle() const { return title_; }

    const SkinImage& image() const { return image_; }
    const SkinImage& alternateImage() const { return alternateImage_; }

    // An empty sequence removes the key equivalent.
    void setKeyEquivalent(const QKeySequence& key);
    QKeySequence keyEquivalent() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    SkinImage skinImage(double height, double alpha) const;

    int buttonSizeType_ = 0;
    StyledText title_;
    SkinImage image_;
    SkinImage alternateImage_;
    QPointer<QShortcut> shortcut_;
};
