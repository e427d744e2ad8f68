// AuthenticationChallenge: a reader of the challenge grammar of HTTP authentication (a scheme, then
// either one token68 or a list of name=value parameters whose values are tokens or quoted
// strings). After a scheme, a word followed by "=" and a value is a parameter; any other word
// starts the next challenge.
#include "platform/net/AuthenticationChallenge.h"

namespace {

class ChallengeReader {
public:
    explicit ChallengeReader(const QString& line) : text_(line) {}

    void readInto(QList<AuthenticationChallenge>& challenges)
    {
        for (;;) {
            skipSeparators();
            const QString scheme = word();
            if (scheme.isEmpty())
                return;
            AuthenticationChallenge challenge;
            challenge.scheme = scheme;
            const bool wellFormed = readBody(challenge);
            challenges.append(challenge);
            if (!wellFormed)
                return;
        }
    }

private:
    static bool isTokenCharacter(QChar c)
    {
        static const QString extra = QStringLiteral("!#$%&'*+-.^_`|~");
        return c.unicode() < 128 && (c.isLetterOrNumber() || extra.contains(c));
    }
    // token68 also allows "/" (base64) besides the token characters it shares.
    static bool isToken68Character(QChar c) { return isTokenCharacter(c) || c == QLatin1Char('/'); }

    bool atEnd() const { return position_ >= text_.size(); }
    QChar peek() const { return atEnd() ? QChar() : text_.at(position_); }

    void skipSpaces()
    {
        while (!atEnd() && (peek() == QLatin1Char(' ') || peek() == QLatin1Char('\t')))
            ++position_;
    }

    void skipSeparators()
    {
        while (!atEnd() && (peek() == QLatin1Char(',') || peek().isSpace()))
            ++position_;
    }

    QString word()
    {
        const qsizetype start = position_;
        while (!atEnd() && isToken68Character(peek()))
            ++position_;
        return text_.mid(start, position_ - start);
    }

    qsizetype countEquals()
    {
        qsizetype count = 0;
        while (!atEnd() && peek() == QLatin1Char('=')) {
            ++position_;
            ++count;
        }
        return count;
    }

    bool atItemEnd()
    {
        skipSpaces();
        return atEnd() || peek() == QLatin1Char(',');
    }

    // A quoted string with its backslash escapes undone; false when it is not closed.
    bool quotedString(QString& value)
    {
        ++position_; // the opening quote
        while (!atEnd()) {
            QChar c = text_.at(position_++);
            if (c == QLatin1Char('"'))
                return true;
            if (c == QLatin1Char('\\') && !atEnd())
                c = text_.at(position_++);
            value.append(c);
        }
        return false;
    }

    bool value(QString& result)
    {
        skipSpaces();
        if (peek() == QLatin1Char('"'))
            return quotedString(result);
        result = word();
        return !result.isEmpty();
    }

    // After the scheme: a token68, parameters, or nothing. False when the line is malformed.
    bool readBody(AuthenticationChallenge& challenge)
    {
        for (bool first = true;; first = false) {
            skipSpaces();
            const qsizetype itemStart = position_;
            const QString name = word();
            skipSpaces();
            const qsizetype equals = countEquals();
            if (name.isEmpty())
                return atItemEnd();
            if (first && atItemEnd()) {
                challenge.token = name + QString(equals, QLatin1Char('='));
                return true;
            }
            if (equals == 0) {
                position_ = itemStart; // a word alone is the next challenge's scheme
                return true;
            }
            QString text;
            if (equals > 1 || !value(text) || !atItemEnd())
                return false;
            challenge.parameters.insert(name.toLower(), text);
            skipSeparators();
        }
    }

    const QString& text_;
    qsizetype position_ = 0;
};

} // namespace

QList<AuthenticationChallenge> AuthenticationChallenge::parse(const QStringList& lines)
{
    QList<AuthenticationChallenge> challenges;
    for (const QString& line : lines)
        ChallengeReader(line).readInto(challenges);
    return challenges;
}
