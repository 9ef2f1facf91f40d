// Any text as an address: the splitter either refuses it or gives parts that, less the
// separators it takes out, come from the text and never outgrow it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base/ustring.h"
#include "network/net_exceptions.h"
#include "network/net_uri.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const UString text = FromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
    try {
        const TNetURI uri = TNetURI::Parse(text);
        const std::size_t parts = uri.Protocol.size() + uri.Username.size() + uri.Password.size() + uri.Host.size() +
                                  uri.Port.size() + uri.Path.size() + uri.Document.size() + uri.Query.size() +
                                  uri.Fragment.size();
        // Only the path may gain a character: "/" when the address has none.
        if (parts > text.size() + 1) std::abort();
        if (uri.Path.empty() || uri.Path.back() != u'/') std::abort();  // the path ends at its last "/"
        static_cast<void>(uri.HostForWire());
    } catch (const ENetInvalidURL&) {
    }
    return 0;
}
