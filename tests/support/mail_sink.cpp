#include "support/mail_sink.h"

#include <cstdlib>
#include <memory>

#include "base/exception.h"
#include "peers/scripted_server.h"
#include "platform/reg_ini_file.h"
#include "support/environment.h"

namespace {

constexpr UStringView kKey = u"\\Software\\TallmerePLX";
constexpr UStringView kSection = u"FilePaths";
constexpr UStringView kAbsent = u"\x01(absent)";

std::string Verb(const std::string& line) {
    std::string verb = line.substr(0, line.find(' '));
    for (char& c : verb) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return verb;
}

// A server that says yes to every step of a session, logins included.
void Accept(ScriptedConnection& c) {
    c.Send("220 sink.test ESMTP\r\n");
    while (const auto line = c.ReadLine(30000)) {
        const std::string verb = Verb(*line);
        if (verb == "EHLO") {
            c.Send("250-sink.test\r\n250 AUTH PLAIN LOGIN\r\n");
        } else if (verb == "AUTH" && line->find("LOGIN") != std::string::npos) {
            c.Send("334 VXNlcm5hbWU6\r\n");
            c.ReadLine(30000);
            c.Send("334 UGFzc3dvcmQ6\r\n");
            c.ReadLine(30000);
            c.Send("235 2.7.0 Authentication successful\r\n");
        } else if (verb == "AUTH") {
            c.Send("235 2.7.0 Authentication successful\r\n");
        } else if (verb == "DATA") {
            c.Send("354 End data with <CR><LF>.<CR><LF>\r\n");
            while (const auto data = c.ReadLine(30000))
                if (*data == ".") break;
            c.Send("250 2.0.0 Accepted\r\n");
        } else if (verb == "QUIT") {
            c.Send("221 2.0.0 Bye\r\n");
            return;
        } else {
            c.Send("250 2.0.0 OK\r\n");
        }
    }
}

ScriptedServer& Sink() {
    static ScriptedServer sink(Accept, ScriptedServer::LineProtocol);
    return sink;
}

bool IsLoopback(const std::string& host) {
    return host == "localhost" || host == "::1" || host == "[::1]" || host.rfind("127.", 0) == 0;
}

}  // namespace

std::uint16_t AcceptingMailSinkPort() { return Sink().Port(); }

std::vector<std::string> AcceptingMailSinkLines() { return Sink().Lines(); }

// A hive that cannot be read stops the program's start-up before any sender is chosen, so
// nothing can be sent; it is left as the test wrote it.
void LayOutLoopbackMail() {
    try {
        const TRegIniFile ini(kKey);
        if (ini.ReadString(kSection, u"SMTPHost", kAbsent) == kAbsent)
            ini.WriteString(kSection, u"SMTPHost", u"127.0.0.1");
    } catch (const Exception&) {
    }
    const char* port = std::getenv("VORL_SMTP_PORT");
    if (!port || !*port) SetEnv("VORL_SMTP_PORT", std::to_string(AcceptingMailSinkPort()));
}

std::string SmtpHostOffThisMachine() {
    try {
        const TRegIniFile ini(kKey);
        // The program's own default is the office relay: a prefix without a host is off the machine.
        const std::string host = ToUtf8(ini.ReadString(kSection, u"SMTPHost", u"192.168.1.10"));
        return IsLoopback(host) ? std::string() : host;
    } catch (const Exception&) {
        return {};
    }
}
