"""The test servers for a test program that cannot start them itself, run around it.

    serve_peers.py FOLDER COMMAND [ARG...]

Starts nginx, tinyproxy, aiosmtpd, vsftpd and pyftpdlib on free loopback ports, each in a folder
of its own below FOLDER (made afresh), runs COMMAND with VORL_PEER_<NAME>=PORT:FOLDER in its
environment for each of them, stops them all, and exits with COMMAND's exit code.

The Windows test program under wine needs this: wine starts a Linux program but hands back no
process handle, so the program could never stop a server it started. The peer classes of the test
program attach to these servers instead (tests/peers/peer_server_win32.cpp).
"""
import os
import shutil
import signal
import socket
import subprocess
import sys
import time

PEERS_DIR = os.path.dirname(os.path.abspath(__file__))
PYTHON = "/usr/bin/python3"  # Debian's modules (aiosmtpd, pyftpdlib) belong to this interpreter
SMTP_USER, SMTP_PASSWORD = "tkrplx", "Kstone58"  # AiosmtpdPeer::kUser, kPassword


def free_loopback_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def accepts(port):
    with socket.socket() as s:
        return s.connect_ex(("127.0.0.1", port)) == 0


def from_template(name, folder, port):
    with open(os.path.join(PEERS_DIR, name), encoding="utf-8") as f:
        text = f.read()
    return text.replace("@DIR@", folder).replace("@PORT@", str(port))


def required(path, package):
    if not os.access(path, os.X_OK):
        sys.exit("%s is missing: install the Debian package %s (tools/install-deps test does)" % (path, package))
    return path


# Each server: the folders it needs, and its command line for a port (writing its configuration).
def nginx(folder, port):
    for sub in ("www", "tmp"):
        os.makedirs(os.path.join(folder, sub), exist_ok=True)
    with open(os.path.join(folder, "nginx.conf"), "w", encoding="utf-8") as f:
        f.write(from_template("nginx.conf.in", folder, port))
    return [required("/usr/sbin/nginx", "nginx-light"), "-e", os.path.join(folder, "error.log"),
            "-p", folder + "/", "-c", os.path.join(folder, "nginx.conf")]


def tinyproxy(folder, port):
    with open(os.path.join(folder, "tinyproxy.conf"), "w", encoding="utf-8") as f:
        f.write(from_template("tinyproxy.conf.in", folder, port))
    return [required("/usr/bin/tinyproxy", "tinyproxy"), "-d", "-c", os.path.join(folder, "tinyproxy.conf")]


def aiosmtpd(folder, port):
    os.makedirs(os.path.join(folder, "mail"), exist_ok=True)
    return [required(PYTHON, "python3-aiosmtpd"), os.path.join(PEERS_DIR, "smtp_sink.py"), str(port),
            os.path.join(folder, "mail"), SMTP_USER, SMTP_PASSWORD]


def vsftpd(folder, port):
    os.makedirs(os.path.join(folder, "empty"), exist_ok=True)
    os.makedirs(os.path.join(folder, "root"), exist_ok=True)
    os.chmod(os.path.join(folder, "root"), 0o755)  # vsftpd refuses a writable anonymous root
    with open(os.path.join(folder, "vsftpd.conf"), "w", encoding="utf-8") as f:
        f.write(from_template("vsftpd.conf.in", folder, port))
    return [required("/usr/sbin/vsftpd", "vsftpd"), os.path.join(folder, "vsftpd.conf")]


def pyftpdlib(folder, port):
    os.makedirs(os.path.join(folder, "root"), exist_ok=True)
    accounts = os.path.join(folder, "accounts")
    open(accounts, "a").close()  # the test program names the account
    return [required(PYTHON, "python3-pyftpdlib"), os.path.join(PEERS_DIR, "ftp_account_server.py"), str(port),
            accounts]


SERVERS = {"nginx": nginx, "tinyproxy": tinyproxy, "aiosmtpd": aiosmtpd, "vsftpd": vsftpd, "pyftpdlib": pyftpdlib}


def stop(process):
    if process.poll() is not None:
        return
    os.killpg(process.pid, signal.SIGTERM)
    try:
        process.wait(3)
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        process.wait()


def spawn(name, folder):
    port = free_loopback_port()
    with open(os.path.join(folder, "output.log"), "ab") as out:
        process = subprocess.Popen(SERVERS[name](folder, port), stdout=out, stderr=out, stdin=subprocess.DEVNULL,
                                   start_new_session=True)
    return process, port


def came_up(process, port):
    deadline = time.monotonic() + 15
    while time.monotonic() < deadline and process.poll() is None and not accepts(port):
        time.sleep(0.01)
    if process.poll() is None and accepts(port):
        return True
    stop(process)
    return False


def start_all(base, running):
    """Starts every server at once (each takes a while to come up); one whose port was taken
    meanwhile is started again on another. Returns the announcements."""
    started = {}
    for name in SERVERS:
        folder = os.path.join(base, name)
        os.makedirs(folder)
        started[name] = spawn(name, folder)
        running.append(started[name][0])
    announced = {}
    for name, (process, port) in started.items():
        folder = os.path.join(base, name)
        for _ in range(5):
            if came_up(process, port):
                break
            process, port = spawn(name, folder)
            running.append(process)
        else:
            with open(os.path.join(folder, "output.log"), encoding="utf-8", errors="replace") as f:
                sys.exit("%s did not start:\n%s" % (name, f.read()))
        announced["VORL_PEER_" + name.upper()] = "%d:%s" % (port, folder)
    return announced


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    base, command = os.path.abspath(sys.argv[1]), sys.argv[2:]
    # A timed-out test run is ended with SIGTERM: the servers go with it.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    shutil.rmtree(base, ignore_errors=True)
    running = []
    env = dict(os.environ)
    try:
        env.update(start_all(base, running))
        return subprocess.call(command, env=env)
    finally:
        for process in running:
            stop(process)


if __name__ == "__main__":
    sys.exit(main())
