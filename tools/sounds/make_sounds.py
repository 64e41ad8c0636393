#!/usr/bin/env python3
"""Makes every sound of the game, from nothing, into assets/sounds/.

    python3 tools/sounds/make_sounds.py          # remake every .ogg
    python3 tools/sounds/make_sounds.py --check  # decode them back, report lengths, levels, loop seam
    python3 -m unittest discover tools/sounds    # tests of the synth and level helpers

Needs oggenc, sox and espeak-ng (`scripts/setup.sh test` installs them). Seeds, the
voice and the encoder's stream serial are fixed, so reruns give the same files.
"""

import argparse
import bisect
import math
import random
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import wave
from collections import deque
from pathlib import Path

RATE = 44100
OUT_DIR = Path(__file__).resolve().parents[2] / "assets" / "sounds"

EFFECT_RMS_DB = -18.0
MUSIC_RMS_DB = -22.0
# Below the -3 dBFS limit: decoding can overshoot the encoded peak a little.
PEAK_DB = -4.0
OGG_QUALITY = "3"

TAU = 2.0 * math.pi


def db_to_amp(db):
    return 10.0 ** (db / 20.0)


def amp_to_db(amp):
    return 20.0 * math.log10(max(amp, 1e-12))


def rms(x):
    return math.sqrt(sum(v * v for v in x) / len(x)) if x else 0.0


def peak(x):
    return max((abs(v) for v in x), default=0.0)


def to_samples(t):
    return int(round(t * RATE))


def file_name(sound):
    return sound.replace(" ", "_") + ".ogg"


def note_freq(name):
    """'A4' -> 440.0; sharps as 'F#4', flats as 'Bb3'."""
    m = re.fullmatch(r"([A-G])([#b]?)(-?\d)", name)
    if not m:
        raise ValueError(f"bad note {name!r}")
    semis = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}[m.group(1)]
    semis += {"#": 1, "b": -1, "": 0}[m.group(2)]
    midi = 12 * (int(m.group(3)) + 1) + semis
    return 440.0 * 2.0 ** ((midi - 69) / 12.0)


# ---------------------------------------------------------------- synthesis

def tone(freq, length, decay, amp=1.0, attack=0.002, release=0.005,
         glide_to=None, glide_time=0.03):
    """A sine with linear attack, exponential decay and an optional pitch
    glide; it always starts and ends at zero so it never clicks."""
    n = to_samples(length)
    out = [0.0] * n
    k = math.exp(-1.0 / (decay * RATE))
    g = math.exp(-1.0 / (glide_time * RATE))
    atk = max(1, to_samples(attack))
    rel = max(1, min(n, to_samples(release)))
    env = amp
    phase = 0.0
    f = freq
    for i in range(n):
        if glide_to is not None:
            f = glide_to + (f - glide_to) * g
        phase += TAU * f / RATE
        a = env
        if i < atk:
            a *= i / atk
        if i >= n - rel:
            a *= (n - 1 - i) / rel
        out[i] = a * math.sin(phase)
        env *= k
    return out


def partials(freq, length, table, amp=1.0, attack=0.002, release=0.005):
    """Sum of tone() over (ratio, gain, decay) rows: bells, bars, wood."""
    out = [0.0] * to_samples(length)
    for ratio, gain, decay in table:
        if freq * ratio < RATE / 2:
            mix(out, tone(freq * ratio, length, decay, amp * gain, attack, release))
    return out


def pluck(freq, length, rng, damping=0.996, amp=1.0, release=0.02):
    """Plucked string: a noise burst circulating in a damped delay line."""
    # Averaging with the next sample shortens the loop by half a sample.
    period = max(2, round(RATE / freq + 0.5))
    burst = [rng.uniform(-1.0, 1.0) for _ in range(period)]
    mean = sum(burst) / period
    # Pre-softened and DC-free excitation keeps the pluck mellow and centred.
    buf = [0.0] * period
    prev = 0.0
    for i, v in enumerate(burst):
        prev = 0.5 * (prev + v - mean)
        buf[i] = prev
    n = to_samples(length)
    out = [0.0] * n
    rel = max(1, min(n, to_samples(release)))
    for i in range(n):
        j = i % period
        v = buf[j]
        buf[j] = damping * 0.5 * (v + buf[(j + 1) % period])
        a = amp if i < n - rel else amp * (n - 1 - i) / rel
        out[i] = a * v
    # The first sample of the excitation is not zero; ramp it in over 1 ms.
    for i in range(min(n, to_samples(0.001))):
        out[i] *= i / to_samples(0.001)
    return out


