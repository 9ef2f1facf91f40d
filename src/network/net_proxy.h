#pragma once
#include "base/ustring.h"

// Where requests go instead of the origin server. An empty server means a direct connection.
struct TNetProxyConnectionInfo {
    UString ProxyServer;
    int ProxyPort = 0;
};
