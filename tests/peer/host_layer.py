"""The host behind the simulated gateway: the registry of host message handlers, the dispatch
of a complete data message to them, and the host's own rules that stand before every handler
(the fixture's faults per code and node, the logon and password state of the other nodes).

Handlers live in one module per area of the host (host_session, host_encryption,
host_systems, ...) and register with @handler(code). A handler gets (connection, request) and
returns the reply bytes, or None to leave the message to the fallback (an echo). The host's
state comes from the fixture's "host" object (host_state.py); without it the simulator answers
only the encryption messages and echoes the rest, as the library's own tests expect.
"""

import struct

import host_state

HANDLERS = {}

# Where requests carry passwords, by message code: the logon request's password and new
# password, and the two copies of the new password in the password-change record.
_CHANGE_RECORD_PASSWORDS = ((140, 270),)
PASSWORD_FIELDS = {
    1: ((93, 158), (187, 252)),
    7001: _CHANGE_RECORD_PASSWORDS,
    7011: _CHANGE_RECORD_PASSWORDS,
    7012: _CHANGE_RECORD_PASSWORDS,
    7013: _CHANGE_RECORD_PASSWORDS,
}


def handler(code):
    def register(fn):
        HANDLERS[code] = fn
        return fn
    return register


def app_reply(code, body=b"", status=0):
    """A reply starting with the application reply header: echo, text offset 22, status."""
    head = bytearray(22)
    struct.pack_into(">H", head, 2, code)
    struct.pack_into(">H", head, 8, 22)
    struct.pack_into(">H", head, 10, status)
    return bytes(head) + body


def host_reply(code, status, text=None, body=b"", length=None):
    """A reply with `body` after the header, padded to `length`, then the NUL-terminated text
    with the text offset pointing at it; without a text the offset is the reply's length."""
    reply = bytearray(app_reply(code, body, status))
    if length is not None and len(reply) < length:
        reply += bytes(length - len(reply))
    struct.pack_into(">H", reply, 8, len(reply))
    if text is not None:
        reply += text.encode("latin-1") + b"\0"
    return bytes(reply)


def message_code(message):
    return struct.unpack_from(">H", message, 2)[0] if len(message) >= 4 else 0


def header_node(message):
    """The request header's node field, trimmed and upper-cased."""
    return message[8:18].split(b"\0", 1)[0].decode("latin-1").strip().upper()


def text_field(message, at, size):
    return message[at:at + size].split(b"\0", 1)[0].decode("latin-1")


def masked(chunk, offset, code):
    """`chunk`, the bytes of a message from `offset` on, with the passwords it carries replaced
    by asterisks."""
    fields = PASSWORD_FIELDS.get(code)
    if fields is None:
        return chunk
    out = bytearray(chunk)
    for start, end in fields:
        for i in range(max(start, offset), min(end, offset + len(chunk))):
            out[i - offset] = 0x2A
    return bytes(out)


def dispatch(session, message):
    """The reply to one complete (decrypted) data message."""
    code = message_code(message)
    fn = HANDLERS.get(code)
    host = session.host
    fault = None
    if host is not None:
        host.record(message)
        reply, fault = host.answer(session, code, message, fn)
    else:
        reply = fn(session, message) if fn is not None else None
    if reply is None:
        reply = fallback(session, code, message)
    return host_state.spoil(reply, code, fault)


def fallback(session, code, message):
    fixture = session.fixture
    if fixture.get("reverse_echo"):
        # An echo that the host must have read: the body comes back in reverse order.
        return message[:22] + message[:21:-1]
    if fixture.get("echo", True):
        return message
    return app_reply(code, status=1)
