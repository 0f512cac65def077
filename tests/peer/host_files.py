"""Host messages of the Guardian file side: the volumes, subvolumes and files of each system
(6003, 6004, 6021, 6008), the contents of a file read and written page by page (6034, 6035),
the file actions (6013 purge, 6015 rename, 6018 security, 6019 program-id flag, 6020 owner),
whether a name exists (6032), the identifier lookup that names an owner (34), node
information with the default location (10), and the properties of a system (6031) and of a
volume (6006).

The files live in the fixture's "host" object under "files":

    "files": {
      "systems": {"\\\\HOME": {
          "volumes": {"$DATA": {
              "subvolumes": {"SUB": {
                  "files": [{"name": "LOGFILE", "code": 101, "type": 0, "state": 0,
                             "owner": "1,2", "pext": 16, "sext": 32, "maxext": 16,
                             "vector": "NUNU", "progid": false,
                             "modified": JULIAN_MICROSECONDS,
                             "contents": "text" or "contents_size": BYTES,
                             "touched_after_reads": n}],
                  "file_count": n}},          more generated files: F0001 ... of mixed codes
              "subvolume_count": n,           more generated subvolumes: S0001 ...
              "properties": {"device_type": 3, "subtype": 36, "free_pages": n,
                             "extents": n, "biggest": PAGES, "capacity": PAGES,
                             "mirrored": true or "mirrored_bytes": "01000000",
                             "disk_type": "4604", "mirror_type": "4604"}}},
          "volume_count": n,                  more generated volumes: $V0001 ...
          "default_location": "\\\\HOME.$DATA.SUPER",
          "properties": {"expand": "212", "release": "J06.19", "system_number": "078345",
                         "sysnn": "$SYSTEM.SYS01"}}},
      "unprivileged": ["USER.NAME"],          logons whose purge, rename, security, program-id
                                              and owner requests are refused with 48
      "modes": [{"code": 6003, "node": "\\\\HOME", "mode": MODE}],
      "delay": seconds                        before every reply of these messages
    }

Paging: 6003, 6004 and 6021 answer the page the continuation word names ([0, 0] the first,
then [1 + page // 256, page % 256], so the first byte, which says more, is never 0 and a list
of up to 65,280 pages ends); the last page carries [0, 0]. 6034 and 6035 count pages and
chunks in their continuation words. Modes for tests:

    "cont_00_01"  a page that has more after it says so with [0, 1] only (a client that reads
                  the second byte would go on)
    "endless"     every page announces more, brings nothing and repeats the continuation [1, 0]
    "over_count"  every page announces 50 entries more than it carries
    "header_only" status 0 and nothing but the reply header
    "flood"       (6034) every page brings a full page of "F" and announces another, for ever,
                  whatever the file's size

Properties: 6031 answers for every system of the file side, and for the home node and the
host's other nodes with the defaults; 6006 for every volume, with the defaults for what its
"properties" leave out. Texts fill their fields as given (a 10-letter disk type comes without
a NUL). 6018 refuses any security code that names no access kind, 255 included.

Contents: a file holds bytes. Asked for its text form (6034 +24 = 1), a file of code 101
comes back as stored, with CR LF line ends; in the other form each line comes as a two-byte
length and its bytes, so that a client that mixes the two forms up is found out. A file's
8-byte stamp changes with every write; "touched_after_reads": n changes it after the nth
complete read and every later one, as another process writing the file would.

Writes (the host's contract): chunks of one file are kept per connection until the last one,
which replaces the contents whole. A first chunk that asks for a check (+28 = 00 00) of a
stamp that is not the file's sets bit 0 of reply byte 24 and is not applied, and no transfer
is left open: the client starts again or gives up. The host takes requests of 88 bytes and
more, up to the 8537 the client sends. Events: {"event": "file_written", "conn", "file",
"bytes", "checked"} for a completed write and {"event": "file_conflict", "conn", "file"} for a
refused first chunk.
"""

import struct
import time

import host_layer
import host_session  # noqa: F401  (registers 10 first, which this module extends)
import host_state
from host_layer import HANDLERS, handler, host_reply, text_field

