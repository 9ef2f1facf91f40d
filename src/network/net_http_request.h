#pragma once
// What a GET sends besides the address.
#include "base/ustring.h"

struct TNetHTTPRequest {
    UString Accept = u"text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8";
    // "identity" is always added: bodies are never decompressed.
    UString AcceptEncoding;
    UString UserAgent = u"Mozilla/3.0 (compatible; vorl Updater)";
};
