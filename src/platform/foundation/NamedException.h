#pragma once
// An exception for the few programming errors that the network code raises rather than reports:
// a name that says what went wrong ("FileExistsAtCachePath", "AttemptToAddInvalidRequest") and a
// reason written for the developer who meets it. Callers that want to go on catch it by name.
#include <QString>

#include <stdexcept>

class NamedException : public std::runtime_error {
public:
    NamedException(QString name, QString reason);

    const QString& name() const { return name_; }
    const QString& reason() const { return reason_; }

private:
    QString name_;
    QString reason_;
};
