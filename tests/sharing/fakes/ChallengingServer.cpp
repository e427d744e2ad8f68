// ChallengingServer: the checks run on the server's thread under the object's mutex.
#include "sharing/fakes/ChallengingServer.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRegularExpression>
#include <QString>
#include <QtEndian>

namespace testsupport {
namespace {

QByteArray utf16(const std::string& text)
{
    const QString string = QString::fromStdString(text);
    // The raw QString code units in host byte order, two bytes per unit, with no terminator.
    return QByteArray(reinterpret_cast<const char*>(string.utf16()), string.size() * 2);
}

std::string hexHash(const std::string& text, QCryptographicHash::Algorithm algorithm)
{
    return QCryptographicHash::hash(QByteArray::fromStdString(text), algorithm)
        .toHex()
        .toStdString();
}

std::map<std::string, std::string> digestParameters(const std::string& authorization)
{
    // Matches key=value pairs whose value is either quoted, possibly holding backslash escapes,
    // commas and spaces, or runs unquoted up to a comma or whitespace.
    static const QRegularExpression pair(
        QStringLiteral("(\\w+)=(?:\"((?:[^\"\\\\]|\\\\.)*)\"|([^,\\s]+))"));
    std::map<std::string, std::string> parameters;
    auto matches = pair.globalMatch(QString::fromStdString(authorization));
    while (matches.hasNext()) {
        const auto match = matches.next();
        // Capture 2 is null only when the unquoted alternative matched, so an empty quoted value
        // still counts as quoted.
        QString value = match.captured(2).isNull() ? match.captured(3) : match.captured(2);
        // Unescapes by dropping each backslash and keeping the character after it, e.g. a\"b
        // becomes a"b.
        value.replace(QRegularExpression(QStringLiteral("\\\\(.)")), QStringLiteral("\\1"));
        // Keys are lowercased, and a repeated key keeps its last value.
        parameters[match.captured(1).toLower().toStdString()] = value.toStdString();
    }
    return parameters;
}

// A (length, length, offset) field of an NTLM message.
QByteArray field(const QByteArray& message, int at)
{
    // A field needs eight bytes (two lengths and an offset), so a short message yields an empty
    // field rather than a read past the end.
    if (message.size() < at + 8)
        return {};
    const int length = qFromLittleEndian<quint16>(message.constData() + at);
    const int offset = int(qFromLittleEndian<quint32>(message.constData() + at + 4));
    // mid clamps to the message, so an offset or length past the end gives a shorter or empty
    // field.
    return message.mid(offset, length);
}

QByteArray challengeMessage(const QByteArray& serverChallenge)
{
    const QByteArray targetInfo =
        QByteArray::fromHex("02000e00") + utf16("QUORVEL") + QByteArray(4, '\0');
    QByteArray message("NTLMSSP\0\2\0\0\0", 12);
    message +=
        QByteArray::fromHex("0000000038000000") + QByteArray::fromHex("05028a00"); // no name; flags
    message += serverChallenge + QByteArray(8, '\0');
    char info[8];
    qToLittleEndian<quint16>(quint16(targetInfo.size()), info);
    qToLittleEndian<quint16>(quint16(targetInfo.size()), info + 2);
    qToLittleEndian<quint32>(56, info + 4);
    // The header takes 12+8+4 bytes, the challenge and the zeros after it 16, the target-info
    // field 8 and the zeros 8, so the target info begins at 56, which is the offset written into
    // its field.
    return message + QByteArray(info, 8) + QByteArray(8, '\0') + targetInfo;
}

} // namespace

ChallengingServer::ChallengingServer(Scheme scheme, Account account,
                                     ScriptedServer::Options options)
    : scheme_(scheme), account_(std::move(account)), server_(options)
{
}

void ChallengingServer::protect(const std::string& path, const ServerScript& success)
{
    // success is captured by value, so each request to path gets the same answer once it is
    // accepted.
    server_.on(path, [this, success](const RecordedRequest& request) {
        return answer(request, false, success);
    });
}

void ChallengingServer::protectAsProxy(const std::string& path)
{
    server_.on(path, [this](const RecordedRequest& request) {
        return answer(request, true, ServerScript::respond(200, "welcome through the proxy"));
    });
}

void ChallengingServer::tunnelAsProxy(const std::string& target)
{
    server_.on(target, [this](const RecordedRequest& request) {
        // relay() answers an accepted request, such as a CONNECT for target, by passing the
        // connection through.
        return answer(request, true, ServerScript::relay());
    });
}

void ChallengingServer::answerStaleNonces(int count)
{
    std::lock_guard lock(mutex_);
    staleNonces_ = count;
}

int ChallengingServer::acceptances() const
{
    std::lock_guard lock(mutex_);
    return acceptances_;
}

std::vector<std::string> ChallengingServer::ntlmLegs() const
{
    std::lock_guard lock(mutex_);
    return ntlmLegs_;
}

ServerScript ChallengingServer::answer(const RecordedRequest& request, bool asProxy,
                                       ServerScript success)
{
    // One lock covers the whole check, so the nonce, the stale count, the NTLM challenges and the
    // counters change together for each request.
    std::lock_guard lock(mutex_);
    const Verdict verdict =
        verify(request, request.header(asProxy ? "Proxy-Authorization" : "Authorization"));
    if (verdict.accepted) {
        ++acceptances_;
        return success;
    }
    // A refusal answers 401 with WWW-Authenticate, or 407 with Proxy-Authenticate as a proxy,
    // carrying the verdict's challenge.
    return ServerScript::respond(
        asProxy ? 407 : 401, "who are you?",
        {{asProxy ? "Proxy-Authenticate" : "WWW-Authenticate", verdict.challenge}});
}

ChallengingServer::Verdict ChallengingServer::verify(const RecordedRequest& request,
                                                     const std::string& authorization)
{
    switch (scheme_) {
    case Scheme::Basic:
        return verifyBasic(authorization);
    case Scheme::Digest:
    case Scheme::DigestSha256:
        return verifyDigest(request, authorization);
    case Scheme::Ntlm:
        return verifyNtlm(request, authorization);
    }
    // Reached only for a value outside the enum; the default verdict refuses with an empty
    // challenge.
    return {};
}

ChallengingServer::Verdict ChallengingServer::verifyBasic(const std::string& authorization) const
{
    const std::string expected =
        "Basic " +
        QByteArray::fromStdString(account_.user + ":" + account_.password).toBase64().toStdString();
    // An exact string comparison, so any other case or spacing in the header is refused.
    return {authorization == expected, "Basic realm=\"" + realm + "\""};
}

std::string ChallengingServer::digestChallenge(bool stale)
{
    // Each challenge gets a fresh nonce, e.g. "nonce-1/x+y=" and then "nonce-2/x+y=", so an answer
    // to an earlier challenge stops matching.
    nonce_ = "nonce-" + std::to_string(++nonceNumber_) + "/x+y=";
    const std::string algorithm = scheme_ == Scheme::DigestSha256 ? "SHA-256" : "MD5";
    // The opaque value holds a comma, so a client has to keep it quoted for the opaque check below
    // to pass.
    return "Digest realm=\"" + realm + "\", qop=\"auth\", algorithm=" + algorithm + ", nonce=\"" +
           nonce_ + "\", opaque=\"opaque, value\"" + (stale ? ", stale=true" : "");
}

ChallengingServer::Verdict ChallengingServer::verifyDigest(const RecordedRequest& request,
                                                           const std::string& authorization)
{
    // operator[] turns any missing parameter into an empty string, so a missing nc or cnonce still
    // yields a comparable expected response.
    auto p = digestParameters(authorization);
    const auto hashAlgorithm =
        scheme_ == Scheme::DigestSha256 ? QCryptographicHash::Sha256 : QCryptographicHash::Md5;
    const auto h = [&](const std::string& text) { return hexHash(text, hashAlgorithm); };
    const std::string expected =
        h(h(account_.user + ":" + realm + ":" + account_.password) + ":" + nonce_ + ":" + p["nc"] +
          ":" + p["cnonce"] + ":auth:" + h(request.method + ":" + request.target));
    // nonce_ is empty until the first challenge, so the first Digest request is always refused and
    // gets a challenge.
    const bool right = authorization.rfind("Digest ", 0) == 0 && !nonce_.empty() &&
                       p["nonce"] == nonce_ && p["username"] == account_.user &&
                       p["uri"] == request.target && p["qop"] == "auth" &&
                       p["opaque"] == "opaque, value" && p["response"] == expected;
    // With answerStaleNonces(1), the first right answer is refused with stale=true and a new
    // nonce, and the next right answer to that nonce is accepted.
    if (right && staleNonces_ == 0)
        return {true, {}};
    if (right)
        --staleNonces_;
    // A wrong answer also gets a fresh nonce, with no stale flag.
    return {false, digestChallenge(right)};
}

ChallengingServer::Verdict ChallengingServer::verifyNtlm(const RecordedRequest& request,
                                                         const std::string& authorization)
{
    // Without an "NTLM " prefix the client just gets the bare offer, and no leg is recorded.
    if (authorization.rfind("NTLM ", 0) != 0)
        return {false, "NTLM"};
    const QByteArray message =
        QByteArray::fromBase64(QByteArray::fromStdString(authorization.substr(5)));
    // A message under 12 bytes counts as type 0, so it and any type other than 1 are recorded and
    // checked as an AUTHENTICATE.
    const int type = message.size() >= 12 ? message.at(8) : 0;
    ntlmLegs_.push_back(std::to_string(request.connection) +
                        (type == 1 ? ":NEGOTIATE" : ":AUTHENTICATE"));
    if (type == 1) {
        // The server challenge is eight bytes derived from the connection, e.g. connection 3 gives
        // "srv3!!!!", stored so the AUTHENTICATE must arrive on the same connection.
        const QByteArray serverChallenge =
            QByteArray::fromStdString("srv" + std::to_string(request.connection))
                .leftJustified(8, '!');
        ntlmChallenges_[request.connection] = serverChallenge.toStdString();
        return {false, "NTLM " + challengeMessage(serverChallenge).toBase64().toStdString()};
    }
    const auto challenge = ntlmChallenges_.find(request.connection);
    const bool right = challenge != ntlmChallenges_.end() &&
                       ntlmProofHolds(message.toStdString(), challenge->second);
    // The challenge is dropped whatever the outcome, so each NEGOTIATE allows one AUTHENTICATE
    // attempt.
    ntlmChallenges_.erase(request.connection);
    return {right, "NTLM"};
}

bool ChallengingServer::ntlmProofHolds(const std::string& bytes,
                                       const std::string& serverChallenge) const
{
    const QByteArray message = QByteArray::fromStdString(bytes);
    // The user and domain fields must match the account's names in UTF-16 exactly, in case too.
    if (field(message, 36) != utf16(account_.user) || field(message, 28) != utf16(account_.domain))
        return false;
    const QByteArray passwordHash =
        QCryptographicHash::hash(utf16(account_.password), QCryptographicHash::Md4);
    // The key is HMAC-MD5 keyed with the MD4 hash of the password, taken over the uppercased user
    // followed by the domain as given.
    const QByteArray key = QMessageAuthenticationCode::hash(
        utf16(QString::fromStdString(account_.user).toUpper().toStdString() + account_.domain),
        passwordHash, QCryptographicHash::Md5);
    const QByteArray ntResponse = field(message, 20);
    const QByteArray blob = ntResponse.mid(16);
    // The first 16 bytes of the response must equal HMAC-MD5 of the server challenge plus the rest
    // of the response, so a response of 16 bytes or fewer fails.
    return ntResponse.size() > 16 &&
           ntResponse.left(16) ==
               QMessageAuthenticationCode::hash(QByteArray::fromStdString(serverChallenge) + blob,
                                                key, QCryptographicHash::Md5);
}

} // namespace testsupport
