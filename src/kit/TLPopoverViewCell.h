#pragma once
// One row of the list popover: a background in the list's grey (orange under the mouse), the
// title indented by 20 points and cut with an ellipsis when too long, a check mark at the left of
// the current choice (dark on the orange row, orange on the grey one) and an optional separator
// line at the bottom. The row draws; the popover tracks the mouse.
#include "kit/QKView.h"
#include "kit/SkinImageView.h"

#include <QFont>
#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <memory>

class TLPopoverViewCell : public QWidget {
    Q_OBJECT
public:
    // Colours of the list: the grey of rows and background, the orange of the row under the mouse.
    static QColor listGrey();
    static QColor highlightOrange();
    // Indent of the title, in points.
    static constexpr double kTitleIndent = 20.0;

    // A row of the given size showing title in font.
    TLPopoverViewCell(const QString& title, const QFont& font, QSize size,
                      QWidget* parent = nullptr);

    QString title() const { return title_; }
    const QFont& titleFont() const { return font_; }

    // The row is under the mouse: orange background, dark title.
    void select();
    // The row is not under the mouse: grey background, white title.
    void deselect();
    bool selected() const { return selected_; }
    // Only stores the flag.
    void setSelected(bool selected) { selected_ = selected; }

    bool checked() const { return checked_; }
    void setChecked(bool checked);

    // This widget holds the row's views.
    QWidget* contentView() { return this; }
    QKView* backgroundView() const { return backgroundView_; }
    QKView* bottomSeparator() const { return bottomSeparator_; }
    SkinImageView* checkImageView() const { return checkImageView_; }
    QLabel* titleField() const { return titleField_; }
    // Name of the check image shown; empty without one.
    QString checkImageName() const;

    // A new row with the same title, font and size.
    std::unique_ptr<TLPopoverViewCell> copy() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showTitle(const QColor& color);
    void showCheckImage();

    QString title_;
    QFont font_;
    QPointer<QKView> backgroundView_;
    QPointer<QLabel> titleField_;
    QPointer<SkinImageView> checkImageView_;
    QPointer<QKView> bottomSeparator_;
    bool checked_ = false;
    bool selected_ = false;
};