def one_pole(x, cutoff, highpass=False):
    a = math.exp(-TAU * cutoff / RATE)
    out = [0.0] * len(x)
    low = 0.0
    for i, v in enumerate(x):
        low = (1.0 - a) * v + a * low
        out[i] = v - low if highpass else low
    return out


def noise(length, rng, decay, amp=1.0, attack=0.001, low_cut=None, high_cut=None):
    """Decaying white noise, band-limited by one-pole filters."""
    n = to_samples(length)
    x = [rng.uniform(-1.0, 1.0) for _ in range(n)]
    if low_cut:
        x = one_pole(x, low_cut, highpass=True)
    if high_cut:
        x = one_pole(x, high_cut)
    k = math.exp(-1.0 / (decay * RATE))
    atk = max(1, to_samples(attack))
    rel = max(1, min(n, to_samples(0.002)))
    env = [0.0] * n
    e = amp
    for i in range(n):
        env[i] = e * min(1.0, i / atk, (n - 1 - i) / rel)
        e *= k
    return [v * w for v, w in zip(x, env)]


def mix(dst, src, at=0, gain=1.0, wrap=False):
    """Adds src into dst from index at. With wrap, what runs past the end
    comes round to the start, as if the buffer were already looping."""
    n = len(dst)
    if wrap:
        for i, v in enumerate(src):
            dst[(at + i) % n] += gain * v
    else:
        end = min(n, at + len(src))
        for i in range(max(0, at), end):
            dst[i] += gain * src[i - at]
    return dst


def sparkles(length, rng, count, low=2500.0, high=7000.0, amp=0.25, early=2.0):
    """Random tiny high blips; early > 1 crowds them near the start."""
    out = [0.0] * to_samples(length)
    for _ in range(count):
        start = rng.random() ** early * length * 0.8
        dur = rng.uniform(0.04, 0.12)
        blip = tone(rng.uniform(low, high), dur, rng.uniform(0.015, 0.04),
                    rng.uniform(0.3, 1.0) * amp, attack=0.001)
        mix(out, blip, to_samples(start))
    return out


BELL = [(1.0, 1.0, 0.45), (2.0, 0.4, 0.25), (3.0, 0.18, 0.12), (4.2, 0.08, 0.06)]
GLASS = [(1.0, 1.0, 0.05), (2.32, 0.5, 0.03), (4.25, 0.25, 0.015)]
WOOD = [(1.0, 1.0, 0.012), (2.7, 0.45, 0.006), (4.9, 0.2, 0.003)]
MARIMBA = [(1.0, 1.0, 0.05), (4.0, 0.35, 0.012), (9.9, 0.08, 0.004)]


def bell(freq, length, amp=1.0, release=0.03):
    return partials(freq, length, BELL, amp, attack=0.003, release=release)


# ---------------------------------------------------------------- levels

def _sliding_min(x, radius):
    out = [0.0] * len(x)
    window = deque()
    for i in range(len(x) + radius):
        if i < len(x):
            while window and x[window[-1]] >= x[i]:
                window.pop()
            window.append(i)
        j = i - radius
        if j >= 0:
            while window[0] < j - radius:
                window.popleft()
            out[j] = x[window[0]]
    return out


def _moving_average(x, radius):
    n = len(x)
    acc = [0.0]
    for v in x:
        acc.append(acc[-1] + v)
    return [(acc[min(n, i + radius + 1)] - acc[max(0, i - radius)])
            / (min(n, i + radius + 1) - max(0, i - radius)) for i in range(n)]


