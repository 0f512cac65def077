#!/usr/bin/python3
"""FTP peer for VekXfr tests: a NonStop-like FTP service on loopback, built on pyftpdlib.

It accepts the GUARDIAN command and Guardian names (BASE or BASE,CODE) after it, keeps uploaded
files per subvolume under --root, and injects the failures a test asks for. It listens on
127.0.0.1 (or ::1) only, and follows the contract of every test peer (peer_contract.py,
README.md): its port goes to --portfile, every command line it receives (the password masked) and
every stored or dropped file to the JSON-lines --transcript, and it stops after --limit seconds.
"""

import argparse
import os
import re
import socket
import struct

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import DTPHandler, FTPHandler, TLS_DTPHandler, TLS_FTPHandler
from pyftpdlib.servers import FTPServer

import peer_contract

GUARDIAN_PART = re.compile(r"^[A-Za-z][A-Za-z0-9]{0,7}$")
GUARDIAN_NAME = re.compile(r"^([A-Za-z][A-Za-z0-9]{0,7})(?:,([0-9]{1,5}))?$")


def parse_args():
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument("--address", default="127.0.0.1", choices=["127.0.0.1", "::1"])
    peer_contract.add_arguments(p)
    p.add_argument("--root", required=True, help="folder that holds the subvolumes")
    p.add_argument("--user", default="SUPER.OPER")
    p.add_argument("--password", default="secret")
    p.add_argument("--subvol", action="append", default=[], help="a subvolume CWD accepts")
    p.add_argument("--existing", action="append", default=[],
                   help="SUBVOL:BASE of a file that exists before the run")
    p.add_argument("--refuse-login", action="store_true", help="answer every PASS with 530")
    p.add_argument("--refuse-stor", action="append", default=[],
                   help="Guardian name whose STOR is refused with 550")
    p.add_argument("--fail-stor", action="append", default=[],
                   help="NAME:CODE, a Guardian name whose STOR ends with that reply: a 5xx code "
                        "refuses the STOR, a 4xx code takes the data and then fails")
    p.add_argument("--refuse-pasv", action="store_true",
                   help="refuse passive mode (EPSV and PASV) with 500")
    p.add_argument("--end-delay", type=float, default=0.0,
                   help="seconds a session whose client went during an upload takes to end; "
                        "its file stays in use until then")
    p.add_argument("--drop-data", action="append", default=[],
                   help="Guardian name whose data connection is dropped after the first bytes")
    p.add_argument("--stall", action="append", default=[],
                   help="Guardian name whose STOR is never answered")
    p.add_argument("--open-silent", action="append", default=[],
                   help="Guardian name whose STOR creates the file and is never answered")
    p.add_argument("--full-after", action="append", default=[],
                   help="NAME:N, a Guardian name whose STOR keeps N bytes, then ends with 552")
    p.add_argument("--refuse-dele", action="append", default=[],
                   help="BASE whose DELE is refused with 550 (a file in use)")
    p.add_argument("--hold-data", action="append", default=[],
                   help="Guardian name whose data the peer stops reading after the first bytes")
    p.add_argument("--tell-taken", action="store_true",
                   help="record what a --hold-data connection took from the client when it "
                        "closes")
    p.add_argument("--slow-data", action="append", default=[],
                   help="Guardian name whose data the peer reads slowly, so an upload of it "
                        "is still under way when a test acts")
    p.add_argument("--drop-control", action="append", default=[],
                   help="Guardian name whose control connection the peer closes after the "
                        "first bytes of its data")
    p.add_argument("--last-words",
                   help="a reply line the peer writes on a control connection it drops "
                        "(--drop-control) before it closes it, as a server that dies may")
    p.add_argument("--like-vsftpd", action="store_true",
                   help="answer EPSV at once: the reply to the EPSV that follows a subvolume's "
                        "CWD or a finished upload goes out with the reply before it, so it is "
                        "there the moment EPSV is sent; and over TLS read a data connection's "
                        "handshake only once STOR has come, as vsftpd does (runs of uploads "
                        "that succeed only)")
    p.add_argument("--refuse-data-tls", action="append", default=[],
                   help="Guardian name whose first upload has its data connection refused once it "
                        "stands, with 522 (session reuse required), and the session closed, as "
                        "vsftpd does to a data connection that does not resume the control "
                        "connection's TLS session")
    p.add_argument("--close-after", action="append", default=[],
                   help="Guardian name after whose stored upload the peer closes the control "
                        "connection, as a server that ends a session between two files")
    p.add_argument("--login-line", action="append", default=[],
                   help="a line inside the multi-line reply to a PASS that logs on")
    p.add_argument("--silent", action="store_true",
                   help="accept connections and never answer, not even with the greeting")
    p.add_argument("--tls-cert",
                   help="serve AUTH TLS with a certificate signed by a test authority whose own "
                        "certificate is written here")
    p.add_argument("--tls-flaw", choices=["none", "expired", "wrong-host"], default="none",
                   help="what is wrong with the server's certificate")
    return p.parse_args()


