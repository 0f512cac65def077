#!/usr/bin/python3
"""Simulated host gateway for the end-to-end tests of the gateway library.

Listens on 127.0.0.1 on a free port (written to --portfile), plays the gateway side of every
gateway service, hands complete data messages to host message handlers registered by message
code, records every packet it receives in a transcript (one JSON object a line) and injects the
faults the fixture asks for. It stops by itself after --limit seconds. The options, the port
file and the transcript follow the contract of every test peer (peer_contract.py, README.md).
"""

import argparse
import json
import socket
import struct
import sys
import threading

import host_layer
import host_state
import peer_contract
# The host behind the gateway: its handlers register by message code in host_layer, one module
# per area of the host, imported here so that they register.
import host_catalog  # noqa: F401
import host_encryption  # noqa: F401
import host_files  # noqa: F401
import host_passwords  # noqa: F401
import host_processes  # noqa: F401
import host_quality  # noqa: F401
import host_session  # noqa: F401
import host_systems  # noqa: F401
import host_user_properties  # noqa: F401
import host_users  # noqa: F401
from host_layer import app_reply

HEADER = struct.Struct(">H2sHccHIHHHH")  # 22 bytes, big-endian
assert HEADER.size == 22

# Service numbers of the packet header, named as the gateway library names them (kSvcConnect
# is SVC_CONNECT); fixtures and transcripts carry the numbers.
SVC_CONNECT = 1
SVC_CONNECT_REPLY = 2
SVC_VERIFY_USER = 3
SVC_VERIFY_REPLY = 4
SVC_OPEN = 5
SVC_CLOSE = 7
SVC_CLOSE_REPLY = 8
SVC_HEART_BEAT = 11
SVC_HEART_BEAT_REPLY = 12
SVC_ACK = 13
SVC_ERROR = 14
SVC_NEW_PROCESS = 15
SVC_NEW_PROCESS_REPLY = 16
SVC_DATA = 17
SVC_WARNING = 18
SVC_SERVER_LIST = 19
SVC_SERVER_LIST_REPLY = 20

class Closed(Exception):
    pass


class Header:
    __slots__ = ("packet_len", "eye", "pkt_seq", "more", "kind", "msg_len", "msg_seq",
                 "service", "err_code", "err_detail", "reserved")

    def __init__(self, raw):
        (self.packet_len, self.eye, self.pkt_seq, more, kind, self.msg_len, self.msg_seq,
         self.service, self.err_code, self.err_detail, self.reserved) = HEADER.unpack(raw[:22])
        self.more = more.decode("latin-1")
        self.kind = kind.decode("latin-1")

    def as_dict(self):
        return {k: getattr(self, k) if k != "eye" else self.eye.decode("latin-1")
                for k in self.__slots__}


def header(packet_len, service, msg_seq, pkt_seq=0, more="N", kind="R", msg_len=None,
           err_code=0, err_detail=0):
    if msg_len is None:
        msg_len = max(packet_len - 22, 0)
    return HEADER.pack(packet_len & 0xFFFF, b"GW", pkt_seq, more.encode(), kind.encode(),
                       msg_len & 0xFFFF, msg_seq & 0xFFFFFFFF, service, err_code, err_detail, 0)


