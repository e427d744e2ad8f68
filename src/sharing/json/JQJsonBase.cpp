// JQJsonBase: the error trace with its chain of underlying errors, and the nesting guard.
#include "sharing/json/JQJsonBase.h"

#include "sharing/json/Value.h"

#include <QVariant>

void JQJsonBase::addErrorWithCode(int code, const QString& description)
{
    // Each new error wraps the current last one, so the tail of the trace holds the whole chain
    // down to the innermost cause.
    QVariantMap userInfo{{Error::localizedDescriptionKey, description}};
    if (!errorTrace_.isEmpty())
        userInfo.insert(Error::underlyingErrorKey, QVariant::fromValue(errorTrace_.last()));
    errorTrace_.append(Error(errorDomain, code, userInfo));
    notifyObserver();
}

void JQJsonBase::clearErrorTrace()
{
    // An already empty trace is left alone without a call to the observer, so a parse that follows
    // a success fires nothing here.
    if (errorTrace_.isEmpty())
        return;
    errorTrace_.clear();
    notifyObserver();
}

void JQJsonBase::setErrorTrace(QList<Error> trace)
{
    errorTrace_ = std::move(trace);
    notifyObserver();
}

bool JQJsonBase::enterLevel()
{
    // With maxDepth 2, "[[[" fails at the third bracket, because depth becomes 3. Failing paths
    // return without leaveLevel, and resetDepth at the next parse sets the depth back to zero.
    const unsigned limit =
        maxDepth_ == 0 || maxDepth_ > json::nestingCeiling ? json::nestingCeiling : maxDepth_;
    if (++depth_ <= limit)
        return true;
    addErrorWithCode(NestedTooDeep, QStringLiteral("Nested too deep"));
    return false;
}

void JQJsonBase::notifyObserver() const
{
    if (observer_)
        observer_();
}
