#pragma once
// Opens a new message in the user's mail client through xdg-email, with a subject, a body and
// one attached file. The tool is started with an argument vector (no shell) and found on PATH;
// the answer comes from its exit: a tool that cannot start or ends with a non-zero status means
// no mail client took the message.
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>

class EmailComposer : public QObject {
    Q_OBJECT
public:
    static inline const QString program = QStringLiteral("xdg-email");
    // The tool's arguments for a message (UTF-8 texts).
    static QStringList arguments(const QString& subject, const QString& body,
                                 const QString& attachmentPath);

    explicit EmailComposer(QObject* parent = nullptr);

    // Starts the tool; done(true) when it ended well, done(false) otherwise, on the main thread.
    // One message at a time per composer.
    void compose(const QString& subject, const QString& body, const QString& attachmentPath,
                 std::function<void(bool composed)> done);

private:
    void finish(bool composed);

    QPointer<QProcess> process_;
    std::function<void(bool)> done_;
};
