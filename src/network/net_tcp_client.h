#pragma once
// A TCP client component: where to connect, the time limits, and the connection layer it
// creates at the first connect and owns from then on.
#include <cstdint>
#include <memory>

#include "base/ustring.h"
#include "network/net_component.h"
#include "network/net_io_handler.h"
#include "platform/sockets.h"

class TNetTCPConnection : public TNetComponent {
public:
    TNetTCPConnection() = default;
    ~TNetTCPConnection() override;

    bool Connected() const { return ioHandler_ && ioHandler_->Connected(); }
    void Disconnect();
    // Null until the first connect.
    TNetIOHandlerStack* IOHandler() const { return ioHandler_.get(); }

protected:
    TNetIOHandlerStack& EnsureIOHandler();
    // The connection layer of an open connection; ENetConnClosedGracefully when there is none.
    TNetIOHandlerStack& ConnectedIOHandler() const;

private:
    platform::WinsockSession winsock_;
    std::unique_ptr<TNetIOHandlerStack> ioHandler_;
};

class TNetTCPClientCustom : public TNetTCPConnection {
public:
    // Milliseconds; 0 or less waits as long as the system lets it. Without a bound a server
    // that stops answering would hold the user-interface thread for good.
    int ConnectTimeout = 30000;
    int ReadTimeout = 60000;

    // Empty host raises ENetHostRequired, port 0 ENetPortRequired.
    void Connect();

protected:
    // A connection to Host and Port within ConnectTimeout. Everything the client says and hears
    // goes through what this returns.
    virtual std::unique_ptr<TNetLink> OpenLink();

    UString Host;
    std::uint16_t Port = 0;
};
