// OAuthCallbackCheck: the state comes from the system's random source; comparisons take the same
// time wherever the texts differ, so timing tells nothing about how much of a guess was right.
#include "sharing/OAuthCallbackCheck.h"

#include <QRandomGenerator>

#include <openssl/crypto.h>

#include <array>

namespace {

bool sameText(const QString& a, const QString& b)
{
    const QByteArray left = a.toUtf8();
    const QByteArray right = b.toUtf8();
    return left.size() == right.size() &&
           CRYPTO_memcmp(left.constData(), right.constData(), size_t(left.size())) == 0;
}

} // namespace

QString OAuthCallbackCheck::makeState()
{
    std::array<quint32, stateBits / 32> words;
    QRandomGenerator::system()->fillRange(words.data(), qsizetype(words.size()));
    const QByteArray bytes(reinterpret_cast<const char*>(words.data()), qsizetype(sizeof words));
    return QString::fromLatin1(bytes.toHex());
}

QString OAuthCallbackCheck::begin()
{
    reset();
    state_ = makeState();
    return OAuthCallbackURL::base + QStringLiteral("?state=") + state_;
}

void OAuthCallbackCheck::expectRequestToken(const QString& requestToken)
{
    requestToken_ = requestToken;
}

bool OAuthCallbackCheck::accept(const OAuthCallbackURL::Parameters& parameters)
{
    if (!isWaiting())
        return false;
    if (!sameText(parameters.state, state_) || !sameText(parameters.requestToken, requestToken_))
        return false;
    reset();
    return true;
}

void OAuthCallbackCheck::reset()
{
    state_.clear();
    requestToken_.clear();
}
