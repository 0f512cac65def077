"""Host messages of the password change: 7006 (the logged-on user's administration level and
Safeguard state), 7011 and 7013 (pre-validate a change), 7001 and 7012 (make it).

The password messages carry one 270-byte record (after the 22-byte header: +26 suppress user-ID
mismatch, +28 administration level, +30 expire, +32 alias, +34 logon ID, +38 target ID, +42
logon system, +52 logon name, +96 target name, +140 and +205 the new password twice) and are
answered with 337 bytes (+48 Safeguard running, +52 history not checked, +82 message text).

Who may change whose password is the host's decision, taken from the connection's logged-on
user and the host's own records, never from what the record claims: a normal user only the
own password, a group administrator the users of the own group, a super administrator anyone.

The target is looked up as the host looks it up: among the logon users first, then among the
identifiers of the node's directory (host_users.py), so an alias or a user the lists offer can
have its password changed too. Such an identifier starts with the "password" and "history" its
directory entry gives (none by default) and keeps its changes for the simulator's life.
"""

import struct

import host_quality
import host_state
import host_users
from host_layer import handler, host_reply, text_field

RECORD_SIZE = 270
REPLY_SIZE = 337
ADMIN_REPLY_SIZE = 28

GROUP_ADMINISTRATOR = 1
SUPER_ADMINISTRATOR = 2

PARAMETER_ERROR = 2
NO_SUCH_USER = 11

VALIDATE_CODES = (7011, 7013)
CHANGE_CODES = (7001, 7012)


@handler(7006)
def admin_level(session, request):
    host = session.host
    if host is None:
        return None
    user = host.user
    body = struct.pack(">HHH", user.admin_level, 0, 1 if user.safeguard_user else 0)
    return host_reply(7006, 0, None, body, ADMIN_REPLY_SIZE)


def _word(record, at):
    return struct.unpack_from(">H", record, at)[0]


def _password(record, at):
    return record[at:at + 65].split(b"\0", 1)[0].decode("latin-1")


def _record_event(host, code, node, record, target, copies_equal):
    """What the record carried, for the tests; never the passwords themselves."""
    host.transcript.event("pwd_record", conn=host.number, code=code, node=node,
                          suppress=record[26:28].hex(), level=record[28:30].hex(),
                          expire=record[30:32].hex(), alias=record[32:34].hex(),
                          logon_id=record[34:38].hex(), target_id=record[38:42].hex(),
                          logon_system=text_field(record, 42, 10),
                          logon_name=text_field(record, 52, 44), target=target,
                          copies_equal=copies_equal,
                          password_length=len(_password(record, 140)))


class DirectoryAccount:
    """A directory identifier as a password holder: its ID, password and history on one node."""

    def __init__(self, entry):
        self.name = entry.name.upper()
        self.alias = entry.alias
        self.group = entry.group
        self.user = entry.user
        self.password = getattr(entry, "password", "")
        self.history = list(getattr(entry, "history", []))
        self.expired = False


def _target(session, request, node, name):
    """The target and its account on `node`: a logon user, else an identifier of the node's
    directory; (None, None) when the host knows neither."""
    host = session.host.host
    target = host.users.get(name)
    if target is not None:
        return target, target.account(node, host.home)
    if node != host.home and node not in host.nodes:
        return None, None
    _, directory = host_users.directory_of(session, request)
    entry = directory.find(name)
    if entry is None:
        return None, None
    accounts = getattr(host, "directory_accounts", None)
    if accounts is None:
        accounts = host.directory_accounts = {}
    account = accounts.get((node, entry.name.upper()))
    if account is None:
        account = accounts[(node, entry.name.upper())] = DirectoryAccount(entry)
    return account, account


def _may_change(host, me, target, account):
    level = me.admin_level
    if level == SUPER_ADMINISTRATOR:
        return True
    if level == GROUP_ADMINISTRATOR:
        return account.group == me.group
    return target is me


def _reply(code, status, text=None, safeguard=True, history_unchecked=False, message=""):
    body = bytearray(REPLY_SIZE - 22)
    struct.pack_into(">H", body, 48 - 22, 1 if safeguard else 0)
    struct.pack_into(">H", body, 52 - 22, 1 if history_unchecked else 0)
    encoded = message.encode("latin-1")[:254]
    body[82 - 22:82 - 22 + len(encoded)] = encoded
    return host_reply(code, status, text, bytes(body), REPLY_SIZE)


def _password_message(session, request):
    host = session.host
    if host is None:
        return None
    code = struct.unpack_from(">H", request, 2)[0]
    if len(request) < RECORD_SIZE:
        return host_reply(code, PARAMETER_ERROR, "Password change request too short")
    record = request[:RECORD_SIZE]
    node = text_field(request, 8, 10).strip().upper() or host.host.home
    name = text_field(record, 96, 44).strip().upper()
    new_password = _password(record, 140)
    copies_equal = new_password == _password(record, 205)
    _record_event(host, code, node, record, name, copies_equal)

    safeguard = host.host.safeguard_running(node)
    target, account = _target(session, request, node, name)
    if account is None:
        return _reply(code, NO_SUCH_USER, "User %s does not exist on %s" % (name, node),
                      safeguard)
    if not _may_change(host.host, host.user, target, account):
        return _reply(code, host_state.SECURITY_VIOLATION,
                      "Security violation: %s may not change the password of %s on %s"
                      % (host.user.name, name, node), safeguard)
    if _word(record, 26) == 0 and struct.unpack_from(">I", record, 38)[0] != \
            (account.group << 8 | account.user):
        return _reply(code, host_state.SECURITY_VIOLATION,
                      "User %s has a different ID on %s (%03d,%03d)"
                      % (name, node, account.group, account.user), safeguard)
    if not copies_equal:
        return _reply(code, PARAMETER_ERROR, "The two copies of the new password differ",
                      safeguard)
    if len(new_password) < host.host.min_password_length:
        return _reply(code, PARAMETER_ERROR, "Password too short on %s" % node, safeguard)
    broken = host_quality.refusal(session.fixture, node, name, new_password)
    if broken:
        return _reply(code, PARAMETER_ERROR, broken, safeguard)
    if target.alias and not safeguard:
        return _reply(code, PARAMETER_ERROR,
                      "Aliases need Safeguard, which is not running on %s" % node, safeguard)
    used = new_password == account.password or new_password in account.history
    if code in VALIDATE_CODES:
        # Without Safeguard the history is not kept here, so it cannot be checked.
        if used and safeguard:
            return _reply(code, PARAMETER_ERROR,
                          "Password is in the password history on %s" % node, safeguard)
        return _reply(code, 0, None, safeguard, history_unchecked=not safeguard)
    if used:
        return _reply(code, PARAMETER_ERROR,
                      "Password is in the password history on %s" % node, safeguard)
    account.history.append(account.password)
    account.password = new_password
    expire = _word(record, 30) != 0 and safeguard
    account.expired = expire
    host.transcript.event("password_changed", conn=host.number, node=node, user=name,
                          expired=expire)
    message = "Password of %s changed on %s%s" % (name, node, ", expired" if expire else "")
    return _reply(code, 0, None, safeguard, message=message)


for _code in VALIDATE_CODES + CHANGE_CODES:
    handler(_code)(_password_message)
