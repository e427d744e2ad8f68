#pragma once
// A later launch's side of the one running Quorvel: hands its request to the process that owns
// the name on the session bus, with Open for files and addresses or Activate without any, and
// waits a few seconds at most for the answer. The caller decides what to do when nobody answers.
#include <QDBusConnection>
#include <QStringList>

class InstanceForwarder {
public:
    // How long the running Quorvel may take to answer, in milliseconds.
    static constexpr int kAnswerTimeout = 5000;

    explicit InstanceForwarder(QDBusConnection bus, int answerTimeout = kAnswerTimeout);

    // True once the running Quorvel has answered; false when none owns the name, the call
    // failed or no answer came in time.
    bool forward(const QStringList& uris) const;

private:
    QDBusConnection bus_;
    int answerTimeout_;
};
