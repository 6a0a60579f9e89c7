#!/usr/bin/env python3
"""Synthesises every built-in sound of Fourteen into data/Audio/*.wav.

Standard library only, fixed random seed: rerunning gives the same files.
All sounds are 16-bit PCM mono at 44100 Hz, faded at both ends so they never
click, and normalised to a peak of about -6 dBFS.

Run from anywhere:  python3 tools/make_sounds.py
"""

import math
import os
import random
import struct
import wave

RATE = 44100
PEAK = 10 ** (-6 / 20)  # -6 dBFS
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "Audio")
RNG = random.Random(14)


def silence(sec):
    return [0.0] * int(sec * RATE)


def add(dst, src, at=0.0):
    """Mixes src into dst starting at `at` seconds, growing dst if needed."""
    start = int(at * RATE)
    if len(dst) < start + len(src):
        dst.extend([0.0] * (start + len(src) - len(dst)))
    for i, v in enumerate(src):
        dst[start + i] += v
    return dst


def note(f):
    """Frequency of a note name like 'C5' or 'F#4'."""
    names = {"C": 0, "C#": 1, "D": 2, "D#": 3, "E": 4, "F": 5, "F#": 6, "G": 7,
             "G#": 8, "A": 9, "A#": 10, "B": 11}
    semis = names[f[:-1]] + 12 * (int(f[-1]) + 1)
    return 440.0 * 2 ** ((semis - 69) / 12)


def tone(freq, dur, decay=0.1, attack=0.004, partials=((1, 1.0),), glide=None,
         vibrato=(0, 0)):
    """A sum of sine partials under an attack and an exponential decay.

    `glide` is an end frequency for a pitch sweep; `vibrato` is (rate, depth)
    as a fraction of the frequency."""
    out, phase = [], [0.0] * len(partials)
    n = int(dur * RATE)
    for i in range(n):
        t = i / RATE
        f = freq if glide is None else freq * (glide / freq) ** (i / n)
        if vibrato[0]:
            f *= 1 + vibrato[1] * math.sin(2 * math.pi * vibrato[0] * t)
        env = min(1.0, t / attack) * math.exp(-t / decay)
        v = 0.0
        for k, (mult, amp) in enumerate(partials):
            phase[k] += 2 * math.pi * f * mult / RATE
            v += amp * math.sin(phase[k])
        out.append(v * env)
    return out


BELL = ((1, 1.0), (2.0, 0.35), (3.01, 0.12), (4.2, 0.06))
SOFT = ((1, 1.0), (2, 0.18), (3, 0.06))
REED = ((1, 1.0), (3, 0.3), (5, 0.14), (7, 0.06))


def noise(dur, decay=0.05, attack=0.002):
    return [(RNG.random() * 2 - 1) * min(1.0, (i / RATE) / attack)
            * math.exp(-(i / RATE) / decay) for i in range(int(dur * RATE))]


def lowpass(x, cutoff):
    a = 1 - math.exp(-2 * math.pi * cutoff / RATE)
    y, s = [], 0.0
    for v in x:
        s += a * (v - s)
        y.append(s)
    return y


def bandsweep(x, f0, f1, q=4.0):
    """State-variable band-pass whose centre slides from f0 to f1."""
    low = band = 0.0
    y, n = [], len(x)
    for i, v in enumerate(x):
        fc = f0 * (f1 / f0) ** (i / n)
        f = 2 * math.sin(math.pi * fc / RATE)
        high = v - low - band / q
        band += f * high
        low += f * band
        y.append(band)
    return y


def finish(x, fade_in=0.003):
    """Fades both ends (longer sounds get a longer tail) and normalises."""
    n = len(x)
    fi = max(1, int(fade_in * RATE))
    fo = max(int(0.012 * RATE), n // 6)
    for i in range(min(fi, n)):
        x[i] *= i / fi
    for i in range(min(fo, n)):
        x[n - 1 - i] *= math.sin(0.5 * math.pi * i / fo) ** 2
    peak = max(abs(v) for v in x) or 1.0
    return [v * PEAK / peak for v in x]


def save(name, x):
    os.makedirs(OUT, exist_ok=True)
    data = finish(x)
    with wave.open(os.path.join(OUT, name + ".wav"), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(round(v * 32767))) for v in data))


# --------------------------------------------------------------------------
# The sounds
# --------------------------------------------------------------------------


def tap():  # soft pluck
    x = tone(note("A5"), 0.06, decay=0.014, attack=0.001, partials=SOFT)
    return add(x, [v * 0.15 for v in lowpass(noise(0.01, 0.003), 3000)])


