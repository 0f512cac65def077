"""Host messages 67 and 68: the encryption the host agrees to. Both travel in clear; the cipher
starts after their reply.

The fixture's "encryption" object: cipher (1 DES, 2 triple DES, 3 AES), key_len, public_key_len
(0 for the key the client makes from the seed), carry_chain (each direction chains on from its
last message), forge_public_key ("zero", "one" or "minus_one": the host key of reply 68 is that
value); "crypto_settings" overrides the constants.
"""

import struct

import gwcrypt
from host_layer import app_reply, handler


def _crypto_constants(session):
    return gwcrypt.Constants(session.fixture.get("crypto_settings"))


@handler(67)
def encryption_parameters(session, request):
    wanted = session.fixture.get("encryption")
    if not wanted or len(request) < 24:
        return app_reply(67, bytes(20))
    cipher, key_len = int(wanted["cipher"]), int(wanted["key_len"])
    public_len = int(wanted.get("public_key_len", 64))
    body = struct.pack(">HHH", cipher, key_len, public_len) + bytes(14)
    if public_len == 0:
        seed = struct.unpack_from(">H", request, 18)[0]
        key = _crypto_constants(session).local_key(seed, key_len)
        session.next_cipher = gwcrypt.BodyCipher(cipher, key, wanted.get("carry_chain", False))
    else:
        session.agreement = gwcrypt.KeyAgreement(_crypto_constants(session), public_len)
    return app_reply(67, body)


@handler(68)
def public_key_exchange(session, request):
    wanted = session.fixture.get("encryption") or {}
    agreement = session.agreement
    if agreement is None or len(request) < 22 + agreement.public_len:
        return app_reply(68, bytes(64), status=1)
    length = agreement.public_len
    host_public = {"zero": 0, "one": 1, "minus_one": agreement.modulus - 1}.get(
        wanted.get("forge_public_key"), agreement.public)
    secret = agreement.secret(request[22:22 + length])
    key = gwcrypt.derive_key(secret, _crypto_constants(session).shared_bit_offset,
                             int(wanted["key_len"]))
    session.next_cipher = gwcrypt.BodyCipher(int(wanted["cipher"]), key,
                                             wanted.get("carry_chain", False))
    return app_reply(68, host_public.to_bytes(length, "big") + bytes(64 - length))
