"""Host message 7010: the password-quality rules of one system.

The request is the 22-byte header and four zero bytes, sent to the system whose rules are asked
for; the reply has 179 bytes (numbers big-endian, a flag set when its word is not 0):

    +22 checking on   +24 minimum characters   +26 minimum alphabetic   +28 minimum numeric
    +30 minimum special   +32 maximum same   +34 maximum same consecutive
    +36 not in the dictionary   +38 not the user name   +40 no sub-string of the user name
    +42 no sub-string in the dictionary   +44 not the current password   +46 no repetitive
    +48 no sequential sequences   +50 dictionary name, 50 bytes   +100 upper and lower case
    +102 minimum upper case   +104 minimum lower case   +106 minimum that must change

The rules come from the fixture's "host.quality" object, one member per system:

    "quality": {"\\\\SYS2": {"on": true, "min_chars": 8, "min_alpha": 2, "min_numeric": 2,
                           "min_special": 1, "max_same": 3, "max_same_consecutive": 2,
                           "not_dictionary": true, "not_match_user": true,
                           "sub_not_match_user": false, "sub_not_dictionary": false,
                           "not_current": true, "no_repeat": false, "no_sequence": true,
                           "dictionary": "$SYSTEM.SAFE.DICT", "up_low_case": true,
                           "min_upper": 1, "min_lower": 1, "min_must_change": 2}}

A system without a member answers with checking off and no dictionary. A dictionary name of 50
characters or more fills its field without a terminating NUL, as a careless host would send it.
Errors and short replies come from the host's faults (host_state.py).

While checking is on, the password messages (host_passwords.py) hold a new password against the
system's rules: the minimum characters, the minimums of alphabetic, numeric, special, upper- and
lower-case characters, upper and lower case, the maximum of same characters (in all and in a row)
and the user name. The current password and the history are the password messages' own check.
The dictionary, sub-string, sequence, repetition and must-change rules are only reported.
"""

import struct

from host_layer import handler, header_node, host_reply

REPLY_SIZE = 179
DICTIONARY_AT = 50
DICTIONARY_SIZE = 50

# Words of the reply by offset, and the fixture member each comes from.
WORDS = (
    (22, "on"), (24, "min_chars"), (26, "min_alpha"), (28, "min_numeric"), (30, "min_special"),
    (32, "max_same"), (34, "max_same_consecutive"), (36, "not_dictionary"),
    (38, "not_match_user"), (40, "sub_not_match_user"), (42, "sub_not_dictionary"),
    (44, "not_current"), (46, "no_repeat"), (48, "no_sequence"), (100, "up_low_case"),
    (102, "min_upper"), (104, "min_lower"), (106, "min_must_change"),
)


def rules_of(fixture, node):
    """The fixture's rules for `node` (upper-cased names on both sides), or None."""
    listed = (fixture.get("host") or {}).get("quality") or {}
    for name, rules in listed.items():
        if name.strip().upper() == node:
            return rules
    return None


def quality_reply(rules):
    body = bytearray(REPLY_SIZE - 22)
    for at, name in WORDS:
        value = rules.get(name, 0)
        struct.pack_into(">H", body, at - 22, int(value) & 0xFFFF)
    name = str(rules.get("dictionary", "")).encode("latin-1")[:DICTIONARY_SIZE]
    body[DICTIONARY_AT - 22:DICTIONARY_AT - 22 + len(name)] = name
    return host_reply(7010, 0, None, bytes(body), REPLY_SIZE)


def _count(password, test):
    return sum(1 for c in password if test(c))


def _longest_run(password):
    longest, run = 0, 0
    for k, c in enumerate(password):
        run = run + 1 if k > 0 and password[k - 1] == c else 1
        longest = max(longest, run)
    return longest


def _special(c):
    return not c.isalnum()


def refusal(fixture, node, user_name, password):
    """Why `password` breaks the rules `node` reports for `user_name`, or None."""
    rules = rules_of(fixture, node) or {}
    if not rules.get("on"):
        return None
    minimums = (("min_chars", lambda c: True, "character"),
                ("min_alpha", str.isalpha, "alphabetic character"),
                ("min_numeric", str.isdigit, "numeric character"),
                ("min_special", _special, "special character"),
                ("min_upper", str.isupper, "upper-case character"),
                ("min_lower", str.islower, "lower-case character"))
    for name, test, what in minimums:
        wanted = int(rules.get(name, 0))
        if _count(password, test) < wanted:
            return "Password needs at least %d %s%s on %s" % (wanted, what, "s" * (wanted != 1),
                                                              node)
    if rules.get("up_low_case") and not (_count(password, str.isupper) and
                                         _count(password, str.islower)):
        return "Password needs upper and lower case on %s" % node
    most = int(rules.get("max_same", 0))
    if most and password and max(password.count(c) for c in password) > most:
        return "Password has more than %d of the same character on %s" % (most, node)
    most = int(rules.get("max_same_consecutive", 0))
    if most and _longest_run(password) > most:
        return "Password has more than %d of the same character in a row on %s" % (most, node)
    if rules.get("not_match_user") and \
            password.upper() in [user_name.upper()] + user_name.upper().split("."):
        return "Password matches the user name on %s" % node
    return None


@handler(7010)
def password_quality(session, request):
    host = session.host
    if host is None:
        return None
    node = header_node(request) or host.host.home
    return quality_reply(rules_of(session.fixture, node) or {})
