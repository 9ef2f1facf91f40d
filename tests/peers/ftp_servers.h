#pragma once
// The FTP servers publishers really run, each on a loopback port of its own with a folder of its
// own: pyftpdlib with an account (the compiled-in publishing account unless told otherwise) and
// vsftpd with anonymous upload. Both allow active mode.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>
#include <string>

#include "peers/peer_server.h"

class FtpPeer {
public:
    virtual ~FtpPeer() = default;
    std::uint16_t Port() const { return server_.Port(); }
    // The account's starting folder.
    std::filesystem::path Root() const { return server_.Folder() / "root"; }
    virtual std::string User() const = 0;
    virtual std::string Password() const = 0;
    // A short name for test output.
    virtual std::string Name() const = 0;
    // What the server stores for bytes sent under "TYPE A".
    virtual std::string StoredAsText(const std::string& sent) const { return sent; }

protected:
    // A server of its own, or a shared one whose starting folder is emptied for this object.
    explicit FtpPeer(const std::string& name);

    PeerServer server_;
};

class PyftpdlibPeer : public FtpPeer {
public:
    // home: the account's starting folder; Root() unless another is given, such as the folder
    // another peer serves, so that what is uploaded is published there.
    PyftpdlibPeer(std::string user, std::string password, const std::filesystem::path& home = {});
    std::string User() const override { return user_; }
    std::string Password() const override { return password_; }
    std::string Name() const override { return "pyftpdlib"; }
    // It writes text uploads with its own line ends: CR LF arrives as LF.
    std::string StoredAsText(const std::string& sent) const override;

private:
    std::string user_;
    std::string password_;
};

class VsftpdPeer : public FtpPeer {
public:
    VsftpdPeer();
    std::string User() const override { return "anonymous"; }
    std::string Password() const override { return "publisher@heron"; }
    std::string Name() const override { return "vsftpd"; }
};
