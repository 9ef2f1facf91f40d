"""The real servers of the tests, the benchmarks and the demonstration, each defined here once:
the folders it needs, its configuration and its command line. Everything listens on 127.0.0.1 only.

    serve_peers.py run NAME FOLDER PORT [OPTION...]
        Lays out FOLDER for the server NAME on PORT and becomes that server, in the foreground:
        how a test program that can stop what it starts runs each server (tests/peers/*.cpp).
    serve_peers.py serve [OPTION...] FOLDER NAME...
        Starts the named servers on free ports, each in FOLDER/NAME (made afresh), prints their
        ports on one line, in the order named, once all of them take connections, and stops them
        when it is ended (SIGTERM or SIGINT).
    serve_peers.py around [OPTION...] FOLDER COMMAND [ARG...]
        Starts every server as serve does, runs COMMAND with VORL_PEER_<NAME>=PORT:FOLDER in its
        environment for each of them, stops them all, and exits with COMMAND's exit code. The
        Windows test program under wine needs this: wine starts a Linux program but hands back no
        process handle, so the program could never stop a server it started. The peer classes of
        the test program attach to these servers instead (tests/peers/peer_server_win32.cpp).
    serve_peers.py port
        Prints a loopback port that was free a moment ago (nothing listens on it).

NAME is one of nginx, tinyproxy, aiosmtpd, vsftpd, pyftpdlib. Every server writes its output and
its errors to FOLDER/output.log; what else it keeps there:
    nginx      serves FOLDER/www; FOLDER/access.log has a line a request (see --access-log)
    tinyproxy  FOLDER/tinyproxy.log
    aiosmtpd   keeps each mail in FOLDER/mail (smtp_sink.py); the login is tkrplx, Kstone58
    vsftpd     anonymous upload into folders below FOLDER/root; FOLDER/vsftpd.log
    pyftpdlib  the accounts of FOLDER/accounts (ftp_account_server.py), read at every login

OPTIONS
    --www DIR           nginx serves DIR instead of FOLDER/www
    --mail DIR          aiosmtpd keeps the mail in DIR instead of FOLDER/mail
    --access-log KIND   conn (the default): "CONNECTION REQUEST_NUMBER "REQUEST_LINE" STATUS", so
                        that tests see which connection served a request; stamp: "SECONDS_SINCE_1970
                        PATH STATUS BYTES_SENT", to time a transfer; off: none, for benchmarks
    --rate RATE         nginx sends every response at most RATE bytes a second (nginx's form, such
                        as 256k), as a slow line does; 0, the default, is no limit
A server that cannot start here at all (a program or a module missing, an unknown name) ends with
exit code 3 and says why; it is not worth starting again on another port.
"""
import os
import re
import sys

PEERS_DIR = os.path.dirname(os.path.abspath(__file__))
PYTHON = "/usr/bin/python3"  # Debian's modules (aiosmtpd, pyftpdlib) belong to this interpreter
SMTP_USER, SMTP_PASSWORD = "tkrplx", "Kstone58"  # AiosmtpdPeer::kUser, kPassword
CANNOT_START = 3
ACCESS_LOGS = ("conn", "stamp", "off")


class CannotStart(Exception):
    pass


def from_template(name, **values):
    with open(os.path.join(PEERS_DIR, name), encoding="utf-8") as f:
        text = f.read()
    for key, value in values.items():
        text = text.replace("@%s@" % key.upper(), str(value))
    return text


def write(path, text):
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def missing(what, package):
    return CannotStart("%s is missing: install the Debian package %s (tools/install-deps test does)" % (what, package))


def required(path, package):
    if not os.access(path, os.X_OK):
        raise missing(path, package)
    return path


def python_with(module, package):
    """The interpreter, once it is known to have module."""
    import importlib.util
    if importlib.util.find_spec(module) is None:
        raise missing(module, package)
    return required(PYTHON, "python3")


