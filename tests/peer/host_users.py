"""Host messages of the user side: 34 (look one identifier up), 37 (aliases of a system), 51
(user groups of a system) and 56 (members of a user group or of a file-sharing group).

The identifiers come from the fixture's "host" object:

    "directory": {
      "groups": [{"name": "SUPER", "number": 255}, {"name": "web-dev", "number": 20}],
      "users": [{"name": "SUPER.SUPER", "group": 255, "user": 255}],
      "aliases": [{"name": "john.smith-2", "group": 100, "user": 3,
                   "password": "", "history": []}],    the password a change starts from
      "alias_count": 600,          that many more aliases, ALIAS0001 ..., group 100
      "fs_groups": [{"name": "PROJECTS", "number": 1000, "members": ["john.smith-2"]}],
      "repeat_key": true,          a later page begins with the entry its resume key names
      "delay": {"37": {"seconds": 0.5, "from_page": 2}},    a slow reply per code
      "nodes": {"\\\\SYS2": {...}} another directory for that node (default: this one)
    }

The logon users of "host.users" belong to the directory too: a user as GROUP.USER, an alias as
an alias. Members of a user group are the users and the aliases of its number; a file-sharing
group lists its members by name.

Lists are sorted by upper-cased name and paged by the resume key: a page starts at the first name
not below the key (after it without "repeat_key"); a user group's first key "GROUP.*" and an all
zero key start at the beginning. The continuation words the host gives are recorded with the key
of every page as {"event": "page", "conn", "code", "node", "words", "key"}.

Message 34 answers kind 1 for a user (its exact name, any case, or "n,m"), 2 for an alias (its
name, or "n,m" when no user has those numbers), 3 for a user group ("GROUP.*" or "n,*"), 4 for
a file-sharing group's name, else 0. A request for the node "\*" is answered as for any node
the host cannot reach. The lists are administration requests: a logon without an
administration level is refused with 48.
"""

import struct
import time

import host_state
from host_layer import handler, host_reply, text_field

PAGE_MAX = 250
ENTRY_SIZE = 48
NAME_SIZE = 44
LIST_REPLY_SIZE = 30 + PAGE_MAX * ENTRY_SIZE      # 37 and 51
MEMBER_REPLY_SIZE = 34 + PAGE_MAX * ENTRY_SIZE    # 56
LOOKUP_REPLY_SIZE = 616

KIND_NONE, KIND_USER, KIND_ALIAS, KIND_GROUP, KIND_OTHER = range(5)
PARAMETER_ERROR = 2


class Id:
    def __init__(self, name, group, user, alias, password="", history=()):
        self.name = name
        self.group = int(group)
        self.user = int(user)
        self.alias = alias
        self.password = password    # what a password change (host_passwords.py) starts from
        self.history = list(history)


class Directory:
    def __init__(self, given, logon_users):
        self.groups = [(g["name"], int(g["number"])) for g in given.get("groups", [])]
        self.ids = []
        for u in given.get("users", []):
            self.ids.append(Id(u["name"], u.get("group", 255), u.get("user", 255), False,
                               u.get("password", ""), u.get("history", [])))
        for a in given.get("aliases", []):
            self.ids.append(Id(a["name"], a.get("group", 100), a.get("user", 1), True,
                               a.get("password", ""), a.get("history", [])))
        for i in range(1, int(given.get("alias_count", 0)) + 1):
            self.ids.append(Id("ALIAS%04d" % i, 100, i % 256, True))
        known = {i.name.upper() for i in self.ids}
        for u in logon_users:
            if u.name.upper() not in known:
                self.ids.append(Id(u.name, u.group, u.user, u.alias))
        self.fs_groups = [(g["name"], int(g["number"]), list(g.get("members", [])))
                          for g in given.get("fs_groups", [])]
        self.repeat_key = bool(given.get("repeat_key", True))
        self.delay = {int(k): v for k, v in (given.get("delay") or {}).items()}

    def find(self, name):
        upper = name.upper()
        return next((i for i in self.ids if i.name.upper() == upper), None)

    def group_named(self, name):
        upper = name.upper()
        return next((g for g in self.groups if g[0].upper() == upper), None)

    def group_numbered(self, number):
        return next((g for g in self.groups if g[1] == number), None)


