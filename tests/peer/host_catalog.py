"""Host messages of the product catalog: the name of a system's catalog file (31), the catalog's
records page by page (23), its global settings read (42) and written (24), and the host text
files a product keeps its configuration in, read (6009) and written (6011) with a host stamp.

The catalog lives in the fixture's "host" object under "catalog":

    "catalog": {
      "systems": {"\\\\HOME": {
          "file": "\\\\HOME.$DATA.VEKCAT.CATALOG",     the name 31 returns
          "default_id": "KV230A001",                 +76 of every 23 and 42 reply
          "lines": ["INSTALL=KV230A001", "KV230A001_SUBVOLUME=$DATA.KVINST", ...],
          "generated_entries": n}},                  n more entries PA100A001 ... with records
      "files": {"$DATA.KVINST.CONFIG": {"lines": ["# comment", "PORT=1"],
                                          "touched_after_reads": n}},
      "modes": [{"code": 23, "node": "\\\\HOME", "mode": MODE}]
    }

A system without a member answers 31, 23 and 42 with status 11. Files are found by their name
upper-cased, with or without the system in front; a missing file answers 6009 with 11.

Paging of 23 and 42 (60 lines a page, fewer when the request asks for fewer): the first page
brings lines 0 to 59; every later page starts with the previous page's last line again, then 59
new ones. 23 names the next page in its context (+26, "PAGE=n"); 42 finds its place by the
resume line it is sent. 42 returns the VEKGLOBAL_ lines alone. 6009 pages by its continuation
word (0 0 the first, then the next page's number, big-endian), 50 lines a page. Modes for tests:

    "endless"      23 and 42: every page says more, and every later one brings only the
                   repeated line;
                   6009: every page brings nothing and says more
    "no_repeat"    42: later pages do not repeat the line they resume from

Writes (the host's contract): 6011 keeps a write per connection and file until the page with
more-follows 0, which replaces the file whole and gives it a new stamp; the first page of a
write (continuation 0) that asks for a check (+28 = 00 00) of a stamp that is not the file's
sets reply byte 24 and is not applied. "touched_after_reads": n gives a file a new stamp after
its nth complete read and every later one, as another process writing it would. 24 keeps the
pages of a write (+24 = 00 00 starts one) until the page with +22 = 0, then replaces the
catalog's VEKGLOBAL_ lines. Events: {"event": "config_written", "conn", "file", "lines",
"checked"}, {"event": "config_conflict", "conn", "file"}, {"event": "globals_written", "conn",
"system", "file", "lines"}.
"""

import struct

from host_layer import handler, header_node, host_reply, text_field

NOT_FOUND = 11
INVALID = 2
LINE = 256
CATALOG_PAGE = 60
FILE_PAGE = 50
CATALOG_REPLY = 15446
FILE_REPLY = 12838


def upper(name):
    return (name or "").strip().upper()


def catalog_spec(session):
    return (session.fixture.get("host") or {}).get("catalog") or {}


def mode_of(session, code, node):
    for m in catalog_spec(session).get("modes", []):
        if m.get("code") == code and upper(m.get("node", node)) == node:
            return m.get("mode")
    return None


def node_of(session, request):
    return header_node(request) or session.host.host.home


class Catalog:
    def __init__(self, spec):
        self.file = spec.get("file", "")
        self.default_id = spec.get("default_id", "")
        self.lines = list(spec.get("lines", []))
        for i in range(1, int(spec.get("generated_entries", 0)) + 1):
            entry = "P%s%d%02dA%03d" % (chr(ord("A") + i % 23), i % 10, i % 100, i % 1000)
            self.lines.append("INSTALL=" + entry)
            self.lines.append(entry + "_SUBVOLUME=$DATA.S%05d" % i)
            self.lines.append(entry + "_INSTALL=2026-%02d-%02d" % (1 + i % 12, 1 + i % 28))

    def globals(self):
        return [line for line in self.lines if line.upper().startswith("VEKGLOBAL_")]


class HostFile:
    def __init__(self, spec, serial):
        self.lines = list(spec.get("lines", []))
        self.touch_after = spec.get("touched_after_reads")
        self.reads = 0
        self.version = serial * 1000 + 1

    def stamp(self):
        return struct.pack(">Q", 0x4346000000000000 | self.version)