JULIAN_UNIX_EPOCH = 210866760000000000
DEFAULT_MODIFIED = JULIAN_UNIX_EPOCH + 1772368496 * 1000000  # 2026-03-01 12:34:56 UTC
NOT_FOUND = 11
ALREADY_EXISTS = 10
INVALID = 2
PAGE_ENTRIES = 100
READ_PAGE = 8449
SECURITY_LETTERS = {0: "A", 1: "G", 2: "O", 4: "N", 5: "C", 6: "U", 7: "-"}
GENERATED_CODES = (101, 0, 100, 101, 700, 101, 1729)
SYSTEM_DEFAULTS = {"expand": "212", "release": "J06.19", "system_number": "078345",
                   "sysnn": "$SYSTEM.SYS01"}
VOLUME_DEFAULTS = {"device_type": 3, "subtype": 36, "free_pages": 250000, "extents": 1200,
                   "biggest": 120000, "capacity": 1000000, "mirrored": True,
                   "disk_type": "4604", "mirror_type": "4604"}


def upper(name):
    return (name or "").strip().upper()


def julian_now():
    return JULIAN_UNIX_EPOCH + int(time.time() * 1000000)


def generated_contents(size):
    """Lines of 100 bytes, CR LF ended, cut to `size`."""
    out = bytearray()
    n = 0
    while len(out) < size:
        out += (b"LINE %06d " % n).ljust(98, b"x") + b"\r\n"
        n += 1
    return bytes(out[:size])


class File:
    def __init__(self, spec, serial):
        self.name = upper(spec["name"])
        self.code = int(spec.get("code", 101))
        self.type = int(spec.get("type", 0))
        self.state = int(spec.get("state", 0))
        owner = spec.get("owner", "1,2")
        if isinstance(owner, str):
            group, user = (int(p) for p in owner.split(","))
        else:
            group, user = owner
        self.owner = (group << 8) | user
        self.pext = int(spec.get("pext", 16))
        self.sext = int(spec.get("sext", 32))
        self.maxext = int(spec.get("maxext", 16))
        self.vector = spec.get("vector", "NUNU")[:4].ljust(4)
        self.progid = bool(spec.get("progid", False))
        self.modified = int(spec.get("modified", DEFAULT_MODIFIED))
        if "contents_size" in spec:
            self.data = generated_contents(int(spec["contents_size"]))
        else:
            self.data = spec.get("contents", "").encode("latin-1")
        self.eof = spec.get("eof")
        self.touch_after = spec.get("touched_after_reads")
        self.reads = 0
        self.version = serial * 1000 + 1

    def stamp(self):
        return struct.pack(">Q", 0x5354000000000000 | self.version)

    def changed(self):
        self.version += 1
        self.modified = julian_now()

    def attributes(self):
        security = 0x2000 if self.progid else 0
        eof = len(self.data) if self.eof is None else int(self.eof)
        return (struct.pack(">qhHHHiHHHH", self.modified, self.type, self.code, security,
                            self.state, eof, self.owner, self.pext, self.sext, self.maxext)
                + self.vector.encode("latin-1") + b"\0")

    def contents(self, text_form):
        if text_form:
            return self.data
        lines = self.data.split(b"\r\n")
        if lines and lines[-1] == b"":
            lines.pop()
        return b"".join(struct.pack(">H", len(line)) + line for line in lines)


class Subvolume:
    def __init__(self, spec, serial):
        spec = spec or {}
        self.files = []
        for f in spec.get("files", []):
            serial += 1
            self.files.append(File(f, serial))
        for i in range(1, int(spec.get("file_count", 0)) + 1):
            serial += 1
            self.files.append(File({"name": "F%04d" % i,
                                    "code": GENERATED_CODES[i % len(GENERATED_CODES)],
                                    "type": i % 5, "contents": "RECORD %d\r\n" % i}, serial))
        self.serial = serial

    def find(self, name):
        for f in self.files:
            if f.name == name:
                return f
        return None


class Volume:
    def __init__(self, spec, serial):
        spec = spec or {}
        self.subvolumes = {}
        for name, sub in (spec.get("subvolumes") or {}).items():
            self.subvolumes[upper(name)] = Subvolume(sub, serial)
            serial = self.subvolumes[upper(name)].serial
        for i in range(1, int(spec.get("subvolume_count", 0)) + 1):
            self.subvolumes["S%04d" % i] = Subvolume({}, serial)
        self.serial = serial
        self.properties = dict(VOLUME_DEFAULTS, **(spec.get("properties") or {}))


