#pragma once
// Free loopback ports for the servers the tests start.
#include <cstdint>

// A port that was free a moment ago; a peer that fails to bind it is started again on another.
std::uint16_t FreeLoopbackPort();