ARGS = parse_args()
TRANSCRIPT = peer_contract.Transcript(ARGS.transcript)
FULL_AFTER = {name: int(n) for name, n in (e.rsplit(":", 1) for e in ARGS.full_after)}
FAIL_STOR = {name: code for name, code in (e.rsplit(":", 1) for e in ARGS.fail_stor)}
# The uploads whose data connection is still to be refused (--refuse-data-tls).
REFUSE_DATA_TLS = set(ARGS.refuse_data_tls)
# Files an upload holds open, by path: a STOR in progress, or one whose session has not ended.
IN_USE = set()


def make_certificate(path):
    """Writes a test authority's certificate to `path` and returns the server's certificate and
    key, signed by that authority, with the flaw asked for."""
    from OpenSSL import crypto

    def new_key():
        key = crypto.PKey()
        key.generate_key(crypto.TYPE_RSA, 2048)
        return key

    day = 24 * 3600
    ca_key = new_key()
    ca = crypto.X509()
    ca.get_subject().CN = "VekXfr test authority"
    ca.set_serial_number(1)
    ca.gmtime_adj_notBefore(-day)
    ca.gmtime_adj_notAfter(day)
    ca.set_issuer(ca.get_subject())
    ca.set_pubkey(ca_key)
    ca.add_extensions([
        crypto.X509Extension(b"basicConstraints", True, b"CA:TRUE"),
        crypto.X509Extension(b"keyUsage", True, b"keyCertSign, cRLSign"),
    ])
    ca.sign(ca_key, "sha256")

    key = new_key()
    cert = crypto.X509()
    names = "IP:" + ARGS.address
    if ARGS.tls_flaw == "wrong-host":
        names = "IP:10.9.8.7, DNS:elsewhere.example"
    cert.get_subject().CN = names.split(",")[0][3:]
    cert.set_serial_number(2)
    if ARGS.tls_flaw == "expired":
        cert.gmtime_adj_notBefore(-2 * day)
        cert.gmtime_adj_notAfter(-day)
    else:
        cert.gmtime_adj_notBefore(-60)
        cert.gmtime_adj_notAfter(day)
    cert.set_issuer(ca.get_subject())
    cert.set_pubkey(key)
    cert.add_extensions([
        crypto.X509Extension(b"basicConstraints", True, b"CA:FALSE"),
        crypto.X509Extension(b"subjectAltName", False, names.encode()),
    ])
    cert.sign(ca_key, "sha256")

    with open(path, "wb") as f:
        f.write(crypto.dump_certificate(crypto.FILETYPE_PEM, ca))
    server = path + ".server.pem"
    with open(server, "wb") as f:
        f.write(crypto.dump_certificate(crypto.FILETYPE_PEM, cert))
    with open(server + ".key", "wb") as f:
        f.write(crypto.dump_privatekey(crypto.FILETYPE_PEM, key))
    return server, server + ".key"


