"""Host messages of the session: 1 logon (the session's own, and the logon to another node that
a refused request asks for), 2 logoff, 10 node information and 12 system list."""

import struct

import host_state
from host_layer import handler, host_reply, text_field

LOGON_REPLY_SIZE = 186
CHANGE_FLAG = b"\xff\x00"


def _password(request, at):
    """A blank-padded password field (65 bytes, or 64 for the new one)."""
    return request[at:at + 65].split(b"\0", 1)[0].decode("latin-1").rstrip(" ")


def _new_password(request):
    if request[252:254] != CHANGE_FLAG:
        return None
    return request[187:251].split(b"\0", 1)[0].decode("latin-1").rstrip(" ") or None


def _logon_reply(host, user, status, text):
    body = bytearray(LOGON_REPLY_SIZE - 22)
    home = host.host.home.encode("latin-1")[:10]
    body[32 - 22:32 - 22 + len(home)] = home
    struct.pack_into(">H", body, 42 - 22, 1 if user.alias else 0)
    codes = host.host.features[:10]
    struct.pack_into(">H", body, 66 - 22, len(codes))
    for i, feature in enumerate(codes):
        body[68 - 22 + 2 * i:68 - 22 + 2 * i + 2] = feature.encode("latin-1")[:2].ljust(2)
    struct.pack_into(">HH", body, 88 - 22, user.group, user.user)
    name = user.name.encode("latin-1")[:43]
    body[92 - 22:92 - 22 + len(name)] = name
    return host_reply(1, status, text, bytes(body), LOGON_REPLY_SIZE)


def _change(account_holder, new_password):
    """Takes a new password unless the fixture refuses this one; whether it was taken."""
    if account_holder.reject_new > 0:
        account_holder.reject_new -= 1
        return False
    account_holder.password = new_password
    account_holder.expired = False
    return True


@handler(1)
def logon(session, request):
    host = session.host
    if host is None:
        return None
    if len(request) < 254:
        return host_reply(1, 2, "Logon request too short")
    target = text_field(request, 22, 10).strip().upper()
    name = text_field(request, 32, 61).strip().upper()
    password = _password(request, 93)
    new_password = _new_password(request)
    if not target:
        return _own_logon(host, name, password, new_password)
    return _node_logon(host, target, password, new_password)


def _own_logon(host, name, password, new_password):
    user = host.host.users.get(name)
    if user is None or user.password != password:
        return host_reply(1, host_state.SECURITY_VIOLATION, "Invalid user name or password")
    if user.expired:
        if new_password is None:
            return host_reply(1, host_state.PASSWORD_EXPIRED, "Your password has expired")
        if not _change(user, new_password):
            return host_reply(1, host_state.PASSWORD_EXPIRED, "New password not accepted")
    host.user = user
    host.logged_on = set()
    text = user.logon_text if user.logon_status != 0 else None
    return _logon_reply(host, user, user.logon_status, text)


def _node_logon(host, node, password, new_password):
    if host.user is None:
        return host_reply(1, host_state.SECURITY_VIOLATION, "Not logged on")
    account = host.user.nodes.get(node)
    if account is None:
        return host_reply(1, host_state.NOT_REACHABLE, "Node %s is not reachable" % node)
    if account.password != password:
        return host_reply(1, host_state.SECURITY_VIOLATION, "Security violation on %s" % node)
    if account.expired:
        if new_password is None:
            return host_reply(1, host_state.PASSWORD_EXPIRED, "Password expired on %s" % node)
        _change(account, new_password)
    host.logged_on.add(node)
    return _logon_reply(host, host.user, 0, None)


@handler(2)
def logoff(session, request):
    host = session.host
    if host is None:
        return None
    host.user = None
    host.logged_on = set()
    return host_reply(2, 0)


@handler(10)
def node_information(session, request):
    host = session.host
    if host is None:
        return None
    body = bytearray(258 - 22)
    home = host.host.home.encode("latin-1")[:10]
    body[:len(home)] = home
    return host_reply(10, 0, None, bytes(body))


def name_list(code, names):
    """Replies 12 and 6002: a count, then the names NUL-terminated one after the other."""
    body = struct.pack(">H", len(names)) + b"".join(
        n.encode("latin-1") + b"\0" for n in names)
    return host_reply(code, 0, None, body)


def names_of_systems(code):
    """The handler of a message answered with the host's list of systems (12 and 6002)."""
    def answer(session, request):
        if session.host is None:
            return None
        return name_list(code, session.host.host.systems)
    return answer


handler(12)(names_of_systems(12))