def limit(x, ceiling, radius=88):
    """Lookahead limiter: the gain each peak needs, spread and smoothed over
    +-radius samples. Smoothing a sliding minimum of the same radius never
    rises above any sample's need, so no sample passes the ceiling."""
    need = [ceiling / abs(v) if abs(v) > ceiling else 1.0 for v in x]
    gain = _moving_average(_sliding_min(need, radius), radius)
    # min() only guards against rounding in the running sums.
    return [v * min(g, n) for v, g, n in zip(x, gain, need)]


def level(x, rms_db, peak_db=PEAK_DB):
    """Scales x to rms_db RMS; peaks that would pass peak_db are limited and
    the loss made up again, a few rounds until both hold."""
    ceiling = db_to_amp(peak_db)
    target = db_to_amp(rms_db)
    y = list(x)
    for _ in range(8):
        g = target / rms(y)
        y = [v * g for v in y]
        if peak(y) <= ceiling:
            return y
        y = limit(y, ceiling)
    return y


# ---------------------------------------------------------------- files

def write_wav(path, x):
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(
            struct.pack("<h", max(-32767, min(32767, round(v * 32767)))) for v in x))


def read_wav(path):
    """Mono 16-bit samples as floats (the first channel if there are more)."""
    with wave.open(str(path), "rb") as w:
        if w.getsampwidth() != 2:
            raise ValueError(f"{path}: want 16-bit samples")
        ch = w.getnchannels()
        raw = w.readframes(w.getnframes())
    vals = struct.unpack(f"<{len(raw) // 2}h", raw)
    return [v / 32768.0 for v in vals[::ch]]


def run(*cmd):
    subprocess.run([str(c) for c in cmd], check=True)


def encode(x, name, tmp):
    wav = Path(tmp) / "out.wav"
    write_wav(wav, x)
    run("oggenc", "-Q", "-q", OGG_QUALITY, "-s", "1", "-o", OUT_DIR / file_name(name), wav)


# ---------------------------------------------------------------- music

BPM = 128
BARS = 16
BEAT = 60.0 / BPM

CHORDS = "C Am F G  C Am F G  F G Em Am  F G C G".split()
# Close voicings for the plucked arpeggio, roots for the bass.
TRIADS = {"C": "C4 E4 G4", "Am": "A3 C4 E4", "F": "A3 C4 F4",
          "G": "B3 D4 G4", "Em": "B3 E4 G4"}
ROOTS = {"C": "C3", "Am": "A2", "F": "F2", "G": "G2", "Em": "E2"}

MELODY = [
    "E5:1 G5:.5 E5:.5 C5:1 G4:1",
    "A4:.5 C5:.5 E5:1 D5:.5 C5:.5 A4:1",
    "F4:.5 A4:.5 C5:1 F5:1 E5:.5 D5:.5",
    "D5:1.5 B4:.5 G4:1 r:1",
    "E5:1 G5:.5 E5:.5 C6:1 G5:1",
    "A5:.5 G5:.5 E5:1 C5:.5 D5:.5 E5:1",
    "F5:1 E5:.5 D5:.5 C5:1 A4:1",
    "B4:.5 C5:.5 D5:1 G5:1.5 r:.5",
    "A5:1 G5:.5 F5:.5 C5:1 F5:1",
    "G5:1 F5:.5 E5:.5 D5:1 B4:1",
    "E5:.5 G5:.5 B5:1 G5:.5 E5:.5 B4:1",
    "C5:.5 E5:.5 A5:1.5 G5:.5 E5:1",
    "F5:.5 E5:.5 F5:.5 A5:.5 C6:1 A5:1",
    "G5:.5 F5:.5 E5:.5 D5:.5 B4:1 G4:1",
    "C5:.5 E5:.5 G5:.5 C6:.5 E6:1 C6:1",
    "B5:.5 A5:.5 G5:.5 F5:.5 D5:1 G4:1",
]


def at_beat(b):
    return round(b * BEAT * RATE)


def loop_samples():
    return at_beat(BARS * 4)


