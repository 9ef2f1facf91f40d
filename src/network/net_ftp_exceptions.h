#pragma once
// The failures of the FTP client beyond those every network client shares.
#include "network/net_exceptions.h"
#include "network/net_reply.h"

// A reply 421: the server is closing the control connection.
class ENetFTPServiceNotAvailable : public ENetReplyRFCError {
public:
    using ENetReplyRFCError::ENetReplyRFCError;
};

class ENetAlreadyConnected : public ENetException {
public:
    ENetAlreadyConnected() : ENetException(u"Already connected.") {}
};

class ENetAcceptTimeout : public ENetException {
public:
    ENetAcceptTimeout() : ENetException(u"Accept timed out.") {}
};

class ENetFTPUploadFileNameCanNotBeEmpty : public ENetException {
public:
    ENetFTPUploadFileNameCanNotBeEmpty() : ENetException(u"The destination filename can not be empty") {}
};
