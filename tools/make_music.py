#!/usr/bin/env python3
"""Composes the game's background music into data/Audio/music.xm.

A calm loop of about two and a half minutes, written as a tracker module (the Extended Module
format that SDL_mixer plays): four instruments synthesised here (a soft pad, a bell-like pluck,
a round bass and a kalimba for the tune) and patterns of notes. The file stays small because the
instruments are short sounds and the patterns are notes, not audio. The song opens with the pad
fading in and closes with it fading out, so the loop point falls into near-silence and is not heard.

Standard library only, fixed seed: rerunning gives the same file.

    python3 tools/make_music.py
"""
import math
import os
import random
import struct

RATE = 22050  # the instruments' sample rate
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "Audio", "music.xm")
RNG = random.Random(1414)

ROWS = 64          # a pattern: four bars of sixteen rows
SPEED, BPM = 6, 96  # six ticks a row, 96 * 2 / 5 ticks a second: a row is 0.156 s
CHANNELS = 8       # 0 bass, 1-3 pad, 4-5 pluck, 6 tune, 7 echo of the tune
KEY_OFF = 97


# ---- instruments ------------------------------------------------------------------------------

def envelope(n, attack, decay):
    return [min(1.0, (i / RATE) / attack) * math.exp(-(i / RATE) / decay) for i in range(n)]


def partials(freq, seconds, parts, attack=0.005, decay=1.0, detune=0.0):
    n = int(seconds * RATE)
    env = envelope(n, attack, decay)
    out = []
    for i in range(n):
        t = i / RATE
        v = 0.0
        for mult, amp in parts:
            v += amp * math.sin(2 * math.pi * freq * mult * t)
            if detune:
                v += amp * 0.6 * math.sin(2 * math.pi * (freq * mult + detune) * t + 1.3)
        out.append(v * env[i])
    return out


def pad_loop():
    """One second that repeats without a seam: every partial is a whole number of hertz."""
    n = RATE
    out = []
    for i in range(n):
        t = i / RATE
        v = (math.sin(2 * math.pi * 262 * t) + 0.8 * math.sin(2 * math.pi * 263 * t + 0.7) +
             0.35 * math.sin(2 * math.pi * 524 * t + 0.2) + 0.3 * math.sin(2 * math.pi * 525 * t + 1.9) +
             0.12 * math.sin(2 * math.pi * 786 * t + 2.4) + 0.06 * math.sin(2 * math.pi * 1049 * t))
        out.append(v)
    return out


def pluck():
    return partials(261.63, 1.6, ((1, 1.0), (2, 0.3), (3, 0.12), (4.2, 0.05)), attack=0.002, decay=0.45)


def bass():
    return partials(130.81, 1.4, ((1, 1.0), (2, 0.25), (3, 0.06)), attack=0.008, decay=0.6)


def kalimba():
    return partials(261.63, 1.2, ((1, 1.0), (5.4, 0.08), (2.0, 0.15)), attack=0.002, decay=0.35, detune=0.7)


def to16(x, peak=0.9):
    top = max(abs(v) for v in x) or 1.0
    return [int(round(v * peak / top * 32767)) for v in x]


# ---- the song ---------------------------------------------------------------------------------

def midi(name):
    names = {"C": 0, "C#": 1, "D": 2, "D#": 3, "E": 4, "F": 5, "F#": 6, "G": 7, "G#": 8, "A": 9, "A#": 10, "B": 11}
    return names[name[:-1]] + 12 * (int(name[-1]) + 1)


CHORDS = {  # root for the bass, and the pad's three notes
    "Am": ("A2", ("A3", "C4", "E4")), "F": ("F2", ("F3", "A3", "C4")), "C": ("C3", ("G3", "C4", "E4")),
    "G": ("G2", ("G3", "B3", "D4")), "Em": ("E2", ("G3", "B3", "E4")), "Dm": ("D3", ("F3", "A3", "D4")),
    "E": ("E2", ("G#3", "B3", "E4")),
}
SCALE = [midi(n) for n in ("A4", "C5", "D5", "E5", "G5", "A5", "C6")]  # the tune's pentatonic notes


class Pattern:
    def __init__(self):
        self.cells = [[None] * CHANNELS for _ in range(ROWS)]

    def put(self, row, ch, note, inst, vol=64):
        self.cells[row][ch] = (note, inst, vol)


def xm_note(m):
    return m - 11  # MIDI 60 (C4) is the module's C-4, note 49


