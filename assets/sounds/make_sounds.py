"""Makes the Sound Scheme's default sounds: eight short mono WAV files of our own, synthesised
from a few tones and a fixed noise sequence, so every build makes the same bytes.

    make_sounds.py FOLDER     writes FOLDER/<name>.wav for each sound below
"""

import math
import os
import struct
import sys
import wave

RATE = 22050


def _noise():
    """A fixed pseudo-random sequence in -1..1 (a linear congruential generator)."""
    state = 12345
    while True:
        state = (state * 1103515245 + 12345) & 0x7FFFFFFF
        yield state / 0x3FFFFFFF - 1.0


def _envelope(t, length, attack=0.01, decay=None):
    """Rises over `attack` seconds, then falls exponentially (`decay` seconds to 1/e) or stays,
    and fades out over the last 20 ms so the sound ends without a click."""
    level = min(1.0, t / attack) if attack > 0 else 1.0
    if decay:
        level *= math.exp(-t / decay)
    return level * min(1.0, (length - t) / 0.02)


def horn(t, length, _):
    tone = sum(math.sin(2 * math.pi * f * t) / k for k, f in ((1, 440), (2, 880), (3, 1320)))
    tone += sum(math.sin(2 * math.pi * f * t) / k for k, f in ((1, 554), (2, 1108)))
    return 0.35 * tone * _envelope(t, length, attack=0.04)


def bong(t, length, _):
    tone = math.sin(2 * math.pi * 220 * t) + 0.4 * math.sin(2 * math.pi * 440 * t)
    return 0.7 * tone * _envelope(t, length, decay=0.18)


def bell(t, length, _):
    tone = sum(a * math.sin(2 * math.pi * 880 * r * t)
               for a, r in ((1.0, 1.0), (0.5, 2.76), (0.25, 5.4)))
    return 0.5 * tone * _envelope(t, length, attack=0.002, decay=0.15)


def slip(t, length, _):
    # A falling sweep: the phase of a frequency going from 1200 Hz to 300 Hz.
    f0, f1 = 1200.0, 300.0
    phase = 2 * math.pi * (f0 * t + (f1 - f0) * t * t / (2 * length))
    return 0.6 * math.sin(phase) * _envelope(t, length)


def spring(t, length, _):
    phase = 2 * math.pi * 600 * t + (200 / 12) * math.sin(2 * math.pi * 12 * t)
    return 0.6 * math.sin(phase) * _envelope(t, length, decay=0.2)


def breakdown(t, length, noise):
    step = int(t / 0.08)
    tone = math.sin(2 * math.pi * (500 - 70 * step) * t)
    return (0.5 * tone + 0.2 * next(noise)) * _envelope(t, length)


def razz(t, length, _):
    f = 110 * (1 + 0.03 * math.sin(2 * math.pi * 7 * t))
    square = 1.0 if math.sin(2 * math.pi * f * t) >= 0 else -1.0
    return 0.3 * square * _envelope(t, length, attack=0.02)


def bang(t, length, noise):
    return 0.9 * next(noise) * _envelope(t, length, attack=0.001, decay=0.05)


# (file name, seconds, voice), the names the Sound Scheme page proposes.
SOUNDS = (
    ("1-01-Horn", 0.45, horn),
    ("2-01-Bong", 0.6, bong),
    ("3-01-Bell", 0.6, bell),
    ("0-04-Slip", 0.3, slip),
    ("1-06-Spring", 0.5, spring),
    ("3-02-Breakdown", 0.5, breakdown),
    ("0-03-Razz", 0.4, razz),
    ("0-02-Bang", 0.3, bang),
)


def write(folder, name, seconds, voice):
    noise = _noise()
    count = int(RATE * seconds)
    frames = bytearray()
    for i in range(count):
        value = max(-1.0, min(1.0, voice(i / RATE, seconds, noise)))
        frames += struct.pack("<h", int(value * 32000))
    path = os.path.join(folder, name + ".wav")
    with wave.open(path + ".part", "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(bytes(frames))
    os.replace(path + ".part", path)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_sounds.py FOLDER")
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for name, seconds, voice in SOUNDS:
        write(folder, name, seconds, voice)


if __name__ == "__main__":
    main()
