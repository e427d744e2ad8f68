#pragma once
// An error as the rest of the system reports it: a domain, a numbered code and a dictionary of
// details. The description shown to the user sits under the key Error::localizedDescriptionKey.
#include <QString>
#include <QVariantMap>

class Error {
public:
    static inline const QString localizedDescriptionKey = QStringLiteral("NSLocalizedDescription");
    static inline const QString underlyingErrorKey = QStringLiteral("NSUnderlyingError");
    // Errors of the operating system: errno values, and the status codes of file operations.
    static inline const QString posixDomain = QStringLiteral("NSPOSIXErrorDomain");
    static inline const QString osStatusDomain = QStringLiteral("NSOSStatusErrorDomain");

    // An errno value with the system's text for it.
    static Error fromErrno(int code);

    Error() = default;
    Error(QString domain, long code, QVariantMap userInfo = {})
        : domain_(std::move(domain)), code_(code), userInfo_(std::move(userInfo))
    {
    }

    const QString& domain() const { return domain_; }
    long code() const { return code_; }
    const QVariantMap& userInfo() const { return userInfo_; }
    // The user-facing text, or a generic one naming the domain and code when none was given.
    QString localizedDescription() const;

    bool operator==(const Error& other) const = default;

private:
    QString domain_;
    long code_ = 0;
    QVariantMap userInfo_;
};