def _directories(host):
    """The directory of each node, made once per simulator from the fixture."""
    made = getattr(host, "directories", None)
    if made is None:
        given = host.directory_spec
        users = list(host.users.values())
        made = {"": Directory(given, users)}
        for node, own in (given.get("nodes") or {}).items():
            made[host_state.upper(node)] = Directory(own, users)
        host.directories = made
    return made


def directory_of(session, message):
    node = host_state.upper(text_field(message, 8, 10))
    made = _directories(session.host.host)
    return node or session.host.host.home, made.get(node, made[""])


def _name_bytes(name):
    return name.encode("latin-1")[:NAME_SIZE - 1].ljust(NAME_SIZE, b"\0")


def _page(directory, names, key, first_key):
    """The index where the page that `key` asks for begins, in `names` (upper-cased, sorted)."""
    key = key.upper()
    if not key or key == first_key:
        return 0
    for index, name in enumerate(names):
        if name > key or (name == key and directory.repeat_key):
            return index
    return len(names)


def _wait(directory, code, page_number):
    delay = directory.delay.get(code)
    if delay is None:
        return
    if not isinstance(delay, dict):
        delay = {"seconds": delay}
    if page_number >= int(delay.get("from_page", 1)):
        time.sleep(float(delay["seconds"]))


def _refused(session, code):
    me = session.host.user
    if me is not None and me.admin_level == 0:
        return host_reply(code, host_state.SECURITY_VIOLATION,
                          "Security violation: %s may not list identifiers" % me.name)
    return None


def _opening(session, request, code, size, what):
    """The refusal of a list request that cannot be served (None when it can), with the node
    and its directory."""
    refused = _refused(session, code)
    if refused is None and len(request) < size:
        refused = host_reply(code, PARAMETER_ERROR, "%s list request too short" % what)
    node, directory = directory_of(session, request)
    return refused, node, directory


def _serve(session, code, node, directory, entries, request, key_at, first_key):
    """One page of `entries` (name, entry bytes) from the request's resume key; the page words
    and entries, and whether more follow."""
    entries = sorted(entries, key=lambda e: e[0].upper())
    names = [e[0].upper() for e in entries]
    wanted = struct.unpack_from(">H", request, 22)[0]
    key = text_field(request, key_at, NAME_SIZE)
    start = _page(directory, names, key, first_key)
    served = entries[start:start + min(wanted, PAGE_MAX)]
    more = start + len(served) < len(entries)
    page_number = struct.unpack_from(">H", request, 24)[0]
    page_number = 1 if page_number == 0xFFFF else page_number + 1
    _wait(directory, code, page_number)
    words = struct.pack(">HH", page_number, 0x5A5A if more else 0)
    session.host.transcript.event("page", conn=session.host.number, code=code, node=node,
                                  words=request[24:28].hex(), key=key)
    return words, b"".join(e[1] for e in served), len(served), more


@handler(37)
def aliases(session, request):
    if session.host is None:
        return None
    refused, node, directory = _opening(session, request, 37, 74, "Alias")
    if refused is not None:
        return refused
    entries = [(i.name, bytes(2) + bytes([i.group & 0xFF, i.user & 0xFF]) + _name_bytes(i.name))
               for i in directory.ids if i.alias]
    words, body, count, more = _serve(session, 37, node, directory, entries, request, 30, "")
    head = struct.pack(">H", count) + words + struct.pack(">H", 1 if more else 0)
    return host_reply(37, 0, None, head + body, LIST_REPLY_SIZE)


