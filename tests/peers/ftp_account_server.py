"""pyftpdlib on a loopback port for the tests, with the accounts a file names.

    ftp_account_server.py PORT ACCOUNTS

ACCOUNTS holds one account a line: USER<TAB>PASSWORD<TAB>HOME. It is read again at every login,
so whoever runs the tests can change the account while the server runs.
"""
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


class AccountsFile(DummyAuthorizer):
    def __init__(self, path):
        super().__init__()
        self.path = path

    def validate_authentication(self, username, password, handler):
        self.user_table = {}
        with open(self.path, encoding="utf-8") as f:
            for line in f.read().splitlines():
                if line:
                    user, secret, home = line.split("\t")
                    self.add_user(user, secret, home, perm="elradfmwMT")
        super().validate_authentication(username, password, handler)


def main():
    port, accounts = int(sys.argv[1]), sys.argv[2]
    FTPHandler.authorizer = AccountsFile(accounts)
    FTPServer(("127.0.0.1", port), FTPHandler).serve_forever()


if __name__ == "__main__":
    main()
