#pragma once
// The "More Info" link of a quick-help bubble: a borderless button that shows its title
// underlined in the link colour, with a pointing-hand cursor.
#include <QAbstractButton>
#include <QColor>

class HelpMoreInfoButton : public QAbstractButton {
    Q_OBJECT
public:
    // The link colour: RGB 146, 60, 21.
    static QColor linkColor() { return QColor(146, 60, 21); }

    explicit HelpMoreInfoButton(QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QString title() const { return text(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