def melody_notes():
    """(start beat, length in beats, note) for the whole tune."""
    notes = []
    for bar, line in enumerate(MELODY):
        b = bar * 4.0
        for token in line.split():
            name, length = token.split(":")
            if name != "r":
                notes.append((b, float(length), name))
            b += float(length)
        if abs(b - (bar + 1) * 4.0) > 1e-9:
            raise ValueError(f"melody bar {bar + 1} has {b - bar * 4} beats")
    return notes


def music():
    rng = random.Random(1)
    out = [0.0] * loop_samples()
    # Every event is mixed with wrap: tails of the last bar ring on into the
    # first, so the loop point is seamless.
    for b, length, name in melody_notes():
        mix(out, bell(note_freq(name), length * BEAT + 0.5, 0.5), at_beat(b), wrap=True)
    hats = [noise(0.06, rng, 0.012, 1.0, 0.002, low_cut=6000) for _ in range(2)]
    for bar, chord in enumerate(CHORDS):
        start = bar * 4
        triad = [note_freq(n) for n in TRIADS[chord].split()]
        for step, idx in enumerate([0, 2, 1, 2, 0, 2, 1, 2]):
            mix(out, pluck(triad[idx], 0.5, rng, 0.994, 0.16),
                at_beat(start + step * 0.5), wrap=True)
        root = note_freq(ROOTS[chord])
        for beat, length, f in [(0, 1.5, root), (1.5, 0.5, root),
                                (2, 1.5, root * 1.5), (3.5, 0.5, root)]:
            body = partials(f, length * BEAT, [(1.0, 1.0, 0.5), (2.0, 0.35, 0.2),
                                               (3.0, 0.12, 0.1)], 0.4, 0.008, 0.04)
            mix(out, body, at_beat(start + beat), wrap=True)
        for f in triad:
            pad = tone(f * 2, 4 * BEAT + 0.3, 3.0, 0.03, attack=0.25, release=0.3)
            mix(out, pad, at_beat(start), wrap=True)
        for beat in range(4):
            if beat % 2 == 0:
                kick = tone(150.0, 0.2, 0.07, 0.55, 0.001, 0.02, glide_to=50.0, glide_time=0.04)
                mix(out, kick, at_beat(start + beat), wrap=True)
            else:
                snare = mix(noise(0.14, rng, 0.035, 0.14, low_cut=900, high_cut=6000),
                            tone(220.0, 0.1, 0.03, 0.06))
                mix(out, snare, at_beat(start + beat), wrap=True)
        for step in range(8):
            accent = 0.07 if step % 2 else 0.04
            mix(out, hats[step % 2], at_beat(start + step * 0.5), gain=accent, wrap=True)
    return out


# ---------------------------------------------------------------- effects

def pop():
    x = tone(330.0, 0.12, 0.03, 1.0, 0.001, 0.01, glide_to=880.0, glide_time=0.025)
    return mix(x, tone(660.0, 0.05, 0.01, 0.2, 0.001, glide_to=1500.0, glide_time=0.02))


# (notes, gap between notes in s, length in s, sparkle blips, seed)
FLOURISHES = {
    "task_1": ("C6 E6 G6 C7", 0.07, 0.9, 18, 11),
    "task_2": ("G5 A5 C6 D6 E6 G6 A6 C7", 0.045, 1.0, 24, 12),
    "task_3": ("E6 B6", 0.16, 0.8, 14, 13),
    "task_4": ("A6 G6 E6 G6 A6 C7 E7", 0.06, 1.1, 28, 14),
}


def flourish(notes, gap, length, blips, seed):
    rng = random.Random(seed)
    out = [0.0] * to_samples(length)
    names = notes.split()
    for i, name in enumerate(names):
        ring = length - i * gap
        last = i == len(names) - 1
        # A long release lets the chime ring out instead of stopping.
        mix(out, bell(note_freq(name), ring, 0.6 if last else 0.4, release=0.3), to_samples(i * gap))
    return mix(out, sparkles(length, rng, blips, amp=0.18, early=1.3))


# (length in s, blips, falling chime notes, seed)
BURSTS = {
    "particle_1": (1.0, 60, "", 21),
    "particles_3": (1.4, 90, "E7 C7 A6 G6 E6", 23),
}


