"""The simulated host's state, from the fixture's "host" object, and one connection's view of it.

    "host": {
      "home": "\\\\HOME",              the server process's node (default: the system part of
                                       gateway.descriptor)
      "nodes": ["\\\\SYS2", ...],      the other nodes of the network
      "users": [{"name": "SUPER.OPER", "password": "secret",
                 "group": 255, "user": 255, "alias": false,
                 "expired": false,     own password expired: 86 until a change is sent
                 "reject_new": 0,      that many new passwords are refused with 86 first
                 "logon_status": 0, "logon_text": null,   e.g. 26 and its text
                 "admin_level": 0,     7006: 1 group administrator, 2 super administrator
                 "safeguard_user": false,          7006: a Safeguard user
                 "history": ["old1"],  passwords used before, refused as new ones
                 "nodes": {"\\\\SYS2": {"password": "two", "logon": true, "expired": false,
                                      "group": 7, "user": 9,    another ID on that node
                                      "history": []}}}],
      "safeguard": {"\\\\SYS3": false},  Safeguard running per node (default: running)
      "min_password_length": 0,        shorter new passwords are refused
      "directory": {...},              users, aliases and groups of the lists (host_users.py)
      "features": ["GE"],              the two-letter codes of the logon reply
      "system_count": n or "systems": [...],    the names of messages 12 and 6002
      "faults": [{"code": C, "node": N, "nth": n, "status": S, "text": T or null,
                  "short": length, "wrong_echo": true}]
    }

A node account with "logon" answers every request to that node with 94 until a logon to it
succeeds on the connection; one with "expired" answers 86 until its password is changed.
Password changes last for the simulator's life; logons last for the connection's.
"""

import threading

import host_layer

NOT_REACHABLE = 14
SECURITY_VIOLATION = 48
PASSWORD_EXPIRED = 86
LOGON_NEEDED = 94

# Messages that are the session's own business and never refused for another node's sake.
SESSION_CODES = (1, 2, 67, 68)


def upper(name):
    return (name or "").strip().upper()


class NodeAccount:
    def __init__(self, spec, default_password):
        spec = spec or {}
        self.password = spec.get("password", default_password)
        self.needs_logon = bool(spec.get("logon", False))
        self.expired = bool(spec.get("expired", False))
        self.reject_new = 0
        self.group = spec.get("group")
        self.user = spec.get("user")
        self.history = list(spec.get("history", []))


class User:
    def __init__(self, spec, nodes):
        self.name = upper(spec["name"])
        self.password = spec.get("password", "")
        self.group = int(spec.get("group", 255))
        self.user = int(spec.get("user", 255))
        self.alias = bool(spec.get("alias", False))
        self.expired = bool(spec.get("expired", False))
        self.reject_new = int(spec.get("reject_new", 0))
        self.logon_status = int(spec.get("logon_status", 0))
        self.logon_text = spec.get("logon_text")
        self.admin_level = int(spec.get("admin_level", 0))
        self.safeguard_user = bool(spec.get("safeguard_user", False))
        self.history = list(spec.get("history", []))
        listed = {upper(k): v for k, v in (spec.get("nodes") or {}).items()}
        self.nodes = {node: NodeAccount(listed.get(node), self.password) for node in nodes}
        for account in self.nodes.values():
            account.group = self.group if account.group is None else int(account.group)
            account.user = self.user if account.user is None else int(account.user)

    def account(self, node, home):
        """The user's account on `node`: the user itself on the home node (password, history,
        ID), else its node account; None on a node the host does not know."""
        return self if not node or node == home else self.nodes.get(node)


class Host:
    def __init__(self, fixture):
        spec = fixture["host"]
        descriptor = fixture.get("gateway", {}).get("descriptor", "\\GWSYS.$S1234")
        self.home = upper(spec.get("home") or descriptor.split(".", 1)[0])
        self.nodes = [upper(n) for n in spec.get("nodes", []) if upper(n) != self.home]
        self.users = {}
        for u in spec.get("users", []):
            user = User(u, self.nodes)
            self.users[user.name] = user
        self.features = list(spec.get("features", ["GE"]))
        if "system_count" in spec:
            self.systems = ["\\S%05d" % i for i in range(1, int(spec["system_count"]) + 1)]
        elif "systems" in spec:
            self.systems = list(spec["systems"])
        else:
            self.systems = [self.home] + self.nodes
        self.faults = list(spec.get("faults", []))
        self.safeguard = {upper(k): bool(v) for k, v in (spec.get("safeguard") or {}).items()}
        self.min_password_length = int(spec.get("min_password_length", 0))
        self.directory_spec = spec.get("directory") or {}
        self.lock = threading.Lock()

    def safeguard_running(self, node):
        return self.safeguard.get(node or self.home, True)


class HostConnection:
    """What one gateway connection has done on the host: who is logged on, on which nodes."""

    def __init__(self, host, transcript, number):
        self.host = host
        self.transcript = transcript
        self.number = number
        self.user = None
        self.logged_on = set()
        self.fault_counts = {}

    def record(self, message):
        code = host_layer.message_code(message)
        self.transcript.event("request", conn=self.number, code=code,
                              node=host_layer.header_node(message), length=len(message),
                              body=host_layer.masked(message, 0, code)[22:].hex())

    def fault(self, code, node):
        """The first fault whose count of requests with this code and node has reached its nth;
        every fault of the code and node counts the request."""
        chosen = None
        for index, fault in enumerate(self.host.faults):
            if fault.get("code") != code or upper(fault.get("node", node)) != node:
                continue
            count = self.fault_counts.get(index, 0) + 1
            self.fault_counts[index] = count
            if chosen is None and fault.get("nth", count) == count:
                chosen = fault
        return chosen

    def gate(self, code, node):
        """48 before a logon, 94 or 86 for a request to another node that is not ready for it;
        else None."""
        if code in SESSION_CODES:
            return None
        if self.user is None:
            return host_layer.host_reply(code, SECURITY_VIOLATION, "Not logged on")
        if not node or node == self.host.home:
            return None
        account = self.user.nodes.get(node)
        if account is None:
            return host_layer.host_reply(code, NOT_REACHABLE, "Node %s is not reachable" % node)
        if account.needs_logon and node not in self.logged_on:
            return host_layer.host_reply(code, LOGON_NEEDED, "Logon required on node %s" % node)
        if account.expired:
            return host_layer.host_reply(code, PASSWORD_EXPIRED,
                                         "Password expired on node %s" % node)
        return None

    def answer(self, session, code, message, fn):
        """The fault's reply, the host's refusal, or the handler's reply; None leaves the message
        to the fallback. The fault itself comes back too, for what it does to the reply."""
        node = host_layer.header_node(message)
        fault = self.fault(code, node)
        with self.host.lock:
            if fault is not None and "status" in fault:
                return host_layer.host_reply(code, int(fault["status"]), fault.get("text")), fault
            reply = self.gate(code, node)
            if reply is None and fn is not None:
                reply = fn(session, message)
        return reply, fault


def spoil(reply, code, fault):
    """A wrong echo code and a short reply, as the fault asks."""
    if fault is None:
        return reply
    if fault.get("wrong_echo"):
        reply = reply[:2] + ((code + 1) & 0xFFFF).to_bytes(2, "big") + reply[4:]
    if "short" in fault:
        reply = reply[:int(fault["short"])]
    return reply
