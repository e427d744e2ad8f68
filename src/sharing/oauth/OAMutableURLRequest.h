#pragma once
// A request signed with OAuth 1.0a (RFC 5849) by HMAC-SHA1. prepare() adds one "Authorization"
// header: the scheme "OAuth", an optional realm (never signed) and the protocol parameters, each
// quoted and separated by ", ". The signature covers the method, the base address, the protocol
// parameters, the query, a form-encoded body and the fields a multipart caller declares as
// signed; its key is the consumer secret and the token secret (empty without a token).
//
//   OAMutableURLRequest request(url, consumer, token);
//   request.setHTTPMethod("POST");
//   request.setParameters({{"status", text}});   // POST: the body; GET: the query
//   request.prepare();
//   request.valueForHTTPHeaderField("Authorization");
//
// Each request gets a fresh nonce (16 random bytes from OpenSSL, in hexadecimal) and the current
// time in seconds when it is made; tests set their own with setNonce and setTimestamp.
#include "sharing/oauth/MutableURLRequest.h"
#include "sharing/oauth/OAConsumer.h"
#include "sharing/oauth/OARequestParameter.h"
#include "sharing/oauth/OAToken.h"

#include <optional>

class OAMutableURLRequest : public MutableURLRequest {
public:
    OAMutableURLRequest(QUrl url, OAConsumer consumer, std::optional<OAToken> token,
                        QString realm = {});

    // POST and PUT: the parameters become the form-encoded body (with its Content-Type); other
    // methods: they replace the query.
    void setParameters(const OARequestParameters& parameters);
    // The pairs of the query, or of a form-encoded body.
    OARequestParameters parameters() const;
    // Protocol parameters beyond the standard ones ("oauth_callback", "oauth_verifier"): sent in
    // the header and signed.
    void setAdditionalOAuthParameters(const OARequestParameters& parameters)
    {
        additionalOAuth_ = parameters;
    }
    // Fields of a body the caller builds itself (multipart) that take part in the signature.
    void setSignedFormFields(const OARequestParameters& fields) { signedFormFields_ = fields; }

    const OAConsumer& consumer() const { return consumer_; }
    const std::optional<OAToken>& token() const { return token_; }
    const QString& nonce() const { return nonce_; }
    void setNonce(const QString& nonce) { nonce_ = nonce; }
    const QString& timestamp() const { return timestamp_; }
    void setTimestamp(const QString& timestamp) { timestamp_ = timestamp; }

    // The text the signature is made over, as prepare() would sign it now.
    QString signatureBaseString() const;
    QString signature() const;
    void prepare() override;

private:
    bool sendsParametersInBody() const;
    bool hasFormBody() const;
    OARequestParameters protocolParameters() const;
    OARequestParameters signedParameters() const;
    QString authorizationHeader() const;

    OAConsumer consumer_;
    std::optional<OAToken> token_;
    QString realm_;
    QString nonce_;
    QString timestamp_;
    OARequestParameters additionalOAuth_;
    OARequestParameters signedFormFields_;
};
