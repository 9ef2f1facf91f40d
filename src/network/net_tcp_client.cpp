/*
 * Sets up and tears down a TCP client's connection layer. The layer is made once, on demand, and
 * kept across connects. It is closed on Disconnect and on destruction, and reopened over a fresh
 * socket link on each Connect.
 */
#include "network/net_tcp_client.h"

#include "network/net_exceptions.h"
#include "network/net_socket.h"

TNetTCPConnection::~TNetTCPConnection() { Disconnect(); }

void TNetTCPConnection::Disconnect() {
    if (ioHandler_) ioHandler_->Close();
}

TNetIOHandlerStack& TNetTCPConnection::EnsureIOHandler() {
    if (!ioHandler_) {
        ioHandler_ = std::make_unique<TNetIOHandlerStack>();
        ioHandler_->SetWorkTarget(this);
    }
    return *ioHandler_;
}

TNetIOHandlerStack& TNetTCPConnection::ConnectedIOHandler() const {
    // Connected() is false while ioHandler_ is null, so the dereference below always has a layer.
    if (!Connected()) throw ENetConnClosedGracefully();
    return *ioHandler_;
}

void TNetTCPClientCustom::Connect() {
    if (Host.empty()) throw ENetHostRequired();
    if (Port == 0) throw ENetPortRequired();
    TNetIOHandlerStack& handler = EnsureIOHandler();
    handler.SetReadTimeout(ReadTimeout);
    handler.Close();  // the old connection ends before the new one is asked for
    // If OpenLink throws, the layer stays closed with its new read timeout already set.
    handler.Open(OpenLink());
}

std::unique_ptr<TNetLink> TNetTCPClientCustom::OpenLink() {
    auto socket = std::make_unique<TNetSocket>();
    socket->Connect(Host, Port, ConnectTimeout);
    return socket;
}