def merge():  # three rising bubbles into a chime
    x = silence(0.25)
    for k, (a, b) in enumerate((("C5", "E5"), ("E5", "G5"), ("G5", "C6"))):
        add(x, tone(note(a), 0.07, decay=0.03, attack=0.003, glide=note(b),
                    partials=SOFT), at=0.045 * k)
    add(x, [v * 0.6 for v in tone(note("C6"), 0.13, decay=0.05, partials=BELL)],
        at=0.12)
    return x


def combo():  # two bright bell notes
    x = tone(note("E6"), 0.25, decay=0.08, partials=BELL)
    add(x, tone(note("B6"), 0.3, decay=0.1, partials=BELL), at=0.09)
    return x


def drop():  # tiny soft thud
    x = tone(150, 0.08, decay=0.025, attack=0.002, glide=60)
    return add(x, [v * 0.25 for v in lowpass(noise(0.05, 0.012), 600)])


def spawn():  # light pop
    return tone(420, 0.07, decay=0.022, attack=0.002, glide=980, partials=SOFT)


def button():  # UI click
    x = tone(1250, 0.035, decay=0.009, attack=0.0008, partials=SOFT)
    return add(x, [v * 0.3 for v in lowpass(noise(0.006, 0.0015), 6000)])


def coin():  # coin sparkle
    x = tone(note("B5"), 0.09, decay=0.05, partials=BELL)
    add(x, tone(note("E6"), 0.3, decay=0.11, partials=BELL), at=0.07)
    for k, f in enumerate(("B6", "E7", "G#7")):
        add(x, [v * 0.18 for v in tone(note(f), 0.08, decay=0.03, partials=SOFT)],
            at=0.12 + 0.04 * k)
    return x


def win():  # short fanfare
    x = silence(1.2)
    for k, f in enumerate(("C5", "E5", "G5")):
        add(x, tone(note(f), 0.2, decay=0.12, attack=0.006, partials=REED), at=0.12 * k)
    for f, amp in (("C5", 0.7), ("E5", 0.6), ("G5", 0.6), ("C6", 1.0)):
        add(x, [v * amp for v in tone(note(f), 0.84, decay=0.35, attack=0.01,
                                      partials=REED, vibrato=(5.5, 0.004))], at=0.36)
    add(x, [v * 0.4 for v in tone(note("C7"), 0.5, decay=0.15, partials=BELL)], at=0.38)
    return lowpass(x, 5500)


def lose():  # gentle descending
    x = silence(0.9)
    for k, (f, d) in enumerate((("G4", 0.25), ("E4", 0.25), ("C4", 0.4))):
        add(x, tone(note(f), d + 0.1, decay=0.2 if k < 2 else 0.3, attack=0.01,
                    partials=SOFT, glide=note(f) * (0.97 if k == 2 else 1.0)),
            at=0.2 * k)
    return lowpass(x, 3000)


def levelup():  # quick rising arpeggio
    x = silence(0.6)
    for k, f in enumerate(("C5", "E5", "G5", "C6", "E6")):
        add(x, tone(note(f), 0.6 - 0.08 * k, decay=0.07 if k < 4 else 0.16,
                    partials=BELL), at=0.08 * k)
    return x


def error():  # muted buzz
    a = tone(150, 0.15, decay=0.08, attack=0.005, partials=REED)
    b = tone(156, 0.15, decay=0.08, attack=0.005, partials=REED)
    return lowpass([p + q for p, q in zip(a, b)], 900)


def item():  # magic whoosh with a glittering glide
    x = bandsweep([v for v in noise(0.3, 0.12, attack=0.08)], 600, 5000, q=3)
    add(x, [v * 0.35 for v in tone(note("C6"), 0.3, decay=0.12, attack=0.05,
                                   glide=note("C7"), partials=SOFT)])
    return x


def tutorial_music():  # a calm looping tune for the first lessons
    out = silence(8.0)
    chords = [("C4", "E4", "G4"), ("A3", "C4", "E4"), ("F3", "A3", "C4"), ("G3", "B3", "D4")]
    for bar, chord in enumerate(chords):
        for beat in range(4):
            at = bar * 2.0 + beat * 0.5
            add(out, tone(note(chord[beat % 3]), 0.9, decay=0.35, partials=SOFT), at)
        add(out, tone(note(chord[0]) / 2, 1.9, decay=0.8, attack=0.05, partials=SOFT), bar * 2.0)
    return out[:int(8.0 * RATE)]


SOUNDS = [tap, merge, combo, drop, spawn, button, coin, win, lose, levelup, error,
          item, tutorial_music]

if __name__ == "__main__":
    for fn in SOUNDS:
        save(fn.__name__, fn())
        print(fn.__name__)