def make_dtp(base):
    class GuardianDTP(base):
        """Stores the bytes as they arrive (no line-end conversion) and can drop the connection."""

        def enable_receiving(self, type, cmd):
            super().enable_receiving(type, cmd)
            self._data_wrapper = None
            if getattr(self, "handshake_held", False):
                self.handshake_held = False
                self.add_channel()

        def hold_handshake(self):
            """With --like-vsftpd: true when the data connection's TLS handshake waits for STOR
            (it is not read until then)."""
            if ARGS.like_vsftpd and getattr(self, "_ssl_accepting", False) and not self.receive:
                if not getattr(self, "handshake_held", False):
                    self.handshake_held = True
                    self.del_channel()
                return True
            return False

        def handle_write_event(self):
            if not self.hold_handshake():
                super().handle_write_event()

        def readable(self):
            # A client may start the TLS handshake of the data connection before it sends STOR;
            # the handshake must be read then, not taken for a connection that is not wanted.
            if getattr(self, "_ssl_accepting", False):
                return True
            return super().readable()

        def hold_after_first_bytes(self):
            if self.cmd_channel.hold_data and self.file_obj is not None and self.tot_bytes_received:
                # What arrived so far is on disk, as a server that is cut off keeps it.
                self.cmd_channel.hold_data = False
                self.held = True
                self.del_channel()  # read no more; closing the command channel still ends it
                self.file_obj.flush()
                TRANSCRIPT.event("holding", file=self.cmd_channel.stor_name,
                                 bytes=self.tot_bytes_received)

        def refuse_when_full(self):
            limit = self.cmd_channel.full_after
            if limit is None or self.file_obj is None or self.tot_bytes_received < limit:
                return
            # What fitted stays on disk, as a server that runs out of room keeps it.
            self.cmd_channel.full_after = None
            self.file_obj.truncate(limit)
            TRANSCRIPT.event("full", file=self.cmd_channel.stor_name, bytes=limit)
            self._resp = ("552 Storage space exceeded.", lambda *a, **k: None)
            self.close()

        def acknowledged(self):
            """The bytes this side of the connection has taken from the client (TCP_INFO's
            tcpi_bytes_received), whether the peer has read them or not."""
            try:
                info = self.socket.getsockopt(socket.IPPROTO_TCP, socket.TCP_INFO, 232)
            except (OSError, AttributeError):
                return None
            return struct.unpack_from("Q", info, 128)[0] if len(info) >= 136 else None

        def close(self):
            if ARGS.tell_taken and getattr(self, "held", False) and not self._closed:
                self.held = False
                TRANSCRIPT.event("taken", file=self.cmd_channel.stor_name,
                                 bytes=self.acknowledged())
            name = self.cmd_channel.stor_name or ""
            code = FAIL_STOR.get(name, "")
            if not self._closed and self.receive and self.transfer_finished and code[:1] == "4":
                # Every byte arrived, and the host failed to keep the file.
                self._resp = ("%s %s: local error in processing." % (code, name),
                              lambda *a, **k: None)
                self.transfer_finished = False
                self.cmd_channel.host_failed = True
            super().close()

        def was_reset(self):
            """True when the client reset the connection (an abort), not ended it with a FIN."""
            try:
                info = self.socket.getsockopt(socket.IPPROTO_TCP, socket.TCP_INFO, 8)
            except (OSError, AttributeError):
                return False
            return info[0] == 7  # TCP_CLOSE; after the client's FIN it is CLOSE_WAIT

        def handle_close(self):
            # A cut-off upload is no complete file, whatever arrived of it.
            if self.receive and not self._closed and self.was_reset():
                TRANSCRIPT.event("reset", what="data connection")
                self._resp = ("426 Connection reset; transfer aborted.", lambda *a, **k: None)
                self.close()
                return
            super().handle_close()

        def resume_reading(self):
            if not self._closed:
                self.add_channel()

        def read_slowly(self):
            if not self.cmd_channel.slow_data or self._closed or not self.tot_bytes_received:
                return
            if not getattr(self, "receiving", False):
                self.receiving = True
                TRANSCRIPT.event("receiving", file=self.cmd_channel.stor_name)
            self.del_channel()
            self.ioloop.call_later(0.02, self.resume_reading)

        def drop_control_after_first_bytes(self):
            if self.cmd_channel.drop_control and not self._closed and self.tot_bytes_received:
                self.cmd_channel.drop_control = False
                TRANSCRIPT.event("dropped", what="control connection")
                if ARGS.last_words:
                    self.cmd_channel.push(ARGS.last_words + "\r\n")
                    self.cmd_channel.close_when_done()
                    self.close()
                    return
                self.cmd_channel.close()

        def handle_read_event(self):
            if self.hold_handshake():
                return
            handler = self.cmd_channel
            if handler.stor_name in REFUSE_DATA_TLS and not getattr(self, "_ssl_accepting", False):
                # Before anything of the file is kept: the file stays empty, as vsftpd leaves it.
                REFUSE_DATA_TLS.discard(handler.stor_name)
                TRANSCRIPT.event("refused", what="data connection", file=handler.stor_name)
                self._resp = ("522 SSL connection failed: session reuse required",
                              lambda *a, **k: None)
                self.close()
                handler.close_when_done()
                return
            if self.cmd_channel.drop_data and not getattr(self, "_ssl_accepting", False):
                self.cmd_channel.drop_data = False
                TRANSCRIPT.event("dropped", what="data connection")
                self._resp = ("426 Connection closed; transfer aborted.", lambda *a, **k: None)
                self.close()
                return
            super().handle_read_event()
            self.hold_after_first_bytes()
            self.refuse_when_full()
            self.drop_control_after_first_bytes()
            self.read_slowly()

    return GuardianDTP