class CatalogHost:
    def __init__(self, spec, home):
        self.home = home
        self.catalogs = {upper(k): Catalog(v) for k, v in (spec.get("systems") or {}).items()}
        self.files = {}
        for serial, (name, f) in enumerate((spec.get("files") or {}).items(), start=1):
            self.files[self.key(name)] = HostFile(f, serial)
        self.writes = {}

    def key(self, name):
        """A file's name without its system, upper-cased."""
        name = upper(name)
        if name.startswith("\\") and "." in name:
            name = name.split(".", 1)[1]
        return name


def state_of(session):
    host = session.host.host
    state = getattr(host, "catalog_state", None)
    if state is None:
        state = CatalogHost(catalog_spec(session), host.home)
        host.catalog_state = state
    return state


def latin(text):
    return text.encode("latin-1")


def lines_block(lines, slots):
    body = bytearray(LINE * slots)
    for i, line in enumerate(lines[:slots]):
        raw = latin(line)[:LINE - 1]
        body[i * LINE:i * LINE + len(raw)] = raw
    return bytes(body)


def catalog_page(code, lines, start, count, more, context, default_id):
    head = bytearray(86 - 22)
    struct.pack_into(">HH", head, 0, count, 1 if more else 0)
    raw = latin(context)[:50]
    head[4:4 + len(raw)] = raw
    raw = latin(default_id)[:9]
    head[54:54 + len(raw)] = raw
    body = bytes(head) + lines_block(lines[start:start + count], CATALOG_PAGE)
    return host_reply(code, 0, None, body, CATALOG_REPLY)


def wanted(request):
    n = struct.unpack_from(">H", request, 22)[0] if len(request) >= 24 else CATALOG_PAGE
    return max(1, min(CATALOG_PAGE, n))


def catalog_of(session, request, code):
    """(node, catalog, None), or (node, None, the reply) for a system without a catalog."""
    node = node_of(session, request)
    catalog = state_of(session).catalogs.get(node)
    if catalog is None:
        return node, None, host_reply(code, NOT_FOUND, "No catalog on %s" % node)
    return node, catalog, None


@handler(31)
def catalog_file_name(session, request):
    if session.host is None:
        return None
    node, catalog, refused = catalog_of(session, request, 31)
    if refused:
        return refused
    body = bytearray(172 - 22)
    raw = latin(catalog.file)[:50]
    body[:len(raw)] = raw
    return host_reply(31, 0, None, bytes(body), 172)


@handler(23)
def catalog_records(session, request):
    if session.host is None:
        return None
    node, catalog, refused = catalog_of(session, request, 23)
    if refused:
        return refused
    n = wanted(request)
    context = text_field(request, 280, 50)
    page = int(context[5:]) if context.startswith("PAGE=") else 0
    lines = catalog.lines
    if page > 0 and mode_of(session, 23, node) == "endless":
        start = min(len(lines), n + (page - 1) * (n - 1)) - 1
        return catalog_page(23, lines, start, 1, True, "PAGE=%d" % page, catalog.default_id)
    start = 0 if page == 0 else n + (page - 1) * (n - 1) - 1
    count = min(n, max(0, len(lines) - start))
    more = start + count < len(lines) or mode_of(session, 23, node) == "endless"
    return catalog_page(23, lines, start, count, more, "PAGE=%d" % (page + 1), catalog.default_id)


@handler(42)
def catalog_globals(session, request):
    if session.host is None:
        return None
    node, catalog, refused = catalog_of(session, request, 42)
    if refused:
        return refused
    n = wanted(request)
    lines = catalog.globals()
    resume = text_field(request, 24, LINE)
    mode = mode_of(session, 42, node)
    if not resume:
        start = 0
    else:
        at = lines.index(resume) if resume in lines else len(lines) - 1
        if mode == "endless":
            return catalog_page(42, lines, at, 1, True, "", catalog.default_id)
        start = at + 1 if mode == "no_repeat" else at
    count = min(n, max(0, len(lines) - start))
    more = start + count < len(lines) or mode == "endless"
    return catalog_page(42, lines, start, count, more, "", catalog.default_id)


