#pragma once
// The header fields of an HTTP message. Names compare without regard to case; a field keeps the
// spelling it was first given and its place in the order of first insertion. A received field that
// repeats is joined onto the first with ", ", while every received line stays readable on its own
// (Set-Cookie and authentication challenges cannot be joined safely).
#include <QString>
#include <QStringList>

#include <vector>

class HttpHeaders {
public:
    struct Field {
        QString name;
        QString value;
        QStringList lines; // each received value of the field, in order
    };

    // Adds one received line: joined onto an existing field of the same name.
    void append(const QString& name, const QString& value);
    // Gives name this value alone, keeping the field's place when it exists.
    void set(const QString& name, const QString& value);
    void remove(const QString& name);

    bool contains(const QString& name) const;
    // The (joined) value; empty when the field is absent.
    QString value(const QString& name) const;
    // Every received line of the field; empty when absent.
    QStringList lines(const QString& name) const;

    const std::vector<Field>& fields() const { return fields_; }
    bool isEmpty() const { return fields_.empty(); }
    std::size_t size() const { return fields_.size(); }

    // A field name is a token; a value holds no line breaks and no NUL, so that nothing can be
    // smuggled into the message.
    static bool isValidName(const QString& name);
    static bool isValidValue(const QString& value);

    bool operator==(const HttpHeaders& other) const;

private:
    const Field* find(const QString& name) const;
    Field* find(const QString& name);

    std::vector<Field> fields_;
};