def make_handler(base, dtp_base):
    class GuardianHandler(base):
        proto_cmds = dict(base.proto_cmds)
        proto_cmds["GUARDIAN"] = dict(perm=None, auth=True, arg=None,
                                      help="Syntax: GUARDIAN (use Guardian file names).")
        dtp_handler = make_dtp(dtp_base)
        auth_failed_timeout = 0

        guardian = False
        subvol = None
        pending = None
        drop_data = False
        hold_data = False
        slow_data = False
        drop_control = False
        full_after = None
        stor_name = None

        def handle(self):
            if ARGS.silent:
                TRANSCRIPT.event("silent", what="connection accepted")
                return
            super().handle()

        def handle_close(self):
            # A host ends the session of a client that went during an upload only after a
            # while, and holds the upload's file open until then.
            if ARGS.end_delay and self.pending and not getattr(self, "ending", False):
                self.ending = True
                TRANSCRIPT.event("ending", file=self.stor_name)
                self.del_channel()
                self.ioloop.call_later(ARGS.end_delay, self.end_late)
                return
            super().handle_close()

        def end_late(self):
            # An upload that is still being read ends first, as the host reads on what came.
            channel = self.data_channel
            if self.slow_data and channel is not None and not channel._closed:
                self.ioloop.call_later(0.1, self.end_late)
                return
            TRANSCRIPT.event("ended", file=self.stor_name)
            self.close()

        answering_ahead = False
        epsv_answered = False

        def respond(self, resp, *args, **kwargs):
            # With --like-vsftpd, the EPSV that follows is answered now, in the same write.
            if ARGS.like_vsftpd and not self.answering_ahead and re.match(r'250 "|226 ', resp):
                ahead = []
                self.answering_ahead = True
                self.data_channel = None  # a finished upload's, which is closing now
                self.respond = lambda line, *a, **k: ahead.append(line)
                try:
                    base.ftp_EPSV(self, "")
                finally:
                    del self.respond
                    self.answering_ahead = False
                if ahead:
                    self.epsv_answered = True
                    resp = "\r\n".join([resp] + ahead)
            super().respond(resp, *args, **kwargs)

        def ftp_EPSV(self, line):
            if self.epsv_answered:
                self.epsv_answered = False
                return
            if ARGS.refuse_pasv:
                self.respond("500 Passive mode not allowed.")
                return
            super().ftp_EPSV(line)

        def ftp_PASV(self, line):
            if ARGS.refuse_pasv:
                self.respond("500 Passive mode not allowed.")
                return
            super().ftp_PASV(line)

        def pre_process_command(self, line, cmd, arg):
            TRANSCRIPT.received(command="PASS ****" if cmd == "PASS" else line)
            if self.authenticated and cmd in ("GUARDIAN", "CWD", "DELE", "STOR"):
                getattr(self, "guardian_" + cmd)(arg)
                return
            super().pre_process_command(line, cmd, arg)

        def guardian_GUARDIAN(self, arg):
            self.guardian = True
            self.respond("200 Guardian mode.")

        def guardian_CWD(self, arg):
            wanted = arg.strip().upper()
            if self.guardian and wanted in (s.upper() for s in ARGS.subvol):
                self.subvol = wanted
                os.makedirs(os.path.join(ARGS.root, wanted), exist_ok=True)
                self.respond('250 "%s" is the current subvolume.' % wanted)
            else:
                self.respond("550 %s: no such subvolume." % arg)

        def file_path(self, base):
            return os.path.join(ARGS.root, self.subvol, base.upper())

        def guardian_DELE(self, arg):
            in_use = self.subvol and self.file_path(arg) in IN_USE
            if self.subvol and (in_use or arg.upper() in (b.upper() for b in ARGS.refuse_dele)):
                self.respond("550 %s: file in use." % arg)
            elif self.subvol and GUARDIAN_PART.match(arg) and os.path.exists(self.file_path(arg)):
                os.remove(self.file_path(arg))
                self.respond("250 File removed.")
            else:
                self.respond("550 %s: file not found." % arg)

        def guardian_STOR(self, arg):
            m = GUARDIAN_NAME.match(arg)
            if not self.subvol:
                self.respond("550 No subvolume selected.")
                return
            if not m or int(m.group(2) or "0") > 65535:
                self.respond("553 %s: not a Guardian file name." % arg)
                return
            if arg in ARGS.stall:
                TRANSCRIPT.event("stalling", file=arg)
                return
            if arg in ARGS.refuse_stor:
                self.respond("550 %s: security violation." % arg)
                return
            if FAIL_STOR.get(arg, "").startswith("5"):
                self.respond("%s %s: file name not allowed." % (FAIL_STOR[arg], arg))
                return
            path = self.file_path(m.group(1))
            if os.path.exists(path):
                self.respond("550 %s: file already exists." % arg)
                return
            if arg in ARGS.open_silent:
                open(path, "wb").close()
                TRANSCRIPT.event("opened", file=arg)
                return
            self.pending = (m.group(1).upper(), m.group(2) or "0", self._current_type.upper(), path)
            self.drop_data = arg in ARGS.drop_data
            self.hold_data = arg in ARGS.hold_data
            self.slow_data = arg in ARGS.slow_data
            self.drop_control = arg in ARGS.drop_control
            self.full_after = FULL_AFTER.get(arg)
            self.stor_name = arg
            IN_USE.add(path)
            self.ftp_STOR(path)

        def on_file_received(self, path):
            self.report_file(path, "stored")
            if self.stor_name in ARGS.close_after:
                TRANSCRIPT.event("closed", what="control connection")
                # Once the upload's own ending is done, which this is part of.
                self.ioloop.call_later(0, self.close_when_done)

        def on_incomplete_file_received(self, path):
            if getattr(self, "host_failed", False):
                # Kept as it arrived, as a host that failed to finish the file leaves it.
                self.host_failed = False
                self.report_file(path, "failed")
                return
            # Kept, as servers keep what arrived before a connection broke.
            self.report_file(path, "incomplete")

        def report_file(self, path, what):
            if not self.pending:
                return
            base, code, kind, stored = self.pending
            self.pending = None
            IN_USE.discard(stored)
            try:
                size = os.path.getsize(path)
                # Only text is read back, for its line ends: a large binary file would keep the
                # peer from answering meanwhile.
                data = b""
                if kind == "A":
                    with open(path, "rb") as f:
                        data = f.read()
            except FileNotFoundError:  # already deleted over another connection
                size, data = 0, b""
            # A text file with a line end that is not CR LF is marked; the values come in this
            # order, so a test can read an event as one line of text.
            extra = {"bare_lf": True} if re.search(rb"(?<!\r)\n", data) else {}
            TRANSCRIPT.event(what, subvol=self.subvol, base=base, code=code, type=kind,
                             bytes=size, **extra)

    return GuardianHandler