class Session:
    """One client connection: reads packets, answers them, injects the fixture's faults."""

    def __init__(self, sim, sock, number):
        self.sim = sim
        self.sock = sock
        self.number = number
        self.fixture = sim.fixture
        self.packet_size = 0
        self.received = 0
        self.counts = {}
        self.buffer = b""
        # The body cipher in force, and the one that takes over after the reply being sent.
        self.cipher = None
        self.next_cipher = None
        self.agreement = None
        # The host's view of this connection (who is logged on where), with a "host" fixture.
        self.host = host_state.HostConnection(sim.host, sim.transcript, number) if sim.host else None
        # The message the data packets being read belong to, for masking its passwords.
        self.data_code = 0
        self.data_offset = 0

    # -- transport ---------------------------------------------------------------------------
    def read_packet(self):
        while len(self.buffer) < 22 or len(self.buffer) < HEADER.unpack(self.buffer[:22])[0]:
            if len(self.buffer) >= 22 and HEADER.unpack(self.buffer[:22])[0] < 22:
                raise Closed("packet length below 22")
            chunk = self.sock.recv(65536)
            if not chunk:
                raise Closed("closed by the client")
            self.buffer += chunk
        length = HEADER.unpack(self.buffer[:22])[0]
        raw, self.buffer = self.buffer[:length], self.buffer[length:]
        h = Header(raw)
        self.received += 1
        self.sim.transcript.received(conn=self.number, n=self.received, header=h.as_dict(),
                                     body=self.masked_body(h, raw[22:]).hex())
        drop = self.fixture.get("drop_after_packets")
        if drop is not None and self.received >= int(drop):
            raise Closed("dropped by the fixture")
        return h, raw

    def masked_body(self, h, body):
        """The packet's body as the transcript keeps it: the passwords of a request masked."""
        if h.service != SVC_DATA:
            return body
        if h.pkt_seq == 0:
            self.data_offset = 0
            self.data_code = host_layer.message_code(body)
        masked = host_layer.masked(body, self.data_offset, self.data_code)
        self.data_offset += len(body)
        return masked

    def send(self, data):
        if self.fixture.get("byte_writes"):
            for i in range(len(data)):
                self.sock.sendall(data[i:i + 1])
        else:
            self.sock.sendall(data)
        self.sim.transcript.sent(conn=self.number, header=Header(data).as_dict())

    # -- faults ------------------------------------------------------------------------------
    def fault_for(self, service):
        """The fixture's fault for the nth request of this service, if any."""
        self.counts[service] = self.counts.get(service, 0) + 1
        for fault in self.fixture.get("faults", []):
            if fault.get("conn", self.number) != self.number:
                continue
            if fault.get("service") == service and fault.get("nth", 1) == self.counts[service]:
                return fault
        return None

    def apply_fault(self, fault, h):
        """Sends the fault's reply in place of the normal one; True when it replaced it."""
        if fault is None:
            return False
        action = fault["action"]
        if action == "stall":
            # Keep the connection open and answer nothing until the client goes away.
            while self.sock.recv(65536):
                pass
            raise Closed("stalled")
        if action == "drop":
            raise Closed("dropped by the fixture")
        if action in ("error", "warning"):
            text = fault.get("text", "").encode("latin-1") + b"\0"
            svc = SVC_ERROR if action == "error" else SVC_WARNING
            self.send(header(22 + len(text), svc, h.msg_seq, err_code=fault.get("code", 0),
                             err_detail=fault.get("detail", 0)) + text)
            return True
        if action == "other_service":
            # The reply comes as `count` packets of another service (13 acknowledgements, 2 a
            # connect reply ...), each of `length` bytes, as a hostile gateway might send.
            service = int(fault["reply_service"])
            body = bytes(max(int(fault.get("length", 22)) - 22, 0))
            kind = "G" if service == SVC_ACK else "R"
            for _ in range(int(fault.get("count", 1))):
                self.send(header(22 + len(body), service, h.msg_seq, kind=kind,
                                 msg_len=len(body)) + body)
            return True
        return False

    def reply(self, service, body, h, fault=None, **fields):
        length = 22 + len(body)
        if fault and fault["action"] == "wrong_length":
            length = int(fault["length"])
            body = (body + bytes(max(length - 22 - len(body), 0)))[:max(length - 22, 0)]
        self.send(header(length, service, h.msg_seq, **fields) + body)

    # -- services ----------------------------------------------------------------------------
    def run(self):
        try:
            while True:
                h, raw = self.read_packet()
                fault = self.fault_for(h.service)
                if h.service == SVC_DATA:
                    self.data_message(h, raw, fault)
                    continue
                if self.apply_fault(fault, h):
                    continue
                service = {
                    SVC_CONNECT: self.connect,
                    SVC_VERIFY_USER: self.verify,
                    SVC_OPEN: self.open_server,
                    SVC_CLOSE: self.close_server,
                    SVC_HEART_BEAT: self.heartbeat,
                    SVC_NEW_PROCESS: self.new_process,
                    SVC_SERVER_LIST: self.server_list,
                }.get(h.service)
                if service is None:
                    self.send_error(h, 906, "Unknown service")
                else:
                    service(h, raw, fault)
        except (Closed, OSError):
            pass
        finally:
            self.sock.close()

    def send_error(self, h, code, text):
        body = text.encode("latin-1") + b"\0"
        self.send(header(22 + len(body), SVC_ERROR, h.msg_seq, err_code=code) + body)

    def connect(self, h, raw, fault):
        gw = self.fixture.get("gateway", {})
        client_max_packet = struct.unpack_from(">H", raw, 26)[0]
        self.packet_size = min(int(gw.get("packet_size", 16406)), client_max_packet)
        body = bytearray(26)
        body[0:8] = gw.get("process", "$DURAV").encode("latin-1")[:8].ljust(8, b"\0")
        body[8:18] = gw.get("system", "\\GWSYS").encode("latin-1")[:10].ljust(10, b"\0")
        struct.pack_into(">HH", body, 18, int(gw.get("version", 4)), self.packet_size)
        self.reply(SVC_CONNECT_REPLY, bytes(body), h, fault)

    def verify(self, h, raw, fault):
        self.reply(SVC_VERIFY_REPLY, bytes(18), h, fault)

    def open_server(self, h, raw, fault):
        self.send_message(app_reply(0), h.msg_seq)

    def close_server(self, h, raw, fault):
        self.reply(SVC_CLOSE_REPLY, b"", h, fault)

    def heartbeat(self, h, raw, fault):
        self.reply(SVC_HEART_BEAT_REPLY, b"", h, fault)

    def new_process(self, h, raw, fault):
        descriptor = self.fixture.get("gateway", {}).get("descriptor", "\\GWSYS.$S1234")
        body = descriptor.encode("latin-1")[:49].ljust(50, b"\0")
        self.reply(SVC_NEW_PROCESS_REPLY, body, h, fault)

    def server_list(self, h, raw, fault):
        servers = self.sim.servers
        first, count = struct.unpack_from(">HH", raw, 22)
        room = max((self.packet_size - 28) // 50, 1)
        start = max(first, 1) - 1
        chunk = servers[start:start + min(count, room)]
        body = bytearray(struct.pack(">HHH", len(servers), first, len(chunk)))
        for name in chunk:
            body += name.encode("latin-1")[:49].ljust(50, b"\0")
        self.reply(SVC_SERVER_LIST_REPLY, bytes(body), h, fault)

    # -- data messages -----------------------------------------------------------------------
    def data_message(self, h, raw, fault):
        parts = [raw[22:]]
        first = h
        while h.more == "Y":
            ack_fault = self.fault_for(SVC_ACK)
            if not self.apply_fault(ack_fault, h):
                self.send(header(22, SVC_ACK, h.msg_seq, pkt_seq=h.pkt_seq, kind="G", msg_len=0))
            h, raw = self.read_packet()
            if h.service != SVC_DATA:
                raise Closed("data message interrupted")
            parts.append(raw[22:])
        message = b"".join(parts)
        partial = fault if fault and fault["action"] == "warning_after_part" else None
        if partial is None and self.apply_fault(fault, first):
            return
        if self.cipher is not None and len(message) > 22:
            message = message[:22] + self.cipher.decrypt(message[22:])
        reply = host_layer.dispatch(self, message)
        if self.cipher is not None and len(reply) > 22:
            reply = reply[:22] + self.cipher.encrypt(reply[22:])
        if partial is not None:
            # The first packets of the reply, then a warning where the next one is due.
            self.send_message(reply, first.msg_seq, int(partial.get("packets", 1)))
            self.apply_fault(dict(partial, action="warning"), first)
            return
        self.send_message(reply, first.msg_seq)
        if self.next_cipher is not None:
            self.cipher, self.next_cipher = self.next_cipher, None

    def send_message(self, message, msg_seq, only=None):
        """Sends the message in packets; with `only`, just its first `only` packets."""
        room = self.packet_size - 22
        pieces = [message[i:i + room] for i in range(0, len(message), room)] or [b""]
        for number, piece in enumerate(pieces[:only]):
            more = "Y" if number + 1 < len(pieces) else "N"
            self.send(header(22 + len(piece), SVC_DATA, msg_seq, pkt_seq=number, more=more,
                             msg_len=len(message)) + piece)
            if more == "Y":
                ack, _ = self.read_packet()
                if ack.service != SVC_ACK or ack.pkt_seq != number:
                    raise Closed("expected an acknowledgement")


class Simulator:
    def __init__(self, fixture, transcript):
        self.fixture = fixture
        self.transcript = transcript
        names = fixture.get("servers")
        if names is None:
            names = ["$SV%04d" % i for i in range(1, int(fixture.get("server_count", 0)) + 1)]
        self.servers = list(names)
        self.host = host_state.Host(fixture) if "host" in fixture else None

    def serve(self, portfile):
        listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        listener.bind(("127.0.0.1", 0))
        listener.listen(32)
        peer_contract.publish_port(portfile, listener.getsockname()[1])
        number = 0
        while True:
            conn, _ = listener.accept()
            number += 1
            if self.transcript.stamp:
                self.transcript.event("accepted", conn=number)
            conn.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
            session = Session(self, conn, number)
            threading.Thread(target=session.run, daemon=True).start()


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    peer_contract.add_arguments(parser)
    parser.add_argument("--fixture", help="JSON file with the host state and faults")
    args = parser.parse_args()
    fixture = {}
    if args.fixture:
        with open(args.fixture, encoding="utf-8") as f:
            fixture = json.load(f)
    transcript = peer_contract.Transcript(args.transcript, stamp=bool(fixture.get("stamp")))
    peer_contract.start_limit(args.limit, transcript)
    Simulator(fixture, transcript).serve(args.portfile)


if __name__ == "__main__":
    sys.exit(main())
