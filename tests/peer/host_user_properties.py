"""Host messages of the user side's property windows: 53 (a user's or alias's user record), 75
(its personnel record) and 55 (the properties of a user group or file-sharing group).

The records come from the fixture's "host" object:

    "user_records": {"SUPER.SUPER": {"id": "255,255", "subvol": "$DATA.SUPER",
                                     "security": [0, 1, 2, 4],      read, write, execute, purge
                                     "oss_program": "/bin/sh", "oss_directory": "/home/super"}},
    "personnel": {"SUPER.SUPER": {"kind": 0, "updated": JULIAN_MICROSECONDS,
                                  "full_name": "...", ...,         any of PERSONNEL_FIELDS
                                  "fill": ["email"]}},              fields filled to the last byte
    "group_properties": {"SUPER": {"description": "...", "auto_delete": true}}

A name of the directory (host_users.py) without a record of its own has one made from its
numbers: identifier "GGG,UUU", a blank default subvolume, security "AAAA". A personnel record
exists only where the fixture gives one: 75 for any other name is answered 11 with a text, as
the host answers a user without one. 55 knows the directory's user groups and file-sharing
groups by name (any case), with the fixture's description and flag, or none and off. Unknown
names are answered 11.
"""

import struct

import host_users
from host_layer import handler, host_reply, text_field

NOT_FOUND = 11
USER_RECORD_REPLY_SIZE = 2154
PERSONNEL_REPLY_SIZE = 1818
GROUP_REPLY_SIZE = 600

# The personnel record's text fields in their order: fixture key, offset in the record, width.
PERSONNEL_FIELDS = (
    ("full_name", 44, 82), ("number", 126, 22), ("department", 148, 82),
    ("job_title", 230, 82), ("office", 312, 22), ("pager", 334, 22), ("fax", 356, 22),
    ("mobile", 378, 22), ("home", 400, 22), ("line1", 422, 82), ("line2", 504, 82),
    ("city", 586, 42), ("state", 628, 42), ("country", 670, 42), ("postal", 712, 22),
    ("alt_name", 734, 82), ("alt_phone", 816, 22), ("email", 838, 256), ("tcpip", 1094, 26),
    ("field1", 1120, 82), ("field2", 1202, 82), ("remarks", 1284, 512),
)


def _put(record, at, size, text):
    data = text.encode("latin-1")[:size]
    record[at:at + len(data)] = data


def _keyed(spec, name):
    upper = name.strip().upper()
    return next((v for k, v in (spec or {}).items() if k.upper() == upper), None)


def _host_spec(session):
    return session.fixture.get("host", {})


@handler(53)
def user_record(session, request):
    if session.host is None:
        return None
    name = text_field(request, 22, 44).strip()
    spec = _keyed(_host_spec(session).get("user_records"), name)
    if spec is None:
        _, directory = host_users.directory_of(session, request)
        known = directory.find(name)
        if known is None:
            return host_reply(53, NOT_FOUND, "User %s is not defined" % name)
        spec = {"logon": known.name, "id": "%03d,%03d" % (known.group, known.user),
                "subvol": " ", "security": [0, 0, 0, 0]}
    record = bytearray(USER_RECORD_REPLY_SIZE - 32)
    _put(record, 0, 28, spec.get("logon", name.upper()))
    _put(record, 28, 18, spec.get("id", ""))
    _put(record, 64, 18, spec.get("subvol", " "))
    for i, code in enumerate((spec.get("security") or [0, 0, 0, 0])[:4]):
        struct.pack_into(">H", record, 82 + 2 * i, int(code))
    _put(record, 574, 258, spec.get("oss_program", ""))
    _put(record, 832, 258, spec.get("oss_directory", ""))
    return host_reply(53, 0, None, bytes(10) + bytes(record))


@handler(75)
def personnel_record(session, request):
    if session.host is None:
        return None
    name = text_field(request, 24, 34).strip()
    spec = _keyed(_host_spec(session).get("personnel"), name)
    if spec is None:
        return host_reply(75, NOT_FOUND, "No personnel record for %s" % name)
    record = bytearray(PERSONNEL_REPLY_SIZE - 22)
    struct.pack_into(">H", record, 0, int(spec.get("kind", 0)))
    _put(record, 2, 34, spec.get("name", name.upper()))
    struct.pack_into(">q", record, 36, int(spec.get("updated", 0)))
    filled = set(spec.get("fill", []))
    for key, at, size in PERSONNEL_FIELDS:
        if key in filled:
            record[at:at + size] = (key[0].upper() * size).encode("latin-1")
        else:
            _put(record, at, size, spec.get(key, ""))
    return host_reply(75, 0, None, bytes(record))


@handler(55)
def group_properties(session, request):
    if session.host is None:
        return None
    name = text_field(request, 22, 34).strip()
    _, directory = host_users.directory_of(session, request)
    group = directory.group_named(name)
    if group is None:
        group = next(((g[0], g[1]) for g in directory.fs_groups if g[0].upper() == name.upper()),
                     None)
    if group is None:
        return host_reply(55, NOT_FOUND, "Group %s is not defined" % name)
    spec = _keyed(_host_spec(session).get("group_properties"), group[0]) or {}
    body = bytearray(GROUP_REPLY_SIZE - 22)
    struct.pack_into(">i", body, 0, group[1])
    _put(body, 4, 34, group[0])
    _put(body, 64, 512, spec.get("description", ""))
    struct.pack_into(">H", body, 576, 0x8000 if spec.get("auto_delete") else 0)
    return host_reply(55, 0, None, bytes(body))
