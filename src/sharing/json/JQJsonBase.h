#pragma once
// What the string parser and writer share: the nesting limit, the current nesting depth during one
// parse or write, and the error trace. The trace lists errors from the innermost cause (first) to
// the outermost (last); each error carries the one before it as its underlying error. It is
// dropped at the start of every parse or write. An observer, when set, hears of every change.
//
// maxDepth 0 means "no limit of its own": nesting then stops at json::nestingCeiling, as it does
// for any maxDepth above the ceiling, so that no input exhausts the stack.
#include "platform/foundation/Error.h"

#include <QList>
#include <QString>

#include <functional>

class JQJsonBase {
public:
    static inline const QString errorDomain = QStringLiteral("org.quorvel.JSON.ErrorDomain");
    static constexpr unsigned defaultMaxDepth = 512;

    enum Code {
        UnsupportedType = 1,
        MalformedNumber = 2,
        SyntaxError = 3,
        NotContainer = 4,
        ControlCharacter = 5,
        BadUnicodeEscape = 6,
        NestedTooDeep = 7,
        IllegalEscape = 8,
        TrailingComma = 9,
        GarbageAfterJson = 10,
        UnexpectedEnd = 11,
        NoInput = 12,
    };

    virtual ~JQJsonBase() = default;

    virtual unsigned maxDepth() const { return maxDepth_; }
    virtual void setMaxDepth(unsigned maxDepth) { maxDepth_ = maxDepth; }
    unsigned depth() const { return depth_; }

    const QList<Error>& errorTrace() const { return errorTrace_; }
    void addErrorWithCode(int code, const QString& description);
    void clearErrorTrace();

    // Called after every change of the error trace.
    void setErrorTraceObserver(std::function<void()> observer) { observer_ = std::move(observer); }

protected:
    void setErrorTrace(QList<Error> trace);

    void resetDepth() { depth_ = 0; }
    // Steps one level deeper; false, with error 7 added, beyond the limit.
    bool enterLevel();
    void leaveLevel() { --depth_; }

private:
    void notifyObserver() const;

    unsigned maxDepth_ = defaultMaxDepth;
    unsigned depth_ = 0;
    QList<Error> errorTrace_;
    std::function<void()> observer_;
};
