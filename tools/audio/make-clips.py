#!/usr/bin/env python3
"""Synthesises the game's sound effects and music loop into assets/audio (16-bit mono WAV).

Every clip is made from sine oscillators, envelopes and a fixed-seed noise generator, so the
output is the same on every run. With --check the committed files are compared with what this
script makes (same header, samples within a rounding step or two, since libm may differ in the
last bit between machines) and the run fails when one is missing or different.
"""
import math
import pathlib
import struct
import sys
import wave

RATE = 22050
OUT = pathlib.Path(__file__).resolve().parent.parent.parent / "assets" / "audio"
TOLERANCE = 2  # sample steps --check allows


class Noise:
    """A small linear congruential generator: white noise in [-1, 1], the same everywhere."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.state / 2147483648.0 - 1.0


def frames(seconds):
    return int(round(seconds * RATE))


def silence(seconds):
    return [0.0] * frames(seconds)


def mix_into(buffer, sound, at_seconds=0.0, gain=1.0):
    start = frames(at_seconds)
    for i, s in enumerate(sound):
        j = (start + i) % len(buffer)  # loops wrap their tails around to the start
        buffer[j] += s * gain


def tone(freq, seconds, attack=0.005, decay=8.0, harmonics=((1, 1.0),), sweep_to=None):
    """A plucked tone: quick attack, exponential decay; optionally gliding to `sweep_to` Hz."""
    n = frames(seconds)
    out = []
    phase = [0.0] * len(harmonics)
    for i in range(n):
        t = i / RATE
        f = freq if sweep_to is None else freq + (sweep_to - freq) * (i / n)
        env = min(1.0, t / attack) * math.exp(-decay * t)
        fade = min(1.0, (n - i) / (0.004 * RATE))  # no click at the end
        s = 0.0
        for k, (mult, amp) in enumerate(harmonics):
            phase[k] += 2 * math.pi * f * mult / RATE
            s += amp * math.sin(phase[k])
        out.append(s * env * fade)
    return out


def noise_burst(seconds, seed, decay=20.0, smooth=0.5, attack=0.002, swell=None):
    """Filtered noise: one-pole low-pass (`smooth` near 1 is darker); `swell` makes it rise
    and fall like air moving past."""
    gen = Noise(seed)
    n = frames(seconds)
    out, y = [], 0.0
    for i in range(n):
        t = i / RATE
        y = smooth * y + (1 - smooth) * gen.next()
        if swell:
            env = math.sin(math.pi * i / n) ** swell
        else:
            env = min(1.0, t / attack) * math.exp(-decay * t)
        out.append(y * env)
    return out


def add(*sounds):
    n = max(len(s) for s in sounds)
    return [sum(s[i] for s in sounds if i < len(s)) for i in range(n)]


def normalise(sound, peak):
    top = max(abs(s) for s in sound) or 1.0
    return [s * peak / top for s in sound]


BELL = ((1, 1.0), (2.0, 0.35), (3.01, 0.15))
SOFT = ((1, 1.0), (2.0, 0.2))


def fly():
    return normalise(noise_burst(0.38, seed=7, smooth=0.82, swell=1.6), 0.6)


def purchase():
    a = tone(988, 0.45, decay=9, harmonics=BELL)
    b = silence(0.07) + tone(1319, 0.38, decay=9, harmonics=BELL)
    return normalise(add(a, b), 0.8)


def ui_tap1():
    return normalise(add(tone(1250, 0.06, attack=0.001, decay=70),
                         noise_burst(0.03, seed=11, decay=160, smooth=0.3)), 0.6)


def ui_tap2():
    return normalise(tone(820, 0.08, attack=0.001, decay=50, harmonics=SOFT), 0.55)


def ui_pop():
    return normalise(tone(320, 0.13, attack=0.002, decay=28, sweep_to=940), 0.65)


def item():
    return normalise(tone(660, 0.11, attack=0.002, decay=30, sweep_to=990, harmonics=SOFT), 0.45)


def unlock():
    out = silence(0.9)
    for k, f in enumerate((523.25, 659.25, 783.99, 1046.5)):
        mix_into(out, tone(f, 0.9 - 0.09 * k, decay=5.5, harmonics=BELL), 0.09 * k)
    return normalise(out, 0.8)


def step(seed, freq):
    thud = tone(freq, 0.12, attack=0.002, decay=40)
    scuff = noise_burst(0.08, seed=seed, decay=45, smooth=0.88)
    return normalise(add(thud, [s * 0.8 for s in scuff]), 0.7)


def cash_loop():
    """One second of coins clinking, seamless when looped."""
    out = silence(1.0)
    for k, (f, at) in enumerate(((2093, 0.0), (2637, 0.25), (2349, 0.5), (2794, 0.75))):
        mix_into(out, tone(f, 0.22, attack=0.001, decay=22, harmonics=BELL), at)
        mix_into(out, noise_burst(0.02, seed=31 + k, decay=200, smooth=0.2), at, 0.3)
    return normalise(out, 0.5)


def midi(note):
    return 440.0 * 2 ** ((note - 69) / 12)


def music_loop():
    """Eight seconds at 120 beats a minute: a bass line, soft chords and a plucked tune over
    C - Am - F - G, each bar four beats. Tails wrap around, so the loop is seamless."""
    beat = 0.5
    out = silence(16 * beat)
    chords = [(48, (60, 64, 67)), (45, (57, 60, 64)), (41, (57, 60, 65)), (43, (59, 62, 67))]
    tune = [72, 76, 79, 76, 72, 76, 74, 72, 69, 72, 77, 76, 74, 71, 74, 79]
    for bar, (bass, chord) in enumerate(chords):
        for b in range(4):
            at = (bar * 4 + b) * beat
            mix_into(out, tone(midi(bass if b % 2 == 0 else bass + 7), 0.45, decay=6,
                               harmonics=SOFT), at, 0.5)
            if b in (1, 3):
                for n in chord:
                    mix_into(out, tone(midi(n), 0.4, attack=0.01, decay=7), at, 0.12)
    for k, n in enumerate(tune):
        mix_into(out, tone(midi(n), 0.55, decay=5, harmonics=BELL), k * beat, 0.3)
        if k % 2 == 1:
            mix_into(out, tone(midi(n + 12), 0.2, decay=14), k * beat + beat / 2, 0.1)
    return normalise(out, 0.6)


CLIPS = {
    "Fly": fly, "Purchase": purchase, "UITap1": ui_tap1, "UITap2": ui_tap2, "UIPop": ui_pop,
    "Item": item, "Unlock": unlock, "Step1": lambda: step(21, 95), "Step2": lambda: step(22, 82),
    "Cash": cash_loop, "Music": music_loop,
}


def encode(sound):
    return [max(-32767, min(32767, int(round(s * 32767)))) for s in sound]


def wav_bytes_header(count):
    return (b"RIFF" + struct.pack("<I", 36 + 2 * count) + b"WAVEfmt " +
            struct.pack("<IHHIIHH", 16, 1, 1, RATE, RATE * 2, 2, 16) + b"data" +
            struct.pack("<I", 2 * count))


def write(path, samples):
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(struct.pack(f"<{len(samples)}h", *samples))


def differs(path, samples):
    """Why the committed file is not what we make, or None."""
    if not path.exists():
        return "missing"
    data = path.read_bytes()
    header = wav_bytes_header(len(samples))
    if data[:44] != header or len(data) != 44 + 2 * len(samples):
        return "header or length differs"
    stored = struct.unpack(f"<{len(samples)}h", data[44:])
    worst = max((abs(a - b) for a, b in zip(stored, samples)), default=0)
    if worst > TOLERANCE:
        return f"samples differ by up to {worst}"
    return None


def main():
    check = "--check" in sys.argv[1:]
    OUT.mkdir(parents=True, exist_ok=True)
    failed = False
    for name, make in CLIPS.items():
        samples = encode(make())
        path = OUT / f"{name}.wav"
        if check:
            why = differs(path, samples)
            if why:
                print(f"{path}: {why}; run tools/audio/make-clips.py again", file=sys.stderr)
                failed = True
        else:
            write(path, samples)
            print(f"wrote {path} ({len(samples) / RATE:.2f} s)")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
