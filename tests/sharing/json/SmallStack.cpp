// runOnSmallStack: a QThread with its stack size set before it starts.
#include "SmallStack.h"

#include <QDeadlineTimer>
#include <QThread>

#include <memory>

namespace jsontest {

bool runOnSmallStack(const std::function<void()>& work)
{
    std::unique_ptr<QThread> thread(QThread::create(work));
    thread->setStackSize(smallStackBytes);
    thread->start();
    return thread->wait(QDeadlineTimer(std::chrono::seconds(120)));
}

} // namespace jsontest