# Each server: the folders it needs, and its command line for a port (writing its configuration).
def nginx(folder, port, options):
    www = options.get("www") or os.path.join(folder, "www")
    for sub in (www, os.path.join(folder, "tmp")):
        os.makedirs(sub, exist_ok=True)
    access_log = options.get("access_log", "conn")
    access_log = "off" if access_log == "off" else "%s %s" % (os.path.join(folder, "access.log"), access_log)
    write(os.path.join(folder, "nginx.conf"), from_template("nginx.conf.in", dir=folder, port=port, www=www,
                                                            access_log=access_log, rate=options.get("rate", "0")))
    return [required("/usr/sbin/nginx", "nginx-light"), "-e", "stderr", "-p", folder + "/",
            "-c", os.path.join(folder, "nginx.conf")]


def tinyproxy(folder, port, options):
    write(os.path.join(folder, "tinyproxy.conf"), from_template("tinyproxy.conf.in", dir=folder, port=port))
    # -d keeps it in the foreground, where it can be stopped by its process id.
    return [required("/usr/bin/tinyproxy", "tinyproxy"), "-d", "-c", os.path.join(folder, "tinyproxy.conf")]


def aiosmtpd(folder, port, options):
    mail = options.get("mail") or os.path.join(folder, "mail")
    os.makedirs(mail, exist_ok=True)
    return [python_with("aiosmtpd", "python3-aiosmtpd"), os.path.join(PEERS_DIR, "smtp_sink.py"), str(port), mail,
            SMTP_USER, SMTP_PASSWORD]


def vsftpd(folder, port, options):
    os.makedirs(os.path.join(folder, "empty"), exist_ok=True)
    os.makedirs(os.path.join(folder, "root"), exist_ok=True)
    os.chmod(os.path.join(folder, "root"), 0o755)  # vsftpd refuses a writable anonymous root
    write(os.path.join(folder, "vsftpd.conf"), from_template("vsftpd.conf.in", dir=folder, port=port))
    return [required("/usr/sbin/vsftpd", "vsftpd"), os.path.join(folder, "vsftpd.conf")]


def pyftpdlib(folder, port, options):
    os.makedirs(os.path.join(folder, "root"), exist_ok=True)
    accounts = os.path.join(folder, "accounts")
    open(accounts, "a").close()  # whoever uses the server names the account
    return [python_with("pyftpdlib", "python3-pyftpdlib"), os.path.join(PEERS_DIR, "ftp_account_server.py"), str(port),
            accounts]


SERVERS = {"nginx": nginx, "tinyproxy": tinyproxy, "aiosmtpd": aiosmtpd, "vsftpd": vsftpd, "pyftpdlib": pyftpdlib}


def command_line(name, folder, port, options):
    if name not in SERVERS:
        raise CannotStart("no server named %r; there are %s" % (name, ", ".join(SERVERS)))
    os.makedirs(folder, exist_ok=True)
    return SERVERS[name](folder, port, options)


def parse_options(args):
    """The options at the front of args, and what follows them."""
    options = {}
    while args and args[0].startswith("--"):
        if len(args) < 2:
            raise CannotStart("%s needs a value" % args[0])
        key, value = args[0][2:].replace("-", "_"), args[1]
        if key not in ("www", "mail", "access_log", "rate"):
            raise CannotStart("no option %s" % args[0])
        if key == "access_log" and value not in ACCESS_LOGS:
            raise CannotStart("--access-log is one of %s" % ", ".join(ACCESS_LOGS))
        if key == "rate" and not re.fullmatch(r"[0-9]+[kKmM]?", value):
            raise CannotStart("--rate is a number of bytes a second, such as 256k")
        options[key] = os.path.abspath(value) if key in ("www", "mail") else value
        args = args[2:]
    return options, args


def run(args):
    """Becomes the server, in this process: whoever started it stops it by its process id."""
    if len(args) < 3 or not args[2].isdigit():
        raise CannotStart("run NAME FOLDER PORT [OPTION...]")
    name, folder, port = args[0], os.path.abspath(args[1]), int(args[2])
    options, rest = parse_options(args[3:])
    if rest:
        raise CannotStart("unexpected %s" % " ".join(rest))
    argv = command_line(name, folder, port, options)
    sys.stdout.flush()
    os.execv(argv[0], argv)


