#pragma once
// An application's credentials at one web service: the consumer key it is known by and the
// consumer secret that, with a token's secret, keys every request signature.
#include <QString>

class OAConsumer {
public:
    OAConsumer(QString key, QString secret) : key_(std::move(key)), secret_(std::move(secret)) {}

    const QString& key() const { return key_; }
    const QString& secret() const { return secret_; }

private:
    QString key_;
    QString secret_;
};
