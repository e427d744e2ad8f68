// Reading challenges, choosing the scheme to answer, and the steps of each scheme as a server
// takes them: what goes out for each application and when the object stops being valid.
#include "platform/net/HTTPAuthentication.h"
#include "platform/foundation/DataBase64.h"
#include "platform/net/NtlmMessage.h"
#include "platform/net/NtlmV2Response.h"

#include <QtEndian>

#include <gtest/gtest.h>

namespace {

HttpHeaders challenges(const QStringList& lines, const QString& field = "WWW-Authenticate")
{
    // Each line becomes a separate field value under WWW-Authenticate, unless another field name
    // is given.
    HttpHeaders headers;
    for (const QString& line : lines)
        headers.append(field, line);
    return headers;
}

// A server's CHALLENGE message with the given challenge bytes and target information.
QByteArray ntlmChallenge(const QByteArray& serverChallenge, const QByteArray& targetInfo)
{
    // An 8-byte signature with its trailing NUL; the length is passed because a plain C string
    // would end at that NUL.
    QByteArray bytes("NTLMSSP\0", 8);
    bytes += QByteArray::fromHex("02000000"
                                 "00000000"
                                 "38000000"
                                 "05028a00"); // no target name, flags
    // The 8 challenge bytes, followed by 8 zero bytes.
    bytes += serverChallenge + QByteArray(8, '\0');
    char field[8];
    // The target-information field: its length written twice as 16-bit little-endian values, then
    // its 32-bit offset 56. The header is 8 + 16 + 8 + 8 + 8 + 8 = 56 bytes, so the target
    // information starts right after it.
    qToLittleEndian<quint16>(quint16(targetInfo.size()), field);
    qToLittleEndian<quint16>(quint16(targetInfo.size()), field + 2);
    qToLittleEndian<quint32>(56, field + 4);
    bytes += QByteArray(field, 8) + QByteArray(8, '\0') + targetInfo;
    return bytes;
}

QByteArray tokenOf(const QString& fieldValue)
{
    // Drops the scheme name before the first space and decodes the base64 token that follows.
    return DataBase64::dataWithBase64EncodedString(fieldValue.section(' ', 1));
}

TEST(HTTPAuthenticationTest, ChallengeLinesAreReadIntoSchemesParametersAndTokens)
{
    struct Case {
        const char* name;
        QStringList lines;
        QStringList expected; // scheme, then name=value or the token, joined with "|"
    };
    // Parameter names are lower-cased and listed alphabetically. Quoted values lose their quotes
    // and backslash escapes, and a comma inside quotes does not split. A token keeps its padding.
    // An unclosed quote drops that challenge's parameters, but the next line is still read, and an
    // empty line gives no challenge.
    const std::vector<Case> cases{
        {"basic", {"Basic realm=\"photos\""}, {"Basic|realm=photos"}},
        {"several on one line, commas in quotes",
         {"Digest realm=\"a, b\", nonce=\"x\\\"y\", qop=\"auth,auth-int\", Basic realm=r"},
         {"Digest|nonce=x\"y|qop=auth,auth-int|realm=a, b", "Basic|realm=r"}},
        {"lines kept apart", {"Negotiate", "NTLM"}, {"Negotiate", "NTLM"}},
        {"a token with padding, then a scheme",
         {"NTLM TlRMTVNTUAACAAAA==, Basic realm=\"x\""},
         {"NTLM|TlRMTVNTUAACAAAA==", "Basic|realm=x"}},
        {"upper-case names, spaces around =",
         {"Digest REALM = \"r\" , Nonce=abc"},
         {"Digest|nonce=abc|realm=r"}},
        {"an unclosed quote ends the line", {"Basic realm=\"open", "NTLM"}, {"Basic", "NTLM"}},
        {"nothing", {""}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList read;
        // Each challenge is flattened to its scheme, then its token if any, then name=value pairs,
        // all joined with "|".
        for (const AuthenticationChallenge& challenge : AuthenticationChallenge::parse(c.lines)) {
            QStringList parts{challenge.scheme};
            if (!challenge.token.isEmpty())
                parts.append(challenge.token);
            for (auto it = challenge.parameters.begin(); it != challenge.parameters.end(); ++it)
                parts.append(it.key() + '=' + it.value());
            read.append(parts.join('|'));
        }
        EXPECT_EQ(read, c.expected);
    }
}

TEST(HTTPAuthenticationTest, TheStrongestSchemeOfferedIsTaken)
{
    // A context without MD4, because its provider folder does not exist.
    const Md4Digest withoutMd4("/nonexistent/provider folder");
    struct Case {
        const char* name;
        QStringList lines;
        bool md4;
        QString method; // empty: none can be answered
        QString realm;
        bool reasonNamesMd4;
    };
    // NTLM is preferred over Digest and Digest over Basic, and within Digest SHA-256 over MD5. A
    // Digest that offers only auth-int, or an unknown algorithm, cannot be answered and is passed
    // over. Negotiate alone, or no challenge at all, gives nothing. Without MD4, NTLM gives way to
    // Basic, and when NTLM was the only choice the reason names MD4.
    const std::vector<Case> cases{
        {"all three",
         {"Basic realm=\"b\"", "Digest realm=\"d\", nonce=\"n\"", "NTLM"},
         true,
         "NTLM",
         "",
         false},
        {"digest over basic",
         {"Basic realm=\"b\", Digest realm=\"d\", nonce=\"n\""},
         true,
         "Digest",
         "d",
         false},
        {"SHA-256 over MD5",
         {"Digest realm=\"md5\", nonce=\"n\", algorithm=MD5",
          "Digest realm=\"sha\", nonce=\"n\", algorithm=SHA-256"},
         true,
         "Digest",
         "sha",
         false},
        {"auth-int alone cannot be answered",
         {"Digest realm=\"d\", nonce=\"n\", qop=\"auth-int\"", "Basic realm=\"b\""},
         true,
         "Basic",
         "b",
         false},
        {"unknown algorithm",
         {"Digest realm=\"d\", nonce=\"n\", algorithm=SHA-512-256"},
         true,
         "",
         "",
         false},
        {"negotiate alone", {"Negotiate"}, true, "", "", false},
        {"no challenge", {}, true, "", "", false},
        {"NTLM without MD4 gives way", {"NTLM", "Basic realm=\"b\""}, false, "Basic", "b", false},
        {"NTLM alone without MD4", {"NTLM"}, false, "", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString reason;
        const auto authentication = HTTPAuthentication::createFromResponse(
            challenges(c.lines), 401, &reason, c.md4 ? Md4Digest::shared() : withoutMd4);
        // An empty method stands for no authentication object.
        EXPECT_EQ(authentication ? authentication->method() : QString(), c.method);
        if (authentication) {
            EXPECT_EQ(authentication->realm(), c.realm);
        }
        EXPECT_EQ(reason.startsWith(
                      "NTLM needs MD4 from OpenSSL's legacy provider, which could not be loaded: "),
                  c.reasonNamesMd4)
            << reason.toStdString();
    }
    // Status 407 reads only Proxy-Authenticate, so the same challenge under WWW-Authenticate
    // yields nothing.
    EXPECT_FALSE(HTTPAuthentication::createFromResponse(challenges({"Basic realm=\"b\""}), 407))
        << "a proxy's answer is read from Proxy-Authenticate";
    EXPECT_TRUE(HTTPAuthentication::createFromResponse(
        challenges({"Basic realm=\"b\""}, "Proxy-Authenticate"), 407));
}

TEST(HTTPAuthenticationTest, ACredentialsRefusalMakesTheObjectInvalidUnlessItIsTheNextStep)
{
    struct Case {
        const char* name;
        QString first;
        QString next;
        bool valid;
        long code;
    };
    // After one authorization, the next challenge decides the outcome. The same scheme again means
    // the password was refused. A Digest challenge with stale=TRUE only asks for a fresh nonce and
    // stays valid. A scheme that cannot be answered gives TypeUnsupported.
    const std::vector<Case> cases{
        {"basic refused", "Basic realm=\"b\"", "Basic realm=\"b\"", false,
         HTTPAuthentication::BadPassword},
        {"digest refused", "Digest realm=\"d\", nonce=\"1\"", "Digest realm=\"d\", nonce=\"2\"",
         false, HTTPAuthentication::BadPassword},
        {"digest stale nonce", "Digest realm=\"d\", nonce=\"1\"",
         "Digest realm=\"d\", nonce=\"2\", stale=TRUE", true, 0},
        {"scheme dropped", "Basic realm=\"b\"", "Negotiate", false,
         HTTPAuthentication::TypeUnsupported},
    };
    // Credentials are user name, password and account domain; the domain stays empty for Basic and
    // Digest.
    const HTTPCredentials credentials{"ann", "secret", ""};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto authentication =
            HTTPAuthentication::createFromResponse(challenges({c.first}), 401);
        ASSERT_TRUE(authentication);
        // One authorization goes out first, so the next challenge counts as the answer to it.
        ASSERT_TRUE(authentication->authorization(credentials, "GET", "/"));
        authentication->updateFromResponse(challenges({c.next}), 401);
        Error reason;
        EXPECT_EQ(authentication->isValid(&reason), c.valid);
        if (!c.valid) {
            EXPECT_EQ(reason.domain(), HTTPAuthentication::errorDomain);
            EXPECT_EQ(reason.code(), c.code);
            // An invalid object gives no further Authorization value.
            EXPECT_EQ(authentication->authorization(credentials, "GET", "/"), std::nullopt);
        }
    }
}

TEST(HTTPAuthenticationTest, DigestCountsItsNonceAndStartsAgainWithAFreshOne)
{
    const auto authentication = HTTPAuthentication::createFromResponse(
        challenges({"Digest realm=\"r\", nonce=\"one\", qop=\"auth\", opaque=\"o\\\"q\", "
                    "algorithm=MD5-sess"}),
        401);
    ASSERT_TRUE(authentication);
    const HTTPCredentials credentials{"a\"b", "pw", ""};
    const QString first = *authentication->authorization(credentials, "POST", "/up?x=1");
    const QString second = *authentication->authorization(credentials, "POST", "/up?x=1");
    // Quoted values are escaped with a backslash, while algorithm, qop and nc go out unquoted; the
    // count is eight hex digits starting at 00000001.
    for (const char* part :
         {"Digest username=\"a\\\"b\"", "realm=\"r\"", "nonce=\"one\"", "uri=\"/up?x=1\"",
          "algorithm=MD5-sess", "opaque=\"o\\\"q\"", "qop=auth", "nc=00000001"})
        EXPECT_TRUE(first.contains(part)) << part << " in " << first.toStdString();
    EXPECT_TRUE(second.contains("nc=00000002"));
    const auto cnonce = [](const QString& value) {
        return value.section("cnonce=\"", 1).section('"', 0, 0);
    };
    // The client nonce is 32 characters long and differs between the two requests.
    EXPECT_EQ(cnonce(first).size(), 32);
    EXPECT_NE(cnonce(first), cnonce(second));

    // The stale challenge replaces the nonce, restarts the count at 1 and drops the opaque, which
    // the new challenge does not carry.
    authentication->updateFromResponse(
        challenges({"Digest realm=\"r\", nonce=\"two\", qop=\"auth\", stale=true"}), 401);
    const QString third = *authentication->authorization(credentials, "POST", "/up?x=1");
    EXPECT_TRUE(third.contains("nonce=\"two\"") && third.contains("nc=00000001"))
        << third.toStdString();
    EXPECT_FALSE(third.contains("opaque")) << "the new challenge has none";
    // applicationCount keeps counting across the nonce change: two requests on the first nonce and
    // one on the second make 3.
    EXPECT_EQ(authentication->applicationCount(), 3);
}

TEST(HTTPAuthenticationTest, NtlmTakesTwoLegsAndNoMore)
{
    const auto authentication = HTTPAuthentication::createFromResponse(challenges({"NTLM"}), 401);
    ASSERT_TRUE(authentication);
    // NTLM needs the account domain, authenticates the connection rather than single requests, and
    // has no realm.
    EXPECT_TRUE(authentication->requiresAccountDomain());
    EXPECT_TRUE(authentication->authenticatesConnection());
    EXPECT_EQ(authentication->realm(), "");
    const HTTPCredentials credentials{"User", "Password", "Domain"};

    // The first leg, sent before any server challenge, is a type 1 message.
    const QByteArray negotiate = tokenOf(*authentication->authorization(credentials, "GET", "/"));
    EXPECT_TRUE(negotiate.startsWith(QByteArray("NTLMSSP\0\1\0\0\0", 12)));

    // The eight bytes 0102030405060708 inside this target information reappear in the blob checked
    // below.
    const QByteArray targetInfo = QByteArray::fromHex("02000c00") +
                                  NtlmV2Response::unicode("Domain") +
                                  QByteArray::fromHex("0700080001020304050607080000000000");
    const QByteArray serverChallenge = QByteArray::fromHex("0123456789abcdef");
    const QString type2 =
        DataBase64::base64EncodingWithLineLength(ntlmChallenge(serverChallenge, targetInfo), 0);
    // The challenge arrives base64-encoded after the scheme name, as a server sends it.
    authentication->updateFromResponse(challenges({"NTLM " + type2}), 401);
    ASSERT_TRUE(authentication->isValid());

    const QByteArray authenticate =
        tokenOf(*authentication->authorization(credentials, "GET", "/"));
    // The second leg is a type 3 message.
    ASSERT_TRUE(authenticate.startsWith(QByteArray("NTLMSSP\0\3\0\0\0", 12)));
    // Each message field is described at a fixed position by a 16-bit little-endian length and,
    // four bytes later, a 32-bit little-endian offset into the message.
    const auto field = [&](int at) {
        const int length = qFromLittleEndian<quint16>(authenticate.constData() + at);
        const int offset = qFromLittleEndian<quint32>(authenticate.constData() + at + 4);
        return authenticate.mid(offset, length);
    };
    EXPECT_EQ(field(12), QByteArray(24, '\0')) << "the server gave the time: no LMv2 response";
    EXPECT_EQ(field(28), NtlmV2Response::unicode("Domain"));
    EXPECT_EQ(field(36), NtlmV2Response::unicode("User"));
    // The proof checks out against the blob that follows it, with the server's time in it.
    const QByteArray ntResponse = field(20);
    // The NT response is the 16-byte proof followed by the blob, and bytes 8 to 15 of the blob
    // carry the time taken from the target information.
    const QByteArray blob = ntResponse.mid(16);
    EXPECT_EQ(blob.mid(8, 8), QByteArray::fromHex("0102030405060708"));
    // Recomputes the proof as HMAC-MD5, keyed by the NTOWFv2 value of user, domain and password,
    // over the server challenge followed by the blob.
    NtlmV2Response::Inputs inputs{"User", "Domain", "Password", serverChallenge, {}, {}, 0};
    EXPECT_EQ(ntResponse.left(16),
              NtlmV2Response::hmacMd5(*NtlmV2Response::ntowfV2(inputs), serverChallenge + blob));

    EXPECT_EQ(authentication->authorization(credentials, "GET", "/"), std::nullopt)
        << "no third leg";
    // A bare NTLM challenge after the second leg means the server refused it, which is reported as
    // BadPassword.
    authentication->updateFromResponse(challenges({"NTLM"}), 401);
    Error reason;
    EXPECT_FALSE(authentication->isValid(&reason));
    EXPECT_EQ(reason.code(), HTTPAuthentication::BadPassword);
}

TEST(HTTPAuthenticationTest, AMalformedNtlmChallengeIsARefusal)
{
    const QByteArray good = ntlmChallenge(QByteArray(8, 'c'), QByteArray::fromHex("00000000"));
    // A well-formed challenge parses, so each rejection below comes from the damage done to it.
    ASSERT_TRUE(NtlmMessage::parseChallenge(good));
    QByteArray outside = good;
    // Bytes 44 to 47 hold the target-information offset: 40 bytes come before the field, followed
    // by its two 16-bit lengths.
    qToLittleEndian<quint32>(4096, outside.data() + 44); // target information beyond the end
    // Three bad messages: one cut to 40 bytes, before the target-information field; one with an
    // offset outside the message; and bytes without the NTLM signature.
    for (const QByteArray& bytes : {good.left(40), outside, QByteArray("garbage")}) {
        EXPECT_FALSE(NtlmMessage::parseChallenge(bytes));
        const auto authentication =
            HTTPAuthentication::createFromResponse(challenges({"NTLM"}), 401);
        // The first leg is sent so that the bad message arrives as the server's challenge, which
        // must leave the object invalid.
        ASSERT_TRUE(authentication->authorization({"u", "p", "d"}, "GET", "/"));
        authentication->updateFromResponse(
            challenges({"NTLM " + DataBase64::base64EncodingWithLineLength(bytes, 0)}), 401);
        EXPECT_FALSE(authentication->isValid());
    }
}

} // namespace
