// ModalWindowLoop: a stack of nested event loops, each with its window. A window destroyed while
// its loop runs ends that loop, so a caller never waits on a window that is gone.
#include "platform/ui/ModalWindowLoop.h"

#include <QEventLoop>

#include <vector>

namespace {

struct Session {
    QEventLoop* loop;
    QPointer<QWidget> window;
};

std::vector<Session>& sessions()
{
    static std::vector<Session> stack;
    return stack;
}

} // namespace

int ModalWindowLoop::runModalForWindow(QWidget* window)
{
    if (window == nullptr)
        return 0;
    QEventLoop loop;
    sessions().push_back({&loop, window});
    const auto ended =
        QObject::connect(window, &QObject::destroyed, &loop, [&loop] { loop.exit(0); });
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    window->raise();
    window->activateWindow();
    const int code = loop.exec(QEventLoop::DialogExec);
    QObject::disconnect(ended);
    sessions().pop_back();
    return code;
}

void ModalWindowLoop::stopModal(int code)
{
    if (!sessions().empty())
        sessions().back().loop->exit(code);
}

void ModalWindowLoop::stopModalForWindow(const QWidget* window, int code)
{
    for (Session& session : sessions()) {
        if (window != nullptr && session.window == window)
            session.loop->exit(code);
    }
}

QWidget* ModalWindowLoop::modalWindow()
{
    return sessions().empty() ? nullptr : sessions().back().window.data();
}