@handler(24)
def catalog_global_write(session, request):
    if session.host is None:
        return None
    if len(request) < 80:
        return host_reply(24, INVALID, "Request too short")
    state = state_of(session)
    node, catalog, refused = catalog_of(session, request, 24)
    if refused:
        return refused
    more, later, _, count = struct.unpack_from(">HHHH", request, 22)
    name = text_field(request, 30, 50)
    if count > CATALOG_PAGE:
        return host_reply(24, INVALID, "Too many lines")
    key = (session.host.number, "globals", node)
    if later == 0:
        state.writes[key] = []
    pending = state.writes.setdefault(key, [])
    pending += [text_field(request, 80 + i * LINE, LINE) for i in range(count)]
    if more == 0:
        del state.writes[key]
        kept = [line for line in catalog.lines if not line.upper().startswith("VEKGLOBAL_")]
        catalog.lines = kept + pending
        session.host.transcript.event("globals_written", conn=session.host.number, system=node,
                                      file=name, lines=pending)
    return host_reply(24, 0)


@handler(6009)
def host_file_read(session, request):
    if session.host is None:
        return None
    if len(request) < 78:
        return host_reply(6009, INVALID, "Request too short")
    node = node_of(session, request)
    state = state_of(session)
    name = text_field(request, 28, 50)
    f = state.files.get(state.key(name))
    if f is None:
        return host_reply(6009, NOT_FOUND, "File %s not found" % name)
    n = struct.unpack_from(">H", request, 22)[0] or FILE_PAGE
    n = min(FILE_PAGE, n)
    page = struct.unpack_from(">H", request, 26)[0]
    head = bytearray(38 - 22)
    if mode_of(session, 6009, node) == "endless":
        struct.pack_into(">H", head, 0, 1)
        head[4:6] = struct.pack(">H", (page + 1) & 0xFFFF)
        head[8:16] = f.stamp()
        return host_reply(6009, 0, None, bytes(head) + bytes(LINE * FILE_PAGE), FILE_REPLY)
    chunk = f.lines[page * n:(page + 1) * n]
    more = (page + 1) * n < len(f.lines)
    struct.pack_into(">H", head, 0, 1 if more else 0)
    head[4:6] = struct.pack(">H", page + 1 if more else 0)
    struct.pack_into(">H", head, 6, len(chunk))
    head[8:16] = f.stamp()
    if not more:
        f.reads += 1
        if f.touch_after is not None and f.reads >= int(f.touch_after):
            f.version += 1
    return host_reply(6009, 0, None, bytes(head) + lines_block(chunk, FILE_PAGE), FILE_REPLY)


def write_reply(word, changed, stamp):
    body = bytearray(42 - 22)
    body[0:2] = word
    body[2] = 1 if changed else 0
    body[12:20] = stamp
    return host_reply(6011, 0, None, bytes(body), 42)


@handler(6011)
def host_file_write(session, request):
    if session.host is None:
        return None
    if len(request) < 88:
        return host_reply(6011, INVALID, "Request too short")
    state = state_of(session)
    more, _, count = struct.unpack_from(">HHH", request, 22)
    word = request[24:26]
    marker = request[28:30]
    stamp = request[30:38]
    name = text_field(request, 38, 50)
    if count > FILE_PAGE:
        return host_reply(6011, INVALID, "Too many lines")
    f = state.files.get(state.key(name))
    if f is None:
        return host_reply(6011, NOT_FOUND, "File %s not found" % name)
    key = (session.host.number, "file", state.key(name))
    if word == bytes(2):
        checked = marker == bytes(2)
        if checked and stamp != f.stamp():
            session.host.transcript.event("config_conflict", conn=session.host.number, file=name)
            return write_reply(bytes(2), True, f.stamp())
        state.writes[key] = {"lines": [], "pages": 0, "checked": checked}
    write = state.writes.get(key)
    if write is None:
        return host_reply(6011, INVALID, "No write open for %s" % name)
    write["lines"] += [text_field(request, 88 + i * LINE, LINE) for i in range(count)]
    write["pages"] += 1
    if more == 0:
        del state.writes[key]
        f.lines = write["lines"]
        f.version += 1
        session.host.transcript.event("config_written", conn=session.host.number, file=name,
                                      lines=write["lines"], checked=write["checked"])
        return write_reply(bytes(2), False, f.stamp())
    return write_reply(bytes([0, write["pages"] & 0xFF]), False, f.stamp())
