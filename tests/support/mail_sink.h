#pragma once
// Where the program's crash reports go in the tests: never off this machine. Every run of the
// program gets a prefix whose SMTP host is loopback and, unless the test chose a server itself, a
// mail sink in this process that accepts whatever comes.
#include <cstdint>
#include <string>
#include <vector>

// The accepting sink of this test process, started on first use.
std::uint16_t AcceptingMailSinkPort();
// The lines the sink has received, over all sessions, since the process started.
std::vector<std::string> AcceptingMailSinkLines();

// Lays out the current prefix for a run: "SMTPHost" = "127.0.0.1" when the prefix names no SMTP
// host, and VORL_SMTP_PORT = the accepting sink when no port is set.
void LayOutLoopbackMail();

// The SMTP host the current prefix names, when it names one that is not on loopback; empty when
// the mail stays on this machine.
std::string SmtpHostOffThisMachine();
