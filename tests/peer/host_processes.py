"""Host message 6040, the information of one process, and the server-process text of message
10's record.

    "processes": {"\\\\HOME.$KV01": {"cpu": 0, "pin": 37, "owner": "255,1", "priority": 150,
                                   "state": 0x8042, "wait": 8,
                                   "created": JULIAN_MICROSECONDS, "time": MICROSECONDS,
                                   "program": "...", "myterm": "...", "swap": "...",
                                   "oss_pid": 0, "oss_path": "",   an OSS process when oss_pid is
                                                                  not 0 or oss is true
                                   "running": true}},
    "server_process": "$KV01"     the process text of 10's record (default: the gateway's
                                  descriptor), to show a text without a system part

A process is named by its full name; a name without a system part is taken on the request's
node. A process that is not listed, or listed with "running": false, is answered 11 with a text.
"""

import struct

import host_files  # noqa: F401  (registers 10 first, which this module extends)
import host_layer
from host_layer import HANDLERS, handler, host_reply, text_field

NOT_RUNNING = 11
PROCESS_REPLY_SIZE = 1304


def _put(reply, at, size, text):
    data = text.encode("latin-1")[:size]
    reply[at:at + len(data)] = data


def _full_name(session, request):
    name = text_field(request, 22, 50).strip().upper()
    if name.startswith("\\"):
        return name
    node = host_layer.header_node(request) or session.host.host.home
    return node + "." + name


@handler(6040)
def process_information(session, request):
    if session.host is None:
        return None
    name = _full_name(session, request)
    listed = session.fixture.get("host", {}).get("processes") or {}
    spec = next((v for k, v in listed.items() if k.upper() == name), None)
    if spec is None or not spec.get("running", True):
        return host_reply(6040, NOT_RUNNING, "Process %s is not running" % name)
    reply = bytearray(PROCESS_REPLY_SIZE)
    group, user = (int(n) for n in str(spec.get("owner", "255,255")).split(","))
    oss = bool(spec.get("oss", spec.get("oss_pid", 0)))
    struct.pack_into(">hhBBhHHH", reply, 22, int(spec.get("cpu", 0)), int(spec.get("pin", 0)),
                     group, user, int(spec.get("priority", 150)), 1 if oss else 0,
                     int(spec.get("state", 2)), int(spec.get("wait", 0)))
    struct.pack_into(">iqq", reply, 58, int(spec.get("oss_pid", 0)),
                     int(spec.get("created", 0)), int(spec.get("time", 0)))
    _put(reply, 78, 50, "SIMULATED")
    _put(reply, 128, 50, spec.get("program", ""))
    _put(reply, 178, 50, spec.get("myterm", ""))
    _put(reply, 228, 50, spec.get("swap", ""))
    _put(reply, 278, 1026, spec.get("oss_path", ""))
    head = host_reply(6040, 0)
    reply[:22] = head[:22]
    struct.pack_into(">H", reply, 8, len(reply))
    return bytes(reply)


_node_information = HANDLERS.get(10)


@handler(10)
def node_information(session, request):
    """10 as the other modules answer it, with the fixture's server-process text."""
    reply = _node_information(session, request) if _node_information else None
    process = session.fixture.get("host", {}).get("server_process") if session.host else None
    if reply is None or process is None or len(reply) < 70:
        return reply
    if struct.unpack_from(">H", reply, 10)[0] != 0:
        return reply
    patched = bytearray(reply)
    patched[34:70] = process.encode("latin-1")[:36].ljust(36, b"\0")
    return bytes(patched)
