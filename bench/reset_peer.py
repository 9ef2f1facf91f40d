"""A loopback front for nginx that breaks some downloads with a true TCP reset, for the soak.

    reset_peer.py UPSTREAM_PORT LOG_FILE PATH...

Listens on a free loopback port and prints it on the first line of standard output. Every
request whose path is one of PATH is answered by the peer itself: a 200 head announcing
RESET_LENGTH bytes, part of that body (a different amount each time, sometimes more than a
client keeps in memory), and then, once the client's side has taken those bytes, a reset
(SO_LINGER with a zero time: an RST instead of a FIN). Each reset appends one line to
LOG_FILE: "reset PATH SENT LENGTH". Every other request goes to nginx on UPSTREAM_PORT and its
answer comes back unchanged, on a connection kept open as long as both sides keep it.
"""
import fcntl
import os
import random
import socket
import struct
import sys
import termios
import threading
import time

RESET_LENGTH = 8 * 1024 * 1024
MAX_HEAD = 64 * 1024
PIECE = 256 * 1024


def read_head(conn, pending):
    """One request head (up to the blank line) and what came after it; None at the end."""
    while b"\r\n\r\n" not in pending:
        if len(pending) > MAX_HEAD:
            return None, b""
        data = conn.recv(PIECE)
        if not data:
            return None, b""
        pending += data
    end = pending.index(b"\r\n\r\n") + 4
    return pending[:end], pending[end:]


def request_path(head):
    parts = head.split(b"\r\n", 1)[0].split(b" ")
    return parts[1].decode("latin-1").split("?", 1)[0] if len(parts) >= 2 else ""


def wait_until_taken(conn, limit):
    """Until the client's kernel has acknowledged everything sent, so the reset comes after it."""
    deadline = time.monotonic() + limit
    while time.monotonic() < deadline:
        unsent = struct.unpack("i", fcntl.ioctl(conn.fileno(), termios.TIOCOUTQ, b"\0\0\0\0"))[0]
        if unsent == 0:
            return
        time.sleep(0.005)


class Peer:
    def __init__(self, upstream_port, log_file, paths):
        self.upstream_port = upstream_port
        self.log_file = log_file
        self.paths = set(paths)
        self.body = os.urandom(RESET_LENGTH)
        self.log_lock = threading.Lock()

    def reset(self, conn, path):
        sent = random.choice([0, random.randrange(1, RESET_LENGTH // 2), random.randrange(RESET_LENGTH // 2, RESET_LENGTH)])
        head = ("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n"
                "Content-Length: %d\r\n\r\n" % RESET_LENGTH).encode()
        conn.sendall(head + self.body[:sent])
        wait_until_taken(conn, 10.0)
        conn.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        conn.close()
        with self.log_lock, open(self.log_file, "a") as log:
            log.write("reset %s %d %d\n" % (path, sent, RESET_LENGTH))

    def serve(self, conn):
        upstream = None
        pending = b""
        try:
            while True:
                head, pending = read_head(conn, pending)
                if head is None:
                    break
                path = request_path(head)
                if path in self.paths:
                    self.reset(conn, path)
                    return
                if upstream is None:
                    upstream = socket.create_connection(("127.0.0.1", self.upstream_port))
                    threading.Thread(target=relay, args=(upstream, conn), daemon=True).start()
                upstream.sendall(head)
        except OSError:
            pass
        finally:
            if upstream is not None:
                # A shutdown, unlike a close, wakes the relay waiting on this socket.
                try:
                    upstream.shutdown(socket.SHUT_RDWR)
                except OSError:
                    pass
                upstream.close()
            if conn.fileno() >= 0:
                conn.close()

    def run(self):
        listener = socket.socket()
        listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        listener.bind(("127.0.0.1", 0))
        listener.listen(64)
        print(listener.getsockname()[1], flush=True)
        while True:
            conn, _ = listener.accept()
            threading.Thread(target=self.serve, args=(conn,), daemon=True).start()


def relay(source, sink):
    """nginx's answers to the client as they come; its close ends the client's side too."""
    buffer = bytearray(PIECE)
    view = memoryview(buffer)
    try:
        while True:
            n = source.recv_into(buffer)
            if n == 0:
                break
            sink.sendall(view[:n])
        sink.shutdown(socket.SHUT_WR)
    except OSError:
        pass


def main():
    Peer(int(sys.argv[1]), sys.argv[2], sys.argv[3:]).run()


if __name__ == "__main__":
    main()