class System:
    def __init__(self, name, spec, serial):
        spec = spec or {}
        self.name = name
        self.volumes = {}
        for vname, vol in (spec.get("volumes") or {}).items():
            self.volumes[upper(vname)] = Volume(vol, serial)
            serial = self.volumes[upper(vname)].serial
        for i in range(1, int(spec.get("volume_count", 0)) + 1):
            self.volumes["$V%04d" % i] = Volume({}, serial)
        self.serial = serial
        self.default_location = spec.get("default_location", name + ".$DATA.SUPER")
        self.properties = dict(SYSTEM_DEFAULTS, **(spec.get("properties") or {}))


class FileHost:
    def __init__(self, spec, home):
        spec = spec or {}
        self.home = home
        self.systems = {}
        serial = 0
        for name, system in (spec.get("systems") or {}).items():
            self.systems[upper(name)] = System(upper(name), system, serial)
            serial = self.systems[upper(name)].serial + 1
        self.unprivileged = {upper(u) for u in spec.get("unprivileged", [])}
        self.modes = list(spec.get("modes", []))
        self.delay = float(spec.get("delay", 0))

    def mode(self, code, node):
        for m in self.modes:
            if m.get("code") == code and upper(m.get("node", node)) == node:
                return m.get("mode")
        return None

    def split(self, full_name):
        """(system, volume, subvolume, file) of a name; the home node when it has no system."""
        name = upper(full_name)
        if not name.startswith("\\"):
            name = self.home + "." + name
        parts = name.split(".")
        return parts + [None] * (4 - len(parts)) if len(parts) <= 4 else None

    def lookup(self, full_name):
        """The objects a name reaches: (system, volume, subvolume, file), None where it ends."""
        parts = self.split(full_name)
        if parts is None:
            return None, None, None, None
        sysname, vname, sname, fname = parts
        system = self.systems.get(sysname)
        volume = system.volumes.get(vname) if system and vname else None
        sub = volume.subvolumes.get(sname) if volume and sname else None
        f = sub.find(fname) if sub and fname else None
        return system, volume, sub, f


def files_of(session):
    """The host's file side, made from the fixture on first use."""
    host = session.host.host
    state = getattr(host, "files_state", None)
    if state is None:
        state = FileHost(session.fixture.get("host", {}).get("files"), host.home)
        host.files_state = state
    return state


def node_of(session, request):
    return host_layer.header_node(request) or session.host.host.home


