#!/usr/bin/env python3
"""Writes sounds/reminder.wav, the chime a reminder plays when it shows.

Two soft bell-like notes a sixth apart (A5, then F#6 a little later), each a few sine partials
that die away, the higher ones faster, as a struck bar does. 16-bit mono at 22050 Hz, about one
second: small enough to ship in the repository. The output is the same on every run, so the
checked-in file can be made again and compared.

    python3 resources/make_reminder_sound.py
"""

import math
import os
import struct
import wave

RATE = 22050
LENGTH = 1.1  # seconds
PEAK = 0.6  # of full scale: a reminder should be heard, not startle

# (start in seconds, fundamental in Hz, loudness)
NOTES = [(0.0, 880.0, 1.0), (0.16, 1479.98, 0.8)]
# (multiple of the fundamental, relative loudness, decay time in seconds)
PARTIALS = [(1.0, 1.0, 0.42), (2.0, 0.32, 0.22), (3.0, 0.12, 0.12), (4.2, 0.05, 0.06)]
ATTACK = 0.004  # seconds: fast, but not a click
FADE_OUT = 0.08  # seconds at the end, so the last sample is silence


def sample(t):
    value = 0.0
    for start, frequency, loudness in NOTES:
        local = t - start
        if local < 0:
            continue
        attack = min(1.0, local / ATTACK)
        for multiple, level, decay in PARTIALS:
            value += (loudness * level * attack * math.exp(-local / decay) *
                      math.sin(2 * math.pi * frequency * multiple * local))
    remaining = LENGTH - t
    if remaining < FADE_OUT:
        value *= max(0.0, remaining / FADE_OUT)
    return value


def main():
    count = int(RATE * LENGTH)
    raw = [sample(i / RATE) for i in range(count)]
    scale = PEAK / max(abs(v) for v in raw)
    frames = b"".join(struct.pack("<h", int(round(v * scale * 32767))) for v in raw)
    target = os.path.join(os.path.dirname(os.path.abspath(__file__)), "sounds", "reminder.wav")
    os.makedirs(os.path.dirname(target), exist_ok=True)
    with wave.open(target, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(frames)
    print(f"{target}: {os.path.getsize(target)} bytes")


if __name__ == "__main__":
    main()
