/*
 * Runs xdg-email as a child process for one message and reports through a stored callback whether
 * it ended normally with status zero. compose stores the callback and starts the process with both
 * outputs discarded. The finished signal and a failure to start both lead to finish, which
 * schedules the process for deletion and calls the callback.
 */
#include "sharing/mail/EmailComposer.h"

QStringList EmailComposer::arguments(const QString& subject, const QString& body,
                                     const QString& attachmentPath)
{
    return {QStringLiteral("--utf8"),
            QStringLiteral("--subject"),
            subject,
            QStringLiteral("--body"),
            body,
            QStringLiteral("--attach"),
            attachmentPath};
}

EmailComposer::EmailComposer(QObject* parent) : QObject(parent)
{
}

void EmailComposer::compose(const QString& subject, const QString& body,
                            const QString& attachmentPath, std::function<void(bool composed)> done)
{
    done_ = std::move(done);
    process_ = new QProcess(this);
    // The tool's own output means nothing to the user.
    process_->setStandardOutputFile(QProcess::nullDevice());
    process_->setStandardErrorFile(QProcess::nullDevice());
    connect(process_, &QProcess::finished, this, [this](int exitCode, QProcess::ExitStatus status) {
        finish(status == QProcess::NormalExit && exitCode == 0);
    });
    connect(process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            finish(false);
    });
    process_->start(program, arguments(subject, body, attachmentPath));
}

void EmailComposer::finish(bool composed)
{
    if (process_)
        process_->deleteLater();
    // Clearing done_ before the call means any second finish for the same message calls nothing.
    if (auto done = std::exchange(done_, nullptr))
        done(composed);
}