def free_loopback_port():
    import socket
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def accepts(port):
    import socket
    with socket.socket() as s:
        return s.connect_ex(("127.0.0.1", port)) == 0


def stop(process):
    import signal
    import subprocess
    if process.poll() is not None:
        return
    os.killpg(process.pid, signal.SIGTERM)
    try:
        process.wait(3)
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        process.wait()


def end_with_parent():
    """In the child before it becomes the server: it goes when this launcher does, however that ends."""
    import ctypes
    import signal
    PR_SET_PDEATHSIG = 1
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGTERM)


def spawn(name, folder, options):
    import subprocess
    port = free_loopback_port()
    argv = command_line(name, folder, port, options)
    with open(os.path.join(folder, "output.log"), "ab") as out:
        process = subprocess.Popen(argv, stdout=out, stderr=out, stdin=subprocess.DEVNULL, start_new_session=True,
                                   preexec_fn=end_with_parent)
    return process, port


def came_up(process, port):
    import time
    deadline = time.monotonic() + 15
    while time.monotonic() < deadline and process.poll() is None and not accepts(port):
        time.sleep(0.01)
    if process.poll() is None and accepts(port):
        return True
    stop(process)
    return False


def start(base, names, options, running):
    """Starts the servers at once (each takes a while to come up); one whose port was taken
    meanwhile is started again on another. Returns each one's port and folder, in order."""
    import shutil
    started = []
    for name in names:
        folder = os.path.join(base, name)
        shutil.rmtree(folder, ignore_errors=True)
        process, port = spawn(name, folder, options)
        running.append(process)
        started.append((name, folder, process, port))
    ready = []
    for name, folder, process, port in started:
        for _ in range(5):
            if came_up(process, port):
                break
            process, port = spawn(name, folder, options)
            running.append(process)
        else:
            with open(os.path.join(folder, "output.log"), encoding="utf-8", errors="replace") as f:
                raise CannotStart("%s did not start:\n%s" % (name, f.read()))
        ready.append((name, port, folder))
    return ready


def with_servers(base, names, options, body):
    """body(servers) while the servers run; they are stopped on every way out."""
    import signal
    # A timed-out test run and a script that is done end this with SIGTERM: the servers go with it.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(128 + signal.SIGTERM))
    running = []
    try:
        return body(start(os.path.abspath(base), names, options, running))
    except KeyboardInterrupt:
        return 128 + signal.SIGINT
    finally:
        for process in running:
            stop(process)


def serve(args):
    options, rest = parse_options(args)
    if len(rest) < 2:
        raise CannotStart("serve [OPTION...] FOLDER NAME...")
    for name in rest[1:]:
        if name not in SERVERS:
            raise CannotStart("no server named %r; there are %s" % (name, ", ".join(SERVERS)))

    def announce_and_wait(servers):
        import threading
        print(" ".join(str(port) for _, port, _ in servers), flush=True)
        threading.Event().wait()

    return with_servers(rest[0], rest[1:], options, announce_and_wait)


def around(args):
    import subprocess
    options, rest = parse_options(args)
    if len(rest) < 2:
        raise CannotStart("around [OPTION...] FOLDER COMMAND [ARG...]")

    def run_command(servers):
        env = dict(os.environ)
        for name, port, folder in servers:
            env["VORL_PEER_" + name.upper()] = "%d:%s" % (port, folder)
        return subprocess.call(rest[1:], env=env)

    return with_servers(rest[0], list(SERVERS), options, run_command)


def main():
    commands = {"run": run, "serve": serve, "around": around, "port": lambda _: print(free_loopback_port())}
    if len(sys.argv) < 2 or sys.argv[1] not in commands:
        sys.stderr.write(__doc__)
        return CANNOT_START
    try:
        return commands[sys.argv[1]](sys.argv[2:])
    except CannotStart as e:
        sys.stderr.write("serve_peers.py: %s\n" % e)
        return CANNOT_START


if __name__ == "__main__":
    sys.exit(main())
