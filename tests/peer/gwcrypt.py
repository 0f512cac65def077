"""Host side of the gateway encryption for the simulator: key agreement, local key and the
ciphers of message bodies, built on pycryptodome's ECB primitives so that it shares no code
with the client library.

The constants default to the values documented in docs/encryption.md; a fixture overrides
them under "crypto_settings" to test a site's own values.
"""

import secrets

from Cryptodome.Cipher import AES, DES

DEFAULTS = {
    "prime": "BCDC87AF63DA7486EFEB650EB21BE1940D8A655563E9478000CCD8A0192B3D20"
             "08B2E76C4CA29CDB72170ECD59DFC15DCD6B42B0DAE9209F228FE55DBD4C466F",
    "generator": 2,
    "shared_bit_offset": 133,
    "local_key_multiplier": 16807,
    "local_key_modulus": 32749,
    "local_key_threshold": 32000,
}

# Reply 67 cipher codes.
CIPHER_NONE, CIPHER_DES, CIPHER_TDES, CIPHER_AES = 0, 1, 2, 3


class Constants:
    def __init__(self, overrides=None):
        values = dict(DEFAULTS)
        values.update(overrides or {})
        self.prime = bytes.fromhex(values["prime"])
        assert len(self.prime) == 64
        self.generator = int(values["generator"])
        self.shared_bit_offset = int(values["shared_bit_offset"])
        self.multiplier = int(values["local_key_multiplier"])
        self.modulus = int(values["local_key_modulus"])
        self.threshold = int(values["local_key_threshold"])

    def group_modulus(self, public_len):
        """The whole prime for 64-byte public keys, its top 256 bits for 32-byte ones."""
        return int.from_bytes(self.prime[:public_len], "big")

    def local_key(self, seed, key_len):
        """The key the client makes from the seed of message 67, one byte per generator step."""
        key = bytearray()
        for _ in range(key_len):
            if seed == 0:
                seed = 1
            seed = seed * self.multiplier % self.modulus
            if seed > self.threshold:
                seed -= 1
            key.append(255 * (seed * 10000 // self.modulus) // 10000)
        return bytes(key)


def derive_key(secret, bit_offset, key_len):
    """key_len bytes of the shared secret read as a circular bit string from bit_offset."""
    bits = 8 * len(secret)
    value = int.from_bytes(secret, "big")
    start = bit_offset % bits
    key = bytearray()
    for i in range(key_len):
        first = (start + 8 * i) % bits
        byte = 0
        for j in range(8):
            bit = (first + j) % bits
            byte = byte << 1 | (value >> (bits - 1 - bit)) & 1
        key.append(byte)
    if key[0] == 0 and key[1] == 0:
        key[0] = key[1] = 0x55
    return bytes(key)


class KeyAgreement:
    """The host's half of the Diffie-Hellman exchange of message 68."""

    def __init__(self, constants, public_len):
        self.modulus = constants.group_modulus(public_len)
        self.public_len = public_len
        self.private = secrets.randbelow(self.modulus - 3) + 2
        self.public = pow(constants.generator, self.private, self.modulus)

    def secret(self, client_public):
        shared = pow(int.from_bytes(client_public, "big"), self.private, self.modulus)
        return shared.to_bytes(self.public_len, "big")


def _xor(a, b):
    return bytes(x ^ y for x, y in zip(a, b))


class _Cbc:
    """One CBC pass with the gateway's tail rule: no padding; the bytes after the last full
    block are XORed with the encryption of the last full ciphertext block (or of the IV)."""

    def __init__(self, ecb, size):
        self.ecb = ecb
        self.size = size

    def encrypt(self, data, iv):
        out, chain = bytearray(), iv
        full = len(data) - len(data) % self.size
        for i in range(0, full, self.size):
            chain = self.ecb.encrypt(_xor(data[i:i + self.size], chain))
            out += chain
        out += _xor(data[full:], self.ecb.encrypt(chain))
        return bytes(out)

    def decrypt(self, data, iv):
        out, chain = bytearray(), iv
        full = len(data) - len(data) % self.size
        for i in range(0, full, self.size):
            block = data[i:i + self.size]
            out += _xor(self.ecb.decrypt(block), chain)
            chain = block
        out += _xor(data[full:], self.ecb.encrypt(chain))
        return bytes(out)


class BodyCipher:
    """The cipher of message bodies in both directions. With carry_chain each direction keeps
    the last full ciphertext block as the start of its next message; otherwise every message
    starts from the all-zero block."""

    def __init__(self, cipher, key, carry_chain=False):
        if cipher == CIPHER_AES:
            self.passes = [_Cbc(AES.new(key, AES.MODE_ECB), 16)]
            self.size = 16
        else:
            keys = [key[0:8], key[8:16], key[16:24]] if len(key) == 24 else \
                [key[0:8], key[8:16], key[0:8]] if len(key) == 16 else [key[0:8]] * 3
            if cipher == CIPHER_DES:
                keys = keys[:1]
            self.passes = [_Cbc(DES.new(k, DES.MODE_ECB), 8) for k in keys]
            self.size = 8
        self.carry = carry_chain
        self.chain = {"in": bytes(self.size), "out": bytes(self.size)}

    def _next_chain(self, direction, wire):
        full = len(wire) - len(wire) % self.size
        if self.carry and full:
            self.chain[direction] = wire[full - self.size:full]

    def encrypt(self, body):
        iv = self.chain["out"]
        data = body
        for number, step in enumerate(self.passes):
            # Triple DES: encrypt, decrypt, encrypt, each a whole pass from the same block.
            data = step.decrypt(data, iv) if number == 1 else step.encrypt(data, iv)
        self._next_chain("out", data)
        return data

    def decrypt(self, wire):
        iv = self.chain["in"]
        data = wire
        for number, step in reversed(list(enumerate(self.passes))):
            data = step.encrypt(data, iv) if number == 1 else step.decrypt(data, iv)
        self._next_chain("in", wire)
        return data
