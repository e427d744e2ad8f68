#pragma once
// The kit's label: its text is a localisation key, drawn in the label's font and colour with a
// soft drop shadow (unless noNeedShadow), optionally underlined, optionally flanked by two thin
// lines when centred; a double-click can go to a delegate (a slider restores its default).
//
// Set the options, then call awakeFromNib() once to build the text and the side lines, as the
// views that lay out labels in code do.
#include "kit/DelegatePointer.h"
#include "kit/StyledText.h"

#include <QColor>
#include <QWidget>

class QKView;
class TLAttributedTextField;

class TLAttributedTextFieldDelegate : public KitDelegate {
public:
    // Whether the delegate takes double-clicks; when it does not, they go on as ordinary clicks.
    virtual bool answersDoubleClickFromTextField() const { return false; }
    virtual void doubleClickFromTextField(TLAttributedTextField* /*field*/) {}
};

class TLAttributedTextField : public QWidget {
    Q_OBJECT
public:
    // Size of label text unless set otherwise, in points.
    static constexpr double kDefaultPointSize = 12.0;

    explicit TLAttributedTextField(QWidget* parent = nullptr);

    void awakeFromNib();

    // The localised text (a key without a translation stays as it is).
    QString stringValue() const { return attributed_.text; }
    void setStringValue(const QString& key);
    // Sets the text as it stands, without lookup (the text the field starts with, before
    // awakeFromNib localises it).
    void setRawStringValue(const QString& text);

    // Recolours the built text; the label's own text colour (used when the text is next built)
    // stays. A label without text keeps its empty text.
    void setTextColor(const QColor& color);
    QColor textColor() const { return textColor_; }
    void setLabelTextColor(const QColor& color) { textColor_ = color; }

    Qt::Alignment alignment() const { return alignment_; }
    void setAlignment(Qt::Alignment alignment);

    QString placeholderString() const { return placeholder_; }
    void setPlaceholderString(const QString& placeholder);

    bool drawHorizontalLine() const { return drawHorizontalLine_; }
    void setDrawHorizontalLine(bool draw) { drawHorizontalLine_ = draw; }
    bool noNeedShadow() const { return noNeedShadow_; }
    void setNoNeedShadow(bool noShadow) { noNeedShadow_ = noShadow; }
    bool underlineText() const { return underlineText_; }
    void setUnderlineText(bool underline) { underlineText_ = underline; }

    TLAttributedTextFieldDelegate* textFieldDelegate() const { return delegate_.get(); }
    void setTextFieldDelegate(TLAttributedTextFieldDelegate* delegate);

    // The size the text needs within the field's width and height.
    QSizeF textSize() const;
    const StyledText& attributedStringValue() const { return attributed_; }
    bool isTextBuilt() const { return built_; }
    static QColor horisontalLineColor();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void customInitialization();
    void localizePlaceholder();
    void addSideLines();
    // The text as the label shows it before the attribute pass: its font, colour and alignment.
    StyledText plainText(const QString& text) const;
    bool takesDoubleClicks() const;

    StyledText attributed_;
    QColor textColor_;
    Qt::Alignment alignment_ = Qt::AlignLeft;
    QString placeholder_;
    bool built_ = false;
    bool drawHorizontalLine_ = false;
    bool noNeedShadow_ = false;
    bool underlineText_ = false;
    DelegatePointer<TLAttributedTextFieldDelegate> delegate_;
};
