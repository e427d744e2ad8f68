// The calculations of HTTP authentication against the published examples: Basic's base64, the
// Digest responses of RFC 2617 and RFC 7616, MD4 of RFC 1320 (through OpenSSL's legacy provider)
// and the NTLMv2 example of [MS-NLMP] with its fixed time and client challenge.
#include "platform/net/BasicAuthentication.h"
#include "platform/net/DigestResponse.h"
#include "platform/net/Md4Digest.h"
#include "platform/net/NtlmV2Response.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

namespace {

QByteArray hex(const char* text)
{
    // Turns hex text into bytes for expected digests and message pieces.
    return QByteArray::fromHex(text);
}

TEST(AuthenticationKnownAnswersTest, BasicIsTheBase64OfTheUtf8Pair)
{
    struct Case {
        QString user, password, expected;
    };
    // Each pair is joined as user:password in UTF-8, base64-encoded and prefixed with "Basic ".
    // The third case gives its non-ASCII character as UTF-8 bytes.
    const std::vector<Case> cases{
        {"Aladdin", "open sesame", "Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ=="},
        // The first colon separates; one in the password stays part of it.
        {QString::fromUtf8("Zoë"), "pa:ss", "Basic Wm/DqzpwYTpzcw=="},
        {"test", QString::fromUtf8("123\xc2\xa3"), "Basic dGVzdDoxMjPCow=="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user.toStdString());
        EXPECT_EQ(BasicAuthentication::authorizationValue(c.user, c.password), c.expected);
    }
}

TEST(AuthenticationKnownAnswersTest, DigestResponsesOfTheRfcExamples)
{
    struct Case {
        const char* name;
        DigestResponse::Inputs inputs;
        QString expected;
    };
    // The fields in order are algorithm, user name, realm, password, nonce, client nonce, nonce
    // count, qop, method and URI, as the formulas in the next test show.
    const DigestResponse::Inputs rfc7616{"MD5",
                                         "Mufasa",
                                         "http-auth@example.org",
                                         "Circle of Life",
                                         "7ypf/xlj9XXwfDPEoM4URrv/xwf94BcCAzFZH4GiTo0v",
                                         "f2/wE4q74E6zIJEtWaHKaf5wv/H5QzzpXusqGemxURZJ",
                                         "00000001",
                                         "auth",
                                         "GET",
                                         "/dir/index.html"};
    // The inputs are the same with only the algorithm changed; SHA-256 gives 64 hex digits against
    // MD5's 32.
    DigestResponse::Inputs sha256 = rfc7616;
    sha256.algorithm = "SHA-256";
    // The first example leaves the algorithm empty, and its expected value is a 32-digit MD5
    // answer, so an empty algorithm is computed as MD5.
    const std::vector<Case> cases{
        {"RFC 2617",
         {"", "Mufasa", "testrealm@host.com", "Circle Of Life",
          "dcd98b7102dd2f0e8b11d0f600bfb0c093", "0a4f113b", "00000001", "auth", "GET",
          "/dir/index.html"},
         "6629fae49393a05397450978507c4ef1"},
        {"RFC 7616 MD5", rfc7616, "8ca523f5e9506fed4657c9700eebdbec"},
        {"RFC 7616 SHA-256", sha256,
         "753927fa0e85d155564e2e272a28d1802ca10daf4496794697cf8db5856cb6c1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DigestResponse::compute(c.inputs), c.expected);
    }
}

TEST(AuthenticationKnownAnswersTest, DigestVariantsFollowTheirFormulas)
{
    // The -sess forms hash the first value again with the nonces; without qop the count and
    // client nonce are left out. Expected values worked out by hand from the formulas.
    DigestResponse::Inputs inputs{"MD5-sess", "u",        "r",    "p",   "n",
                                  "c",        "00000001", "auth", "GET", "/"};
    // Lower-case hex of the MD5 of the UTF-8 text, the form the responses are compared in.
    const auto md5 = [](const QString& text) {
        return QString::fromLatin1(
            QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
    };
    // For MD5-sess the first value is H(H(user:realm:password):nonce:cnonce), written here as
    // md5(md5("u:r:p") + ":n:c").
    const QString ha1 = md5(md5("u:r:p") + ":n:c");
    EXPECT_EQ(DigestResponse::compute(inputs), md5(ha1 + ":n:00000001:c:auth:" + md5("GET:/")));
    inputs.algorithm = "MD5";
    inputs.qop.clear();
    // Plain MD5 with qop cleared: the response is H(HA1:nonce:HA2), with no count and no client
    // nonce.
    EXPECT_EQ(DigestResponse::compute(inputs), md5(md5("u:r:p") + ":n:" + md5("GET:/")));
    inputs.algorithm = "SHA-512-256";
    // An algorithm outside those handled gives no response at all.
    EXPECT_EQ(DigestResponse::compute(inputs), std::nullopt);
}

TEST(AuthenticationKnownAnswersTest, Md4ComesFromTheLegacyProviderOrNotAtAll)
{
    const Md4Digest& md4 = Md4Digest::shared();
    // The shared context must have MD4 loaded; otherwise its reason is printed with the failure.
    ASSERT_TRUE(md4.isAvailable()) << md4.unavailableReason().toStdString();
    EXPECT_EQ(md4.digest("abc"), hex("a448017aaf21d8525fc10ae87aa6729d"));
    EXPECT_EQ(md4.digest(""), hex("31d6cfe0d16ae931b73c59d7e0c089c0"));

    // A context pointed at a folder that holds no provider reports itself unavailable, gives a
    // reason and returns no digest.
    const Md4Digest missing("/nonexistent/provider folder");
    EXPECT_FALSE(missing.isAvailable());
    EXPECT_FALSE(missing.unavailableReason().isEmpty());
    EXPECT_EQ(missing.digest("abc"), std::nullopt);
    // Creating the failed context must leave the shared one working.
    EXPECT_EQ(md4.digest("abc"), hex("a448017aaf21d8525fc10ae87aa6729d"))
        << "the shared context is untouched";
}

TEST(AuthenticationKnownAnswersTest, NtlmV2OfTheProtocolsExample)
{
    NtlmV2Response::Inputs inputs;
    inputs.user = "User";
    inputs.domain = "Domain";
    inputs.password = "Password";
    inputs.serverChallenge = hex("0123456789abcdef");
    inputs.clientChallenge = hex("aaaaaaaaaaaaaaaa");
    // A zero timestamp and a fixed client challenge make the response deterministic, so it can be
    // compared with fixed bytes.
    inputs.timestamp = 0;
    // The target information is built from hex headers and names encoded by unicode().
    inputs.targetInfo = hex("02000c00") + NtlmV2Response::unicode("Domain") + hex("01000c00") +
                        NtlmV2Response::unicode("Server") + hex("00000000");
    EXPECT_EQ(NtlmV2Response::ntowfV2(inputs), hex("0c868a403bfd7a93a3001ef22ef02e3f"));
    const auto result = NtlmV2Response::compute(inputs);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->ntProofString.toHex(), "68cd0ab851e51c96aabc927bebef6a1c");
    // The LM response is a 16-byte value followed by the client challenge, here eight 0xaa bytes.
    EXPECT_EQ(result->lmResponse.toHex(), "86c35097ac9cec102554764a57cccc19aaaaaaaaaaaaaaaa");
    // The blob holds fixed header bytes, an 8-byte timestamp (zero here), the client challenge, 4
    // zero bytes, the target information and 4 closing zero bytes. The NT response is the 16-byte
    // proof followed by this blob.
    const QByteArray blob = hex("0101000000000000") + QByteArray(8, '\0') + inputs.clientChallenge +
                            QByteArray(4, '\0') + inputs.targetInfo + QByteArray(4, '\0');
    EXPECT_EQ(result->ntResponse, result->ntProofString + blob);
    // Without MD4 the computation returns nothing instead of a response.
    EXPECT_EQ(NtlmV2Response::compute(inputs, Md4Digest("/nonexistent/provider folder")),
              std::nullopt);
}

} // namespace