def word_of(page):
    """The continuation word that asks for `page` (1 and on)."""
    return bytes([1 + page // 256, page % 256])


def page_of(word):
    """The page a continuation word asks for: 0 for the first ([0, x])."""
    return 0 if word[0] == 0 else (word[0] - 1) * 256 + word[1]


def page_reply(code, files, node, names_or_entries, continuation_in, entry_size, entries_at):
    """One page of a paged list, with the fixture's mode for this code and node."""
    mode = files.mode(code, node)
    if mode == "header_only":
        return host_layer.app_reply(code)
    page = page_of(continuation_in)
    if mode == "endless":
        body = struct.pack(">H", 0) + bytes([1, 0])
        return host_reply(code, 0, None, body, entries_at + entry_size * PAGE_ENTRIES)
    chunk = names_or_entries[page * PAGE_ENTRIES:(page + 1) * PAGE_ENTRIES]
    more = (page + 1) * PAGE_ENTRIES < len(names_or_entries)
    if more:
        word = bytes([0, 1]) if mode == "cont_00_01" else word_of(page + 1)
    else:
        word = bytes([0, 0])
    count = len(chunk) + (50 if mode == "over_count" else 0)
    body = bytearray(struct.pack(">H", count) + word)
    body += bytes(entries_at - 22 - len(body))
    for entry in chunk:
        body += entry
    # A page is sent at its full size, except that an over-counting one ends after its last
    # entry: the count then names entries that never arrived.
    length = None if mode == "over_count" else entries_at + entry_size * PAGE_ENTRIES
    return host_reply(code, 0, None, bytes(body), length)


class Rendered:
    """A list whose entries are made only when a page takes them, so that a page of a long list
    costs its own entries rather than the whole list's."""

    def __init__(self, items, render):
        self.items = items
        self.render = render

    def __len__(self):
        return len(self.items)

    def __getitem__(self, part):
        return [self.render(item) for item in self.items[part]]


def name_field(name, size):
    return name.encode("latin-1")[:size].ljust(size, b"\0")


def refused_for(session):
    """48 for a logon the fixture names as unprivileged, else None."""
    user = session.host.user
    if user is not None and user.name in files_of(session).unprivileged:
        return "Security violation: %s may not administer files" % user.name
    return None


def with_delay(fn):
    def answer(session, request):
        if session.host is None:
            return None
        files = files_of(session)
        if files.delay:
            time.sleep(files.delay)
        return fn(session, request, files)
    return answer


@handler(6003)
@with_delay
def volumes(session, request, files):
    node = node_of(session, request)
    system = files.systems.get(node)
    if system is None:
        return host_reply(6003, NOT_FOUND, "System %s has no volumes" % node)
    names = [name_field(v, 10) for v in system.volumes]
    return page_reply(6003, files, node, names, request[24:26], 10, 26)


@handler(6004)
@with_delay
def subvolumes(session, request, files):
    node = node_of(session, request)
    system = files.systems.get(node)
    volume = system.volumes.get(upper(text_field(request, 26, 10))) if system else None
    if volume is None:
        return host_reply(6004, NOT_FOUND, "Volume not found")
    names = [name_field(s, 10) for s in volume.subvolumes]
    return page_reply(6004, files, node, names, request[24:26], 10, 26)


@handler(6021)
@with_delay
def file_list(session, request, files):
    node = node_of(session, request)
    system = files.systems.get(node)
    volume = system.volumes.get(upper(text_field(request, 28, 10))) if system else None
    if volume is None:
        return host_reply(6021, NOT_FOUND, "Volume not found")
    # A subvolume is there while files are in it: one without any lists nothing, as one that a
    # client has named but not written to yet.
    sub = volume.subvolumes.get(upper(text_field(request, 38, 10)))
    if sub is None:
        return page_reply(6021, files, node, [], request[24:26], 44, 28)
    wanted = struct.unpack_from(">H", request, 26)[0]
    # Every code: the subvolume's own list, not a copy of it for each page, so a long list
    # costs each page its own entries.
    chosen = sub.files if wanted == 0xFFFF else [f for f in sub.files if f.code == wanted]
    entries = Rendered(chosen, lambda f: f.attributes() + name_field(f.name, 11))
    return page_reply(6021, files, node, entries, request[24:26], 44, 28)


@handler(6031)
@with_delay
def system_properties(session, request, files):
    node = node_of(session, request)
    system = files.systems.get(node)
    if system is not None:
        p = system.properties
    elif node == session.host.host.home or node in {upper(n) for n in session.host.host.nodes}:
        p = SYSTEM_DEFAULTS
    else:
        return host_reply(6031, NOT_FOUND, "System %s not found" % node)
    body = (name_field(p["expand"], 10) + name_field(p["release"], 10)
            + name_field(p["system_number"], 50) + name_field(p["sysnn"], 50))
    return host_reply(6031, 0, None, body)


@handler(6006)
@with_delay
def volume_properties(session, request, files):
    node = node_of(session, request)
    system = files.systems.get(node)
    name = upper(text_field(request, 22, 10))
    volume = system.volumes.get(name) if system else None
    if volume is None:
        return host_reply(6006, NOT_FOUND, "Volume %s not found" % name)
    p = volume.properties
    if "mirrored_bytes" in p:
        mirrored = bytes.fromhex(p["mirrored_bytes"])
    else:
        mirrored = struct.pack(">I", 1 if p["mirrored"] else 0)
    body = (struct.pack(">HHiiii", p["device_type"], p["subtype"], p["free_pages"],
                        p["extents"], p["biggest"], p["capacity"])
            + mirrored + name_field(p["disk_type"], 10) + name_field(p["mirror_type"], 10))
    return host_reply(6006, 0, None, body)


def file_named(files, request, at, code):
    """The file a request names at `at` (50 bytes), or the error reply."""
    name = text_field(request, at, 50)
    _, _, sub, f = files.lookup(name)
    if f is None:
        return None, host_reply(code, NOT_FOUND, "File %s not found" % upper(name))
    return f, None


@handler(6008)
@with_delay
def file_attributes(session, request, files):
    f, error = file_named(files, request, 22, 6008)
    if error:
        return error
    return host_reply(6008, 0, None, f.attributes())


@handler(6034)
@with_delay
def read_file(session, request, files):
    f, error = file_named(files, request, 28, 6034)
    if error:
        return error
    text_form = struct.unpack_from(">H", request, 24)[0] == 1 and f.code == 101
    contents = f.contents(text_form)
    page = struct.unpack_from(">H", request, 26)[0]
    mode = files.mode(6034, upper(text_field(request, 28, 50)).split(".")[0])
    if mode == "endless":
        return host_reply(6034, 0, None, f.stamp() + struct.pack(">HHHH", 1, 0, 1, 0))
    if mode == "flood":
        return host_reply(6034, 0, None, f.stamp() + struct.pack(
            ">HHHH", 1, 1 if text_form else 0, (page + 1) & 0xFFFF, READ_PAGE) + b"F" * READ_PAGE)
    data = contents[page * READ_PAGE:(page + 1) * READ_PAGE]
    more = (page + 1) * READ_PAGE < len(contents)
    stamp = f.stamp()
    if not more:
        f.reads += 1
        if f.touch_after is not None and f.reads >= int(f.touch_after):
            f.changed()
    body = stamp + struct.pack(">HHHH", 1 if more else 0, 1 if text_form else 0,
                               page + 1 if more else 0, len(data)) + data
    return host_reply(6034, 0, None, body)


@handler(6035)
@with_delay
def write_file(session, request, files):
    if len(request) < 88:
        return host_reply(6035, INVALID, "Write request too short")
    more = request[22:24] == b"\x01\x00"
    continuation = struct.unpack_from(">H", request, 24)[0]
    count = struct.unpack_from(">H", request, 26)[0]
    check = request[28:30] == b"\x00\x00"
    stamp = request[30:38]
    name = upper(text_field(request, 38, 50))
    if 88 + count > len(request):
        return host_reply(6035, INVALID, "Write request shorter than its data")
    data = request[88:88 + count]
    _, _, sub, f = files.lookup(name)
    if sub is None:
        return host_reply(6035, NOT_FOUND, "Subvolume of %s not found" % name)
    pending = session.host.__dict__.setdefault("pending_writes", {})
    if continuation == 0:
        pending.pop(name, None)
        if check and (f is None or stamp != f.stamp()):
            session.host.transcript.event("file_conflict", conn=session.host.number, file=name)
            reply = bytearray(20)
            reply[2] = 1
            return host_reply(6035, 0, None, bytes(reply))
        pending[name] = {"data": bytearray(), "chunks": 0, "checked": check}
    elif name not in pending:
        return host_reply(6035, INVALID, "No write of %s is open" % name)
    transfer = pending[name]
    if continuation != transfer["chunks"]:
        pending.pop(name, None)
        return host_reply(6035, INVALID, "Chunk out of order")
    transfer["data"] += data
    transfer["chunks"] += 1
    if more:
        return host_reply(6035, 0, None, struct.pack(">H", transfer["chunks"]) + bytes(18))
    pending.pop(name, None)
    if f is None:
        f = File({"name": name.split(".")[-1], "code": 101}, 900000 + len(sub.files))
        sub.files.append(f)
    f.data = bytes(transfer["data"])
    f.eof = None
    f.changed()
    session.host.transcript.event("file_written", conn=session.host.number, file=name,
                                  bytes=len(f.data), checked=transfer["checked"])
    return host_reply(6035, 0, None, struct.pack(">H", transfer["chunks"]) + bytes(10) + f.stamp())


def administration(code, at):
    """A file action: refused for an unprivileged logon, an error for an unknown file."""
    def wrap(fn):
        @with_delay
        def answer(session, request, files):
            text = refused_for(session)
            if text:
                return host_reply(code, host_state.SECURITY_VIOLATION, text)
            f, error = file_named(files, request, at, code)
            if error:
                return error
            return fn(session, request, files, f)
        handler(code)(answer)
        return fn
    return wrap


@administration(6013, 22)
def purge(session, request, files, f):
    _, _, sub, _ = files.lookup(text_field(request, 22, 50))
    sub.files.remove(f)
    return host_reply(6013, 0, None, bytes(20))


@administration(6015, 22)
def rename(session, request, files, f):
    new_name = upper(text_field(request, 72, 50))
    _, _, old_sub, _ = files.lookup(text_field(request, 22, 50))
    _, _, new_sub, existing = files.lookup(new_name)
    if new_sub is not old_sub:
        return host_reply(6015, INVALID, "Rename to another subvolume: %s" % new_name)
    if existing is not None:
        return host_reply(6015, ALREADY_EXISTS, "File %s already exists" % new_name)
    f.name = new_name.split(".")[-1]
    return host_reply(6015, 0)


@administration(6018, 22)
def security(session, request, files, f):
    codes = struct.unpack_from(">HHHH", request, 72)
    if any(c not in SECURITY_LETTERS for c in codes):
        return host_reply(6018, INVALID, "Invalid security code")
    f.vector = "".join(SECURITY_LETTERS[c] for c in codes)
    return host_reply(6018, 0, None, bytes(58))


@administration(6019, 26)
def progid(session, request, files, f):
    f.progid = request[24:26] == b"\x01\x00"
    return host_reply(6019, 0)


@administration(6020, 26)
def owner(session, request, files, f):
    group, user = struct.unpack_from(">HH", request, 22)
    if group > 255 or user > 255:
        return host_reply(6020, INVALID, "Invalid owner")
    f.owner = (group << 8) | user
    return host_reply(6020, 0)


@handler(6032)
@with_delay
def name_exists(session, request, files):
    name = text_field(request, 22, 50)
    level = struct.unpack_from(">H", request, 72)[0]
    system, volume, sub, f = files.lookup(name)
    found = (system, volume, sub, f)[level] if level <= 3 else None
    body = bytes(52) + struct.pack(">H", 1 if found is not None else 0) + bytes(8)
    return host_reply(6032, 0, None, body)


def lookup_id(session, request):
    """34: a user (kind 1) or alias (kind 2) by name, a user by "group,user", a group (kind 3)
    by "GROUP.*" or "group,*"; kind 0 when nothing is found."""
    if session.host is None:
        return None
    text = upper(text_field(request, 22, 46))
    users = session.host.host.users.values()
    kind, group, user, name = 0, 0, 0, ""
    for u in users:
        numbers = "%d,%d" % (u.group, u.user)
        if text == u.name or text == numbers or text == "%03d,%03d" % (u.group, u.user):
            kind, group, user, name = (2 if u.alias else 1), u.group, u.user, u.name
            break
        if text in (u.name.split(".")[0] + ".*", "%d,*" % u.group):
            kind, group, user, name = 3, u.group, 0, u.name.split(".")[0]
    body = bytearray(616 - 22)
    body[:44] = name_field(name, 44)
    body[44] = group & 0xFF
    body[45] = user & 0xFF
    struct.pack_into(">H", body, 46, kind)
    return host_reply(34, 0, None, bytes(body))


# The user side's module answers 34 as well when it is there; this one stands in without it.
if 34 not in HANDLERS:
    handler(34)(lookup_id)

_session_node_information = HANDLERS.get(10)


@handler(10)
def node_information(session, request):
    """10 with the whole record when the host has a file side: the system, the logon name and
    the default location; otherwise as the session's module answers it."""
    if session.host is None or "files" not in session.fixture.get("host", {}):
        return _session_node_information(session, request) if _session_node_information else None
    files = files_of(session)
    node = node_of(session, request)
    system = files.systems.get(node)
    record = bytearray(236)
    record[0:12] = name_field("T9999H01", 12)
    record[12:48] = name_field(session.fixture.get("gateway", {}).get("descriptor", ""), 36)
    record[48:84] = name_field(node + ".$SYSTEM.SYSTEM.DURAV", 36)
    record[84:94] = name_field(node, 10)
    user = session.host.user
    record[94:138] = name_field(user.name if user else "", 44)
    location = system.default_location if system else node + ".$DATA.SUPER"
    record[184:234] = name_field(location, 50)
    return host_reply(10, 0, None, bytes(record))
