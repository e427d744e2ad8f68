// The request signer: the published example signatures and base string, the percent-encoding,
// and random requests whose signatures an independent library (oauthlib) must accept.
#include "sharing/fakes/OAuthlibCheck.h"
#include "sharing/oauth/OAMutableURLRequest.h"
#include "sharing/oauth/OAPercentEncoding.h"
#include "sharing/oauth/OASignatureBaseString.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

using testsupport::OAuthlibCheck;

namespace {

// Consumer key and secret of the protocol's worked examples, shared by all three cases below.
const OAConsumer exampleConsumer("dpf43f3p2l4k3l03", "kd24iq12o263ja94");

TEST(OAuthSignerTest, SignsTheWorkedExamplesOfTheProtocol)
{
    struct Case {
        const char* name;
        const char* method;
        const char* url;
        std::optional<OAToken> token;
        OARequestParameters oauthExtras;
        const char* timestamp;
        const char* nonce;
        const char* signature;
    };
    // Each case fixes the timestamp and nonce, so the HMAC-SHA1 signature is deterministic and is
    // compared with the expected text exactly.
    const std::vector<Case> cases{
        {"temporary credentials",
         "POST",
         "https://photos.example.net/initiate",
         std::nullopt,
         {{"oauth_callback", "http://printer.example.com/ready"}},
         "137131200",
         "wIjqoS",
         "74KNZJeDHnMBp0EMJ9ZHt/XKycU="},
        {"token credentials",
         "POST",
         "https://photos.example.net/token",
         OAToken("hh5s93j4hdidpola", "hdro6908p8h5va26"),
         {{"oauth_verifier", "hfdp7dh39dks9884"}},
         "137131201",
         "walatlh",
         "gKgrFCywp7rO0OXSjdot/IHF7IU="},
        {"protected resource",
         "GET",
         "http://photos.example.net/photos?file=vacation.jpg&size=original",
         OAToken("nnch734d00sl2jdk", "pfsferu6ol9j7j98"),
         {},
         "137131202",
         "chapoH",
         "MdpQcU8iPSUjWoN/UDMsK2sui9I="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The realm "Photos" appears in the header, but it is not part of the signed text.
        OAMutableURLRequest request(QUrl(c.url), exampleConsumer, c.token, "Photos");
        request.setHTTPMethod(c.method);
        request.setAdditionalOAuthParameters(c.oauthExtras);
        request.setTimestamp(c.timestamp);
        request.setNonce(c.nonce);
        EXPECT_EQ(request.signature(), c.signature);
        // prepare builds the Authorization header. The realm comes first, then the consumer key,
        // and the signature is percent-encoded there, so "/" and "=" in it become %2F and %3D.
        request.prepare();
        const QString header = request.valueForHTTPHeaderField("Authorization");
        EXPECT_TRUE(
            header.startsWith(R"(OAuth realm="Photos", oauth_consumer_key="dpf43f3p2l4k3l03", )"))
            << header.toStdString();
        EXPECT_TRUE(
            header.contains("oauth_signature=\"" + QUrl::toPercentEncoding(c.signature) + '"'))
            << header.toStdString();
    }
}

TEST(OAuthSignerTest, BaseStringCoversQueryFormBodyAndProtocolParametersButNotTheRealm)
{
    // Query values are decoded once and then encoded twice. For example b5=%3D%253D decodes to
    // "=%3D", which ends in the base string as %253D%25253D; c%40 becomes "c@" and then c%2540.
    OAMutableURLRequest request(QUrl("http://example.com/request?b5=%3D%253D&a3=a&c%40=&a2=r%20b"),
                                OAConsumer("9djdj82h48djs9d2", "j49sk3j29djd"),
                                OAToken("kkk9d7dh3k39sjv7", "dh893hdasih9"), "Example");
    request.setHTTPMethod("POST");
    request.setValueForHTTPHeaderField("application/x-www-form-urlencoded", "Content-Type");
    // A form body is read as parameters. "c2" without "=" gets an empty value, and "2+q" decodes
    // to "2 q", which ends as 2%2520q. Both a3 values are kept and sorted by value.
    request.setHTTPBody("c2&a3=2+q");
    request.setTimestamp("137131201");
    request.setNonce("7d8f3e4a");
    EXPECT_EQ(request.signatureBaseString(),
              "POST&http%3A%2F%2Fexample.com%2Frequest&a2%3Dr%2520b%26a3%3D2%2520q%26a3%3Da%26b5%"
              "3D%253D%25253D%26c%2540%3D"
              "%26c2%3D%26oauth_consumer_key%3D9djdj82h48djs9d2%26oauth_nonce%3D7d8f3e4a%26oauth_"
              "signature_method%3DHMAC-SHA1"
              "%26oauth_timestamp%3D137131201%26oauth_token%3Dkkk9d7dh3k39sjv7");

    // A body of another type is not signed; a multipart caller names its signed fields itself.
    request.setValueForHTTPHeaderField("multipart/form-data; boundary=x", "Content-Type");
    // Once the body is no longer form-encoded, its c2 field drops out of the signed text; only
    // fields passed to setSignedFormFields are added.
    EXPECT_FALSE(request.signatureBaseString().contains("c2%3D"));
    request.setSignedFormFields({{"type", "photo"}});
    EXPECT_TRUE(request.signatureBaseString().contains("type%3Dphoto"));
}

TEST(OAuthSignerTest, BaseAddressIsLowerCasedWithoutDefaultPortQueryOrFragment)
{
    // Scheme and host are lower-cased while the path keeps its case. Port 80 on http and 443 on
    // https are dropped, 443 on http is kept, and an empty path becomes "/".
    const std::vector<std::pair<const char*, const char*>> cases{
        {"HTTP://EXAMPLE.COM:80/r%20v/X?id=123", "http://example.com/r%20v/X"},
        {"https://www.example.net:8080/?q=1", "https://www.example.net:8080/"},
        {"https://Example.org:443/a#part", "https://example.org/a"},
        {"http://example.org:443", "http://example.org:443/"},
    };
    for (const auto& [url, expected] : cases)
        EXPECT_EQ(OASignatureBaseString::baseStringURI(QUrl(url)), expected) << url;
}

TEST(OAuthSignerTest, PercentEncodingKeepsOnlyUnreservedCharacters)
{
    // Only letters, digits and "-._~" pass unchanged. Everything else, including "!*'()" and "+",
    // is encoded as UTF-8 bytes in upper-case hex, so "é" takes two bytes and the emoji four.
    const std::vector<std::pair<QString, QString>> encoded{
        {" ", "%20"},
        {"+", "%2B"},
        {"!*'()", "%21%2A%27%28%29"},
        {"~", "~"},
        {"-._", "-._"},
        {"é", "%C3%A9"},
        {"aZ09", "aZ09"},
        {"/?&=%", "%2F%3F%26%3D%25"},
        {"😀", "%F0%9F%98%80"},
    };
    for (const auto& [text, expected] : encoded)
        EXPECT_EQ(OAPercentEncoding::encode(text), expected) << text.toStdString();

    // Form decoding turns "+" into a space and skips the empty pair between "&&". A name without
    // "=" gets an empty value, and only the first "=" splits, so "x" keeps "é=".
    const OARequestParameters decoded =
        OAPercentEncoding::decodeForm("a+b=c%2Bd&&flag&empty=&x=%C3%A9=");
    const OARequestParameters expected{{"a b", "c+d"}, {"flag", ""}, {"empty", ""}, {"x", "é="}};
    EXPECT_EQ(decoded, expected);
}

// Texts with the characters signers get wrong: reserved ones, spaces, "+", "%", non-ASCII.
QString randomText(std::mt19937& random)
{
    static const QString alphabet = QStringLiteral("abcXYZ019 -._~!*'()+&=%/?:@,;$[]é中😀\"");
    std::uniform_int_distribution<int> length(0, 12);
    QString text;
    // Between 0 and 12 characters drawn at random; a drawn high surrogate gets a low surrogate
    // appended so it never stands unpaired.
    for (int i = length(random); i > 0; --i) {
        const QChar first =
            alphabet.at(std::uniform_int_distribution<qsizetype>(0, alphabet.size() - 1)(random));
        text += first;
        if (first.isHighSurrogate())
            text += QChar(0xDE00);
    }
    return text;
}

TEST(OAuthSignerTest, RandomRequestsPassAnIndependentCheck)
{
    // Fixed seed, so the same 40 requests come out on every run.
    std::mt19937 random(20240611);
    std::vector<OAuthlibCheck::Sample> samples;
    std::vector<QString> ourBaseStrings;
    std::set<QString> nonces;
    for (int i = 0; i < 40; ++i) {
        // The cycles cover both methods and requests with and without a token (one in three has
        // none). Every fourth request carries a realm with quotes that must be escaped.
        const bool post = i % 2 == 0;
        const bool withToken = i % 3 != 0;
        // Token keys and parameter names get a trailing "k" or "n", so they are never empty even
        // when the random text is.
        const std::optional<OAToken> token =
            withToken
                ? std::optional<OAToken>(OAToken(randomText(random) + "k", randomText(random)))
                : std::nullopt;
        const OAConsumer consumer("key" + QString::number(i), randomText(random));
        OAMutableURLRequest request(
            QUrl("https://API.example.com:8443/1/some%20path/x.json?fixed=a%20b"), consumer, token,
            i % 4 == 0 ? QStringLiteral("Realm \"q\"") : QString());
        request.setHTTPMethod(post ? "POST" : "GET");
        OARequestParameters parameters;
        for (int n = std::uniform_int_distribution<int>(0, 6)(random); n > 0; --n)
            parameters.append({randomText(random) + "n", randomText(random)});
        if (!parameters.isEmpty())
            parameters.append(parameters.first()); // a repeated pair
        request.setParameters(parameters);
        request.prepare();
        nonces.insert(request.nonce());
        ourBaseStrings.push_back(request.signatureBaseString());
        samples.push_back({request.HTTPMethod().toStdString(),
                           request.url().toString(QUrl::FullyEncoded).toStdString(),
                           request.valueForHTTPHeaderField("Authorization").toStdString(),
                           request.HTTPBody().toStdString(),
                           request.valueForHTTPHeaderField("Content-Type").toStdString(),
                           consumer.secret().toStdString(),
                           token ? token->secret().toStdString() : std::string()});
    }
    EXPECT_EQ(nonces.size(), samples.size()) << "every request has a nonce of its own";
    // The verdicts come back in sample order, which the loop below relies on to pair each one with
    // its own base string.
    const auto verdicts = OAuthlibCheck::check(samples);
    ASSERT_TRUE(verdicts) << "the checker did not run";
    for (std::size_t i = 0; i < samples.size(); ++i) {
        SCOPED_TRACE(samples[i].authorization + " " + samples[i].url + " " + samples[i].body);
        EXPECT_TRUE((*verdicts)[i].valid) << (*verdicts)[i].error;
        // Besides accepting the signature, the checker's own base string must match ours character
        // for character.
        EXPECT_EQ((*verdicts)[i].baseString, ourBaseStrings[i].toStdString());
    }
}

} // namespace