@handler(51)
def groups(session, request):
    if session.host is None:
        return None
    refused, node, directory = _opening(session, request, 51, 74, "Group")
    if refused is not None:
        return refused
    entries = [(name, struct.pack(">HH", number & 0xFFFF, 0) + _name_bytes(name))
               for name, number in directory.groups]
    entries += [(name, struct.pack(">HH", number & 0xFFFF, 0) + _name_bytes(name))
                for name, number, _ in directory.fs_groups]
    words, body, count, more = _serve(session, 51, node, directory, entries, request, 30, "")
    head = struct.pack(">H", count) + words + struct.pack(">H", 1 if more else 0)
    return host_reply(51, 0, None, head + body, LIST_REPLY_SIZE)


def _member_entry(member):
    return (member.name, struct.pack(">H", 1 if member.alias else 0)
            + bytes([member.group & 0xFF, member.user & 0xFF]) + _name_bytes(member.name))


@handler(56)
def members(session, request):
    if session.host is None:
        return None
    refused, node, directory = _opening(session, request, 56, 78, "Member")
    if refused is not None:
        return refused
    user_group = struct.unpack_from(">H", request, 28)[0] == 0xFFFF
    number = struct.unpack_from(">I", request, 30)[0]
    first_key = ""
    if user_group:
        group = directory.group_numbered(number)
        if group is None:
            return host_reply(56, 11, "Group %d does not exist on %s" % (number, node))
        first_key = group[0].upper() + ".*"
        chosen = [i for i in directory.ids if i.group == number]
    else:
        share = next((g for g in directory.fs_groups if g[1] == number), None)
        if share is None:
            return host_reply(56, 11, "File-sharing group %d does not exist on %s"
                              % (number, node))
        chosen = [m for m in (directory.find(n) for n in share[2]) if m is not None]
    entries = [_member_entry(m) for m in chosen]
    words, body, count, more = _serve(session, 56, node, directory, entries, request, 34,
                                      first_key)
    head = bytes(4) + words + struct.pack(">HH", 1 if more else 0, count)
    return host_reply(56, 0, None, head + body, MEMBER_REPLY_SIZE)


def lookup(directory, name):
    """(kind, name, group, user) for one identifier as message 34 gives it."""
    text = name.strip()
    found = directory.find(text)
    if found is not None:
        return (KIND_ALIAS if found.alias else KIND_USER, found.name, found.group, found.user)
    if text.endswith(".*"):
        group = directory.group_named(text[:-2])
        if group is not None and group[1] <= 255:
            return KIND_GROUP, group[0], group[1], 0
    if "," in text:
        left, right = text.split(",", 1)
        if left.isdigit() and right == "*":
            group = directory.group_numbered(int(left))
            if group is not None:
                return KIND_GROUP, group[0], group[1], 0
        if left.isdigit() and right.isdigit():
            numbered = [i for i in directory.ids
                        if i.group == int(left) and i.user == int(right)]
            # A user before an alias of the same numbers.
            numbered.sort(key=lambda i: i.alias)
            if numbered:
                found = numbered[0]
                return (KIND_ALIAS if found.alias else KIND_USER, found.name, found.group,
                        found.user)
    share = next((g for g in directory.fs_groups if g[0].upper() == text.upper()), None)
    if share is not None:
        return KIND_OTHER, share[0], 0, 0
    return KIND_NONE, "", 0, 0


@handler(34)
def look_up(session, request):
    if session.host is None:
        return None
    if len(request) < 68:
        return host_reply(34, PARAMETER_ERROR, "Lookup request too short")
    _, directory = directory_of(session, request)
    kind, name, group, user = lookup(directory, text_field(request, 22, NAME_SIZE))
    body = _name_bytes(name) + bytes([group & 0xFF, user & 0xFF]) + struct.pack(">H", kind)
    return host_reply(34, 0, None, body, LOOKUP_REPLY_SIZE)
