#pragma once
// One fact of the facts store: a line of text.
#include <QString>

class MyMessage {
public:
    explicit MyMessage(QString str) : m_msg_(std::move(str)) {}
    const QString& m_msg() const { return m_msg_; }

private:
    QString m_msg_;
};
