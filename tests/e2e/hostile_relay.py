#!/usr/bin/env python3
"""A relay between one client and the stand-in server that turns hostile on cue.

    hostile_relay.py LOG SERVER_PORT MODE [CUE_FILE] [CALL...]

It listens on 127.0.0.1 on a free port and writes "relay listening on PORT" to LOG,
then carries one client connection to the server and back. Every request the client
sends is written to LOG as "client call ID". Once CUE_FILE exists (at once without
one), the server's side turns hostile:

    zero     zero-length data frames between the server's own frames, as fast as
             the client takes them
    calls    the server calls CALL ("ID:HEX-ARGS", each with its own serial; "@FILE"
             reads that text from FILE, for arguments too long for a command line)
             over and over, between the server's own frames
    mute     nothing of the server's after the connect handshake reaches the client
             (its start-up call is never answered)
    stall    the first half of a 60,000-byte data frame, then nothing of the server's
             ("stalled" goes to LOG once it is queued)

"flooding" goes to LOG once a megabyte of the flood has reached the client. The relay
ends when either side closes. Only the standard library."""
import os
import selectors
import socket
import struct
import sys

HANDSHAKE_FROM_CLIENT = 20  # connect request (8) and confirmation (12)
HANDSHAKE_FROM_SERVER = 12  # the confirmation echoed
DATA_FRAME = 6
FLOOD_REPORTED_AT = 1 << 20
KEEP_QUEUED = 64 << 10
BATCH_BYTES = 256 << 10


class Log:
    def __init__(self, path):
        self.file = open(path, "a", buffering=1)

    def line(self, text):
        self.file.write(text + "\n")


class Frames:
    """Splits a stream after its handshake bytes into whole data frames."""

    def __init__(self, handshake):
        self.handshake = handshake
        self.buffer = b""

    def feed(self, data):
        self.buffer += data
        out = []
        if self.handshake:
            n = min(self.handshake, len(self.buffer))
            out.append(("handshake", self.buffer[:n]))
            self.buffer = self.buffer[n:]
            self.handshake -= n
        while len(self.buffer) >= 4:
            length = struct.unpack_from("<H", self.buffer, 2)[0]
            if len(self.buffer) < 4 + length:
                break
            out.append(("frame", self.buffer[:4 + length]))
            self.buffer = self.buffer[4 + length:]
        return out


def call_frames(calls):
    frames = []
    serial = 0x7000
    for call in calls:
        if call.startswith("@"):
            with open(call[1:]) as f:
                call = f.read().strip()
        ident, args = call.split(":", 1)
        body = struct.pack("<II", int(ident), serial) + bytes.fromhex(args)
        frames.append(struct.pack("<BBH", DATA_FRAME, 0, len(body)) + body)
        serial += 1
    return frames


def main():
    log_path, server_port, mode = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    cue = sys.argv[4] if len(sys.argv) > 4 and sys.argv[4] != "-" else None
    calls = sys.argv[5:]
    if mode not in ("zero", "calls", "mute", "stall") or (mode == "calls" and not calls):
        sys.exit("hostile_relay.py: bad mode or no calls")
    if mode == "zero":
        batch = struct.pack("<BBH", DATA_FRAME, 0, 0) * 4096
    else:
        frames = b"".join(call_frames(calls))
        # About 4096 calls a batch, fewer of long ones (at most some 256 KB).
        batch = frames * max(1, min(4096 // max(1, len(calls)), BATCH_BYTES // max(1, len(frames))))

    log = Log(log_path)
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(1)
    # A run that never brings its client leaves no relay behind for long.
    listener.settimeout(120)
    log.line("relay listening on %d" % listener.getsockname()[1])
    client, _ = listener.accept()
    listener.close()
    server = socket.create_connection(("127.0.0.1", server_port))
    for s in (client, server):
        s.setblocking(False)
        s.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)

    from_client = Frames(HANDSHAKE_FROM_CLIENT)
    from_server = Frames(HANDSHAKE_FROM_SERVER)
    to_server = bytearray()
    to_client = bytearray()
    flooded = 0
    reported = False
    selector = selectors.DefaultSelector()
    selector.register(client, selectors.EVENT_READ)
    selector.register(server, selectors.EVENT_READ)

    def hostile():
        return cue is None or os.path.exists(cue)

    stalled = False

    while True:
        turned = hostile()
        if turned and mode == "stall" and not stalled:
            # Between two of the server's whole frames: a frame's header and half its body.
            stalled = True
            to_client += struct.pack("<BBH", DATA_FRAME, 0, 60000) + bytes(30000)
            log.line("stalled")
        if turned and mode in ("zero", "calls") and len(to_client) < KEEP_QUEUED:
            to_client += batch
            flooded += len(batch)
        selector.modify(client, selectors.EVENT_READ | (selectors.EVENT_WRITE if to_client else 0))
        selector.modify(server, selectors.EVENT_READ | (selectors.EVENT_WRITE if to_server else 0))
        # Without a flood to push, look for the cue now and then.
        for key, events in selector.select(timeout=None if turned or cue is None else 0.05):
            s = key.fileobj
            if events & selectors.EVENT_READ:
                try:
                    data = s.recv(65536)
                except ConnectionError:
                    data = b""
                if not data:
                    return
                if s is client:
                    to_server += data
                    for kind, piece in from_client.feed(data):
                        if kind == "frame" and len(piece) >= 8:
                            log.line("client call %d" % struct.unpack_from("<I", piece, 4)[0])
                else:
                    for kind, piece in from_server.feed(data):
                        if kind == "handshake" or mode not in ("mute", "stall") or not hostile():
                            to_client += piece
            if events & selectors.EVENT_WRITE:
                out = to_client if s is client else to_server
                try:
                    sent = s.send(out)
                except BlockingIOError:
                    sent = 0
                except ConnectionError:
                    return
                del out[:sent]
        if turned and not reported and flooded - len(to_client) >= FLOOD_REPORTED_AT:
            reported = True
            log.line("flooding")


if __name__ == "__main__":
    main()