def burst(length, blips, chimes, seed):
    rng = random.Random(seed)
    out = sparkles(length, rng, blips, 3000.0, 9000.0, 0.3, early=1.8)
    # A soft airy swell under the blips gives the burst its body.
    air = noise(length, rng, length / 3, 0.12, attack=0.08, low_cut=4000)
    mix(out, air)
    for i, name in enumerate(chimes.split()):
        mix(out, bell(note_freq(name), length - 0.1 - i * 0.08, 0.25), to_samples(0.1 + i * 0.08))
    return out


def click_wood(f, rng):
    return mix(partials(f, 0.06, WOOD, attack=0.0005),
               noise(0.01, rng, 0.002, 0.15, 0.0003, low_cut=2000))


def click_bubble(f, rng):
    return tone(f, 0.08, 0.022, 1.0, 0.001, 0.01, glide_to=f * 2.4, glide_time=0.02)


def click_tick(f, rng):
    return mix(tone(f, 0.03, 0.005, 1.0, 0.0003),
               noise(0.02, rng, 0.002, 0.3, 0.0002, low_cut=4000))


def click_pluck(f, rng):
    return pluck(f, 0.15, rng, damping=0.985)


def click_glass(f, rng):
    return partials(f, 0.14, GLASS, attack=0.0005, release=0.02)


def click_marimba(f, rng):
    return partials(f, 0.16, MARIMBA, attack=0.001, release=0.02)


def click_snap(f, rng):
    return mix(noise(0.04, rng, 0.006, 1.0, 0.0003, low_cut=f * 0.6, high_cut=f * 1.6),
               tone(f, 0.03, 0.004, 0.3, 0.0003))


CLICKS = [
    ("click-1", click_wood, 1000), ("click-2", click_bubble, 500),
    ("click-3", click_tick, 3500), ("click-4", click_pluck, 660),
    ("click-5", click_glass, 1800), ("click-6", click_marimba, 880),
    ("click-7", click_snap, 2500), ("click-8", click_wood, 1400),
    ("click-9", click_bubble, 800), ("click-10", click_tick, 5000),
    ("click-11", click_pluck, 990), ("Click-12", click_glass, 2600),
    ("click_1", click_marimba, 1175), ("click_2", click_snap, 1500),
    ("click_3", click_wood, 700), ("click_4", click_bubble, 350),
    ("click_5", click_tick, 2600), ("click_6", click_marimba, 660),
]

# ---------------------------------------------------------------- voice

PRAISE = ["Amazing", "Amazing you did it", "Fantastic", "Great job",
          "Nice work", "Very good", "Outstanding", "Splendid"]
VOICE = ["-v", "en-us+f3", "-s", "135", "-p", "72"]
# Take out rumble and boxiness and lift presence first, so filter tails land
# in the silence that is then trimmed from both ends; fade the cut edges.
CLEANUP = ["highpass", "110", "equalizer", "300", "1q", "-2", "equalizer", "3200", "1q", "3",
           "lowpass", "9000",
           "silence", "1", "0.01", "-45d", "fade", "0.005", "reverse",
           "silence", "1", "0.01", "-45d", "fade", "0.03", "reverse",
           "norm", "-1", "pad", "0.02", "0.05"]


def speak(text, tmp):
    raw = Path(tmp) / "speech_raw.wav"
    clean = Path(tmp) / "speech.wav"
    run("espeak-ng", *VOICE, "-w", raw, text + "!")
    run("sox", "-D", raw, "-r", str(RATE), "-c", "1", "-b", "16", clean, *CLEANUP)
    return read_wav(clean)


# ---------------------------------------------------------------- all

def sounds(tmp):
    """Yields (name, samples, target RMS in dB) for every sound."""
    yield "bg_music", music(), MUSIC_RMS_DB
    yield "Mainbuttoncliked", pop(), EFFECT_RMS_DB
    for name, args in FLOURISHES.items():
        yield name, flourish(*args), EFFECT_RMS_DB
    for name, args in BURSTS.items():
        yield name, burst(*args), EFFECT_RMS_DB
    for i, (name, make, f) in enumerate(CLICKS):
        yield name, make(f, random.Random(100 + i)), EFFECT_RMS_DB
    for text in PRAISE:
        yield text, speak(text, tmp), EFFECT_RMS_DB


