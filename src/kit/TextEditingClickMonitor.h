#pragma once
// Watches the left-button presses in one window: when text is being edited there (the focus is on
// a text editor), each press posts "resignFirstResponderFromNotification", so that styled text
// views end their editing when the user clicks elsewhere. The press itself always goes on as usual.
//
// The notification's sender is the press event; its user info holds "window" (the top-level
// widget, as a QObject*) and "locationInWindow" (the press in the window's Qt coordinates,
// QPointF).
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QString>

class QWidget;

class TextEditingClickMonitor : public QObject {
    Q_OBJECT
public:
    static inline const QString kNotification =
        QStringLiteral("resignFirstResponderFromNotification");

    // Monitors window until the monitor or the window goes.
    explicit TextEditingClickMonitor(QWidget* window);
    ~TextEditingClickMonitor() override;

    // True when the widget edits text (line edits, text edits, spin boxes).
    static bool isTextEditor(const QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> window_;
    // The last press handled: a press that bubbles up through parents is seen once per widget.
    quint64 lastTimestamp_ = 0;
    QPointF lastGlobalPosition_{-1e9, -1e9};
};
