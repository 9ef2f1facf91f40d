#include "network/net_tcp_client.h"

#include "network/net_exceptions.h"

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
    if (!Connected()) throw ENetConnClosedGracefully();
    return *ioHandler_;
}

void TNetTCPClientCustom::Connect() {
    if (Host.empty()) throw ENetHostRequired();
    if (Port == 0) throw ENetPortRequired();
    TNetIOHandlerStack& handler = EnsureIOHandler();
    handler.SetReadTimeout(ReadTimeout);
    handler.Open(Host, Port, ConnectTimeout);
}
