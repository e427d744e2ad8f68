#!/usr/bin/python3
"""Checks OAuth 1.0a HMAC-SHA1 request signatures with oauthlib, a library independent of the
program's signer. Reads a JSON list of requests from the file named by the first argument, each
with "method", "url", "authorization", "body", "contentType", "consumerSecret", "tokenSecret" and
"formFields" (the text fields of a multipart body, signed as they are, as [name, value] pairs),
and prints a JSON list with, for each, "valid" (the signature is right), "baseString" (the text
oauthlib signed) and "oauth" (the protocol parameters of the header)."""
import hmac
import json
import sys
from urllib.parse import urlsplit

from oauthlib.oauth1.rfc5849 import signature, utils


def is_form(content_type):
    return content_type.split(';')[0].strip().lower() == 'application/x-www-form-urlencoded'


def check(request):
    authorization = request['authorization']
    headers = {'Authorization': authorization}
    body = request['body'] if is_form(request.get('contentType', '')) else None
    parameters = signature.collect_parameters(uri_query=urlsplit(request['url']).query, body=body,
                                              headers=headers, exclude_oauth_signature=True,
                                              with_realm=False)
    parameters += [(name, value) for name, value in request.get('formFields', [])]
    base = signature.signature_base_string(request['method'].upper(),
                                           signature.base_string_uri(request['url']),
                                           signature.normalize_parameters(parameters))
    expected = signature.sign_hmac_sha1(base, request['consumerSecret'], request['tokenSecret'])
    pairs = utils.parse_authorization_header(authorization) if authorization else []
    oauth = {name: utils.unescape(value) for name, value in pairs}
    sent = oauth.get('oauth_signature', '')
    return {'valid': bool(sent) and hmac.compare_digest(expected, sent), 'baseString': base,
            'oauth': oauth}


def main():
    with open(sys.argv[1], encoding='utf-8') as source:
        requests = json.load(source)
    results = []
    for request in requests:
        try:
            results.append(check(request))
        except Exception as error:  # a malformed request is a failed check, with the reason
            results.append({'valid': False, 'baseString': '', 'oauth': {}, 'error': str(error)})
    json.dump(results, sys.stdout)


main()
