#pragma once
// Keeps a window's frame in the settings under an autosave name: the saved frame is put back
// when the name is set, and every later move or resize of the window in its normal state is
// saved. A saved frame that no longer fits the screens (a monitor was unplugged, a damaged
// setting) is brought back onto the nearest screen rather than left where nobody can see it.
//
// Frames are kept in Qt's screen coordinates as [x, y, width, height].
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

#include <optional>

class UserDefaults;
class QWidget;

class WindowFrameAutosave : public QObject {
    Q_OBJECT
public:
    WindowFrameAutosave(QWidget& window, UserDefaults& defaults);

    QString frameAutosaveName() const { return name_; }
    // Restores the frame saved under name (when there is one) and saves under it from now on.
    void setFrameAutosaveName(const QString& name);
    void saveFrame() const;

    // The frame saved under name, when it is a usable rectangle.
    static std::optional<QRect> savedFrame(const UserDefaults& defaults, const QString& name);
    // frame moved (and shrunk when needed) into available, the usable area of a screen.
    static QRect constrainedToScreen(const QRect& frame, const QRect& available);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void restoreFrame();

    QPointer<QWidget> window_;
    UserDefaults& defaults_;
    QString name_;
    bool restoring_ = false;
};