def main():
    os.makedirs(ARGS.root, exist_ok=True)
    for entry in ARGS.existing:
        subvol, base = entry.split(":", 1)
        folder = os.path.join(ARGS.root, subvol.upper())
        os.makedirs(folder, exist_ok=True)
        open(os.path.join(folder, base.upper()), "wb").close()

    if ARGS.tls_cert:
        handler = make_handler(TLS_FTPHandler, TLS_DTPHandler)
        handler.certfile, handler.keyfile = make_certificate(ARGS.tls_cert)
    else:
        handler = make_handler(FTPHandler, DTPHandler)
    authorizer = DummyAuthorizer()
    welcome = "Login successful."
    if ARGS.login_line:
        # Long enough that pyftpdlib sends it as a multi-line reply, with the lines inside.
        welcome += " Welcome to the NonStop FTP peer, which takes Guardian names."
        welcome += "".join("\r\n" + line for line in ARGS.login_line)
    if not ARGS.refuse_login:
        authorizer.add_user(ARGS.user, ARGS.password, ARGS.root, perm="elradfmw",
                            msg_login=welcome)
    handler.authorizer = authorizer
    handler.banner = "NonStop FTP peer ready."

    server = FTPServer((ARGS.address, 0), handler)
    peer_contract.start_limit(ARGS.limit, TRANSCRIPT)
    peer_contract.publish_port(ARGS.portfile, server.address[1])
    server.serve_forever(handle_exit=True)


if __name__ == "__main__":
    import logging
    logging.basicConfig(level=logging.CRITICAL)
    main()
