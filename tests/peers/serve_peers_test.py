"""The server launcher as the benchmarks, the demonstration and the Windows tests use it: the servers
it announces answer, its configuration choices hold, and nothing it started outlives it.

    /usr/bin/python3 serve_peers_test.py
"""
import os
import re
import shutil
import signal
import smtplib
import socket
import subprocess
import sys
import tempfile
import unittest
import urllib.request

PEERS_DIR = os.path.dirname(os.path.abspath(__file__))
LAUNCHER = os.path.join(PEERS_DIR, "serve_peers.py")
DEMO_SERVER = os.path.join(PEERS_DIR, "..", "..", "tools", "demo-server")
PYTHON = "/usr/bin/python3"


def accepts(port):
    with socket.socket() as s:
        return s.connect_ex(("127.0.0.1", port)) == 0


class Servers:
    """A launcher in serve mode (or anything that prints the ports line as it does), ended on exit."""

    def __init__(self, argv):
        self.process = subprocess.Popen(argv, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)

    def __enter__(self):
        line = self.process.stdout.readline()
        if not line:
            raise AssertionError("no ports: " + self.process.stderr.read())
        self.ports = [int(word) for word in line.split()]
        return self

    def __exit__(self, *_):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
        self.process.wait(10)
        self.process.stdout.close()
        self.process.stderr.close()


class Launcher(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="vorl-serve-peers-")
        self.addCleanup(shutil.rmtree, self.folder, True)

    def get(self, port, path):
        with urllib.request.urlopen("http://127.0.0.1:%d%s" % (port, path), timeout=10) as response:
            return response.read()

    def test_the_demonstration_serves_its_update_folder_and_keeps_the_mail_of_this_run_only(self):
        demo = os.path.join(self.folder, "demo")
        os.makedirs(os.path.join(demo, "www"))
        os.makedirs(os.path.join(demo, "mail"))
        with open(os.path.join(demo, "www", "PLXVersion.txt"), "w") as f:
            f.write("1.0.0.15\r\n")
        with open(os.path.join(demo, "mail", "001.eml"), "w") as f:
            f.write("a report of an earlier run")
        with Servers([DEMO_SERVER, demo]) as servers:
            http_port, smtp_port = servers.ports
            self.assertEqual(self.get(http_port, "/PLXVersion.txt"), b"1.0.0.15\r\n")
            self.assertEqual(os.listdir(os.path.join(demo, "mail")), [], "the earlier run's mail is gone")
            with smtplib.SMTP("127.0.0.1", smtp_port, timeout=10) as smtp:
                smtp.login("tkrplx", "Kstone58")
                smtp.sendmail("updater@vorl.example", ["updater-bugs@vorl.example"],
                              b"Subject: crash\r\n\r\nbody\r\n")
            with open(os.path.join(demo, "mail", "001.env")) as f:
                self.assertIn("to updater-bugs@vorl.example", f.read())
            with open(os.path.join(demo, "mail", "001.eml"), "rb") as f:
                self.assertIn(b"Subject: crash", f.read())
        self.assertFalse(accepts(http_port) or accepts(smtp_port), "the servers outlived the launcher")

    def test_each_access_log_choice_writes_what_it_says(self):
        www = os.path.join(self.folder, "www")
        os.makedirs(www)
        with open(os.path.join(www, "a.txt"), "w") as f:
            f.write("a")
        cases = [
            ("conn", r'\d+ 1 "GET /a\.txt HTTP/1\.1" 200\n'),
            ("stamp", r"\d+\.\d{3} /a\.txt 200 \d+\n"),
            ("off", None),
        ]
        for kind, line in cases:
            with self.subTest(kind):
                base = os.path.join(self.folder, kind)
                argv = [PYTHON, LAUNCHER, "serve", "--www", www, "--access-log", kind, base, "nginx"]
                with Servers(argv) as servers:
                    self.assertEqual(self.get(servers.ports[0], "/a.txt"), b"a")
                log = os.path.join(base, "nginx", "access.log")
                if line is None:
                    self.assertFalse(os.path.exists(log))
                else:
                    with open(log) as f:
                        self.assertRegex(f.read(), "^" + line + "$")

    def test_around_announces_every_server_to_the_command_and_passes_its_exit_code_on(self):
        report = os.path.join(self.folder, "announced")
        command = ("import os, socket, sys\n"
                   "with open(sys.argv[1], 'w') as f:\n"
                   "    for name, value in sorted(os.environ.items()):\n"
                   "        if name.startswith('VORL_PEER_'):\n"
                   "            port, folder = value.split(':', 1)\n"
                   "            with socket.socket() as s:\n"
                   "                answered = s.connect_ex(('127.0.0.1', int(port))) == 0\n"
                   "            f.write('%s %s %s %s\\n' % (name, port, folder, answered))\n"
                   "sys.exit(7)\n")
        base = os.path.join(self.folder, "peers")
        status = subprocess.call([PYTHON, LAUNCHER, "around", base, PYTHON, "-c", command, report])
        self.assertEqual(status, 7)
        with open(report) as f:
            announced = [line.split() for line in f]
        names = ["AIOSMTPD", "NGINX", "PYFTPDLIB", "TINYPROXY", "VSFTPD"]
        self.assertEqual([a[0] for a in announced], ["VORL_PEER_" + name for name in names])
        for (_, port, folder, answered), name in zip(announced, names):
            self.assertEqual(folder, os.path.join(base, name.lower()))
            self.assertEqual(answered, "True", name)
            self.assertFalse(accepts(int(port)), name + " outlived the command")

    def test_what_cannot_start_ends_at_once_with_exit_code_3_and_says_why(self):
        cases = [
            (["run", "apache", self.folder, "8080"], "no server named 'apache'"),
            (["run", "nginx", self.folder, "eighty"], "run NAME FOLDER PORT"),
            (["serve", "--access-log", "all", self.folder, "nginx"], "--access-log is one of conn, stamp, off"),
            (["serve", "--colour", "red", self.folder, "nginx"], "no option --colour"),
            (["serve", self.folder, "nginx", "apache"], "no server named 'apache'"),
        ]
        for args, reason in cases:
            with self.subTest(" ".join(args)):
                result = subprocess.run([PYTHON, LAUNCHER] + args, capture_output=True, text=True, timeout=30)
                self.assertEqual(result.returncode, 3)
                self.assertIn(reason, result.stderr)
                self.assertEqual(result.stdout, "", "no ports announced")

    def test_a_free_port_is_one_nothing_listens_on(self):
        port = subprocess.run([PYTHON, LAUNCHER, "port"], capture_output=True, text=True, check=True).stdout
        self.assertRegex(port, r"^\d+\n$")
        self.assertFalse(accepts(int(port)))


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