def all_names():
    return (["bg_music", "Mainbuttoncliked"] + list(FLOURISHES) + list(BURSTS)
            + [c[0] for c in CLICKS] + PRAISE)


def make():
    OUT_DIR.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        for name, x, rms_db in sounds(tmp):
            encode(level(x, rms_db), name, tmp)
            print(f"wrote {file_name(name)}")


# ---------------------------------------------------------------- check

LENGTHS = {"bg_music": (24.0, 32.0), "task": (0.5, 1.2)}


def stats(path):
    """(length s, RMS dB, peak dB) as sox reports them."""
    length = float(subprocess.run(["sox", "--i", "-D", str(path)], check=True,
                                  capture_output=True, text=True).stdout)
    report = subprocess.run(["sox", str(path), "-n", "stats"], check=True,
                            capture_output=True, text=True).stderr
    values = dict(re.findall(r"^(RMS lev dB|Pk lev dB)\s+(\S+)", report, re.M))
    return length, float(values["RMS lev dB"]), float(values["Pk lev dB"])


def seam_jump(x):
    """How sharply the waveform bends across the loop point, as the fraction
    of the bends inside that are gentler (1.0 = sharper than all of them)."""
    def bend(a, b, c):
        return abs(a - 2.0 * b + c)
    inner = sorted(bend(*x[i - 1:i + 2]) for i in range(1, len(x) - 1))
    seam = max(bend(x[-2], x[-1], x[0]), bend(x[-1], x[0], x[1]))
    return bisect.bisect_left(inner, seam) / len(inner)


def check():
    problems = []
    total = 0
    for name in all_names():
        path = OUT_DIR / file_name(name)
        if not path.exists():
            problems.append(f"{path.name}: missing")
            continue
        total += path.stat().st_size
        length, rms_db, peak_db = stats(path)
        want = MUSIC_RMS_DB if name == "bg_music" else EFFECT_RMS_DB
        print(f"{path.name:24} {length:7.3f} s  RMS {rms_db:6.1f} dB  peak {peak_db:5.1f} dB"
              f"  {path.stat().st_size // 1024:4d} KiB")
        if abs(rms_db - want) > 1.0:
            problems.append(f"{path.name}: RMS {rms_db} dB, want {want}")
        if peak_db >= -3.0:
            problems.append(f"{path.name}: peak {peak_db} dB")
        low, high = next((r for p, r in LENGTHS.items() if name.startswith(p)), (0.0, 2.0))
        if not low <= length <= high:
            problems.append(f"{path.name}: {length} s, want {low} to {high}")
    music_path = OUT_DIR / file_name("bg_music")
    if music_path.exists():
        with tempfile.TemporaryDirectory() as tmp:
            wav = Path(tmp) / "music.wav"
            run("sox", "-D", music_path, "-b", "16", wav)
            x = read_wav(wav)
        bars = len(x) / (4 * BEAT * RATE)
        rank = seam_jump(x)
        print(f"loop: {len(x)} samples = {bars:.3f} bars; first {x[0]:+.4f} last {x[-1]:+.4f};"
              f" seam bends more than {rank:.0%} of inner samples")
        if len(x) != loop_samples():
            problems.append(f"loop is {len(x)} samples, want {loop_samples()}")
        if rank > 0.99:
            problems.append("loop seam jumps")
    print(f"total {total / 1024:.0f} KiB in {OUT_DIR}")
    for p in problems:
        print("PROBLEM:", p)
    return not problems


def main():
    parser = argparse.ArgumentParser(description="Makes the game's sounds.")
    parser.add_argument("--check", action="store_true", help="check the files instead")
    args = parser.parse_args()
    if args.check:
        return 0 if check() else 1
    for tool in ("oggenc", "sox", "espeak-ng"):
        if shutil.which(tool) is None:
            sys.exit(f"make_sounds: {tool} not found; run scripts/setup.sh test")
    make()
    return 0


if __name__ == "__main__":
    sys.exit(main())
