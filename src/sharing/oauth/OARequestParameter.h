#pragma once
// One name and value of a signed request: a form field, a query pair or a protocol parameter
// ("oauth_..."). Encoded forms follow the percent-encoding that signatures are made over.
#include <QList>
#include <QString>

class OARequestParameter {
public:
    OARequestParameter(QString name, QString value)
        : name_(std::move(name)), value_(std::move(value))
    {
    }

    const QString& name() const { return name_; }
    const QString& value() const { return value_; }

    QString URLEncodedName() const;
    QString URLEncodedValue() const;
    // "name=value", both encoded.
    QString URLEncodedNameValuePair() const;

    bool operator==(const OARequestParameter& other) const = default;

private:
    QString name_;
    QString value_;
};

using OARequestParameters = QList<OARequestParameter>;
