#pragma once
// The check every download passes before anything of it is kept or run: the publisher's
// signature over it, fetched from beside it in the update folder.
#include "base/exception.h"
#include "base/ustring.h"
#include "network/digest_stream.h"
#include "network/net_http.h"
#include "signing/signature_file.h"

// A download that is not the publisher's, or that could not be checked. The message names the
// file and the reason, e.g. "plx.exe is not signed by the publisher (the signature does not
// match); nothing was installed."
class EUnsignedDownload : public Exception {
public:
    using Exception::Exception;
};

// Fetches UpdateBaseUrl() + fileName + ".sig" with http (its proxy, limits and progress events,
// as for any transfer of the program) and checks it against the whole of the download, received
// through the digest stream, with the publisher's key compiled into the program. Gives the signature
// file when it verifies: the build and the time of signing it names are then the publisher's.
// Raises EUnsignedDownload otherwise; the download is left as it was either way.
SignatureFile CheckPublisherSignature(TNetHTTP& http, UStringView fileName, TDigestStream& download);
