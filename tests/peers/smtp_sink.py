"""A mail sink on a loopback port for the tests and the demonstration: aiosmtpd with a login.

    smtp_sink.py PORT FOLDER USER PASSWORD

Each accepted mail is written to FOLDER as NNN.eml (the message as received, CR LF line ends),
with NNN.env beside it holding the envelope: "from ADDRESS", one "to ADDRESS" a recipient, and
"auth MECHANISM USER". Logins other than USER with PASSWORD are refused with 535.
"""
import threading
import os
import sys

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword


class Store:
    def __init__(self, folder):
        self.folder = folder
        self.count = 0

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        base = os.path.join(self.folder, "%03d" % self.count)
        auth = session.auth_data
        lines = ["from " + (envelope.mail_from or "")]
        lines += ["to " + rcpt for rcpt in envelope.rcpt_tos]
        if auth is not None:
            login = auth.login.decode() if isinstance(auth.login, bytes) else str(auth.login)
            lines.append("auth %s %s" % (getattr(session, "authenticated_mechanism", "") or "", login))
        # The envelope first, so a reader that sees the message sees its envelope too.
        with open(base + ".env.tmp", "w") as f:
            f.write("\n".join(lines) + "\n")
        os.rename(base + ".env.tmp", base + ".env")
        with open(base + ".eml.tmp", "wb") as f:
            f.write(envelope.original_content)
        os.rename(base + ".eml.tmp", base + ".eml")
        return "250 2.0.0 Message accepted for delivery"


def main():
    port, folder, user, password = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]

    def authenticator(server, session, envelope, mechanism, auth_data):
        ok = isinstance(auth_data, LoginPassword) and auth_data.login.decode() == user \
            and auth_data.password.decode() == password
        if ok:
            session.authenticated_mechanism = mechanism
        return AuthResult(success=ok, handled=False, auth_data=auth_data)

    controller = Controller(Store(folder), hostname="127.0.0.1", port=port, authenticator=authenticator,
                            auth_require_tls=False, decode_data=False)
    controller.start()
    print("listening on 127.0.0.1:%d" % port, flush=True)
    try:
        threading.Event().wait()
    finally:
        controller.stop()


if __name__ == "__main__":
    main()