def compose(chords, arp=False, tune=None, bell=False, pad_in=False, pad_out=False, bass_line=True):
    p = Pattern()
    for bar, name in enumerate(chords):
        root, pad = CHORDS[name]
        r0 = bar * 16
        if bass_line:
            p.put(r0, 0, xm_note(midi(root)), 3, 50)
            if bar % 2 == 1:
                p.put(r0 + 10, 0, xm_note(midi(root) + 7), 3, 34)
        vol = 40
        if pad_in:
            vol = 14 + 8 * bar
        if pad_out:
            vol = 40 - 9 * bar
        for k, n in enumerate(pad):
            p.put(r0, 1 + k, xm_note(midi(n)), 1, vol)
            last = pad_out and bar == len(chords) - 1
            p.put(r0 + (8 if last else 15), 1 + k, KEY_OFF, 0, 0)  # released just before the next chord
        if arp:
            tones = [midi(n) + 12 for n in pad]
            order = (0, 1, 2, 1) if bar % 2 == 0 else (0, 2, 1, 2)
            for step in range(4):
                p.put(r0 + 4 * step + 2, 4, xm_note(tones[order[step]]), 2, 30)
        if bell:
            p.put(r0 + 8, 5, xm_note(midi(pad[2]) + 24), 2, 22)
    if tune:
        for row, m, vol in tune:
            p.put(row, 6, xm_note(m), 4, vol)
            if row + 3 < ROWS:
                p.put(row + 3, 7, xm_note(m + 12), 4, vol // 3)  # a soft echo an octave up
    return p


def melody(seed, density=0.35):
    """A tune that walks the pentatonic scale in small steps, resting at the end of each bar."""
    rng = random.Random(seed)
    i = rng.randrange(2, 5)
    out = []
    for bar in range(4):
        for beat in range(4):
            if beat == 3 and bar % 2 == 1:
                continue
            if rng.random() > density + (0.3 if beat == 0 else 0):
                continue
            i = max(0, min(len(SCALE) - 1, i + rng.choice((-2, -1, -1, 1, 1, 2))))
            row = bar * 16 + beat * 4 + (2 if rng.random() < 0.25 else 0)
            out.append((row, SCALE[i], 44 if beat == 0 else 36))
    return out


A = ["Am", "F", "C", "G"]
B = ["F", "G", "Em", "Am"]
C = ["Dm", "G", "C", "Am"]
D = ["F", "C", "G", "E"]

PATTERNS = [
    compose(A, pad_in=True, bass_line=False),          # 0: the pad fades in
    compose(A, arp=True),                              # 1
    compose(A, arp=True, tune=melody(1)),              # 2
    compose(B, arp=True, tune=melody(2)),              # 3
    compose(C, bell=True, tune=melody(3, 0.25)),       # 4
    compose(D, arp=True, tune=melody(4)),              # 5
    compose(A, bell=True, tune=melody(5, 0.2)),        # 6
    compose(B, arp=True, bell=True, tune=melody(6)),   # 7
    compose(C, arp=True),                              # 8
    compose(D, pad_out=True, bass_line=False),         # 9: and out again before the loop
]
ORDER = [0, 1, 2, 3, 4, 5, 1, 6, 7, 8, 3, 2, 4, 5, 8, 9]


# ---- the file ---------------------------------------------------------------------------------

def pattern_bytes(p):
    data = bytearray()
    for row in p.cells:
        for cell in row:
            if cell is None:
                data.append(0x80)  # packed: nothing in this cell
                continue
            note, inst, vol = cell
            if note == KEY_OFF:
                data += bytes((0x80 | 0x01, KEY_OFF))
            else:
                data += bytes((0x80 | 0x01 | 0x02 | 0x04, note, inst, 0x10 + vol))
    return struct.pack("<IBHH", 9, 0, ROWS, len(data)) + bytes(data)


def instrument(name, samples, loop=False, envelope_points=None, fadeout=0, base_hz=261.63):
    # The sample plays at its own pitch on C-4: C-4 is 8363 Hz in the module's frequency table.
    semis = 12 * math.log2(RATE / 8363.0) + 12 * math.log2(261.63 / base_hz)
    relative = int(round(semis))
    finetune = int(round((semis - relative) * 128))
    pcm = to16(samples)
    head = struct.pack("<I", 263) + name.encode()[:22].ljust(22, b"\0") + bytes((0,)) + struct.pack("<H", 1)
    head += struct.pack("<I", 40) + bytes(96)  # every note uses sample 0
    pts = envelope_points or []
    env = b"".join(struct.pack("<HH", x, y) for x, y in pts).ljust(48, b"\0")
    head += env + bytes(48)
    sustain = 1 if pts else 0
    head += bytes((len(pts), 0, sustain, 0, 0, 0, 0, 0, (1 | 2) if pts else 0, 0, 0, 0, 0, 0))
    head += struct.pack("<H", fadeout) + bytes(22)
    assert len(head) == 263
    n = len(pcm) * 2
    kind = 0x10 | (1 if loop else 0)
    sample = struct.pack("<III", n, 0, n if loop else 0) + bytes((64, finetune & 0xFF, kind, 128, relative & 0xFF, 0))
    sample += name.encode()[:22].ljust(22, b"\0")
    delta, last = bytearray(), 0
    for v in pcm:
        d = (v - last) & 0xFFFF
        delta += struct.pack("<H", d)
        last = v
    return head + sample + bytes(delta)


def module():
    head = b"Extended Module: " + b"Fourteen".ljust(20, b"\0") + b"\x1a" + b"tools/make_music.py".ljust(20, b"\0")
    head += struct.pack("<H", 0x0104)
    order = bytes(ORDER).ljust(256, b"\0")
    head += struct.pack("<IHHHHHHHH", 276, len(ORDER), 0, CHANNELS, len(PATTERNS), 4, 1, SPEED, BPM) + order
    body = b"".join(pattern_bytes(p) for p in PATTERNS)
    pad_env = [(0, 0), (16, 64), (400, 64)]
    body += instrument("Pad", pad_loop(), loop=True, envelope_points=pad_env, fadeout=900, base_hz=262)
    body += instrument("Pluck", pluck())
    body += instrument("Bass", bass(), base_hz=130.81)
    body += instrument("Kalimba", kalimba())
    return head + body


if __name__ == "__main__":
    data = module()
    with open(OUT, "wb") as f:
        f.write(data)
    seconds = len(ORDER) * ROWS * SPEED * 2.5 / BPM
    print("music.xm: %d bytes, %.0f s" % (len(data), seconds))
