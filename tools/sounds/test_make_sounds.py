"""Tests of the sound tool: python3 -m unittest discover tools/sounds"""

import math
import random
import tempfile
import unittest
from pathlib import Path

import make_sounds as ms


def crossings(x):
    return sum(1 for a, b in zip(x, x[1:]) if a < 0.0 <= b or b < 0.0 <= a)


class Notes(unittest.TestCase):
    def test_note_frequencies(self):
        for name, hz in [("A4", 440.0), ("A5", 880.0), ("C4", 261.626),
                         ("F#4", 369.994), ("Bb3", 233.082), ("E7", 2637.02)]:
            with self.subTest(name=name):
                self.assertAlmostEqual(ms.note_freq(name), hz, places=2)

    def test_bad_note_names_fail(self):
        for name in ["H4", "A", "a4", "C#", "Cx4", ""]:
            with self.subTest(name=name), self.assertRaises(ValueError):
                ms.note_freq(name)

    def test_file_names(self):
        for sound, file in [("Amazing you did it", "Amazing_you_did_it.ogg"),
                            ("Click-12", "Click-12.ogg"), ("click_1", "click_1.ogg"),
                            ("bg_music", "bg_music.ogg")]:
            with self.subTest(sound=sound):
                self.assertEqual(ms.file_name(sound), file)

    def test_every_game_sound_is_made_once(self):
        wanted = (["bg_music", "Mainbuttoncliked", "task_1", "task_2", "task_3", "task_4",
                   "particle_1", "particles_3"]
                  + [f"click-{i}" for i in range(1, 12)] + ["Click-12"]
                  + [f"click_{i}" for i in range(1, 7)]
                  + ["Amazing", "Amazing you did it", "Fantastic", "Great job", "Nice work",
                     "Very good", "Outstanding", "Splendid"])
        names = ms.all_names()
        self.assertEqual(sorted(names), sorted(wanted))
        self.assertEqual(len({ms.file_name(n) for n in names}), len(wanted))


class Synth(unittest.TestCase):
    def test_tone_pitch(self):
        for hz in [220.0, 1000.0, 5000.0]:
            with self.subTest(hz=hz):
                x = ms.tone(hz, 1.0, decay=1e6)
                self.assertAlmostEqual(crossings(x) / 2, hz, delta=2)

    def test_glide_ends_on_its_target(self):
        x = ms.tone(300.0, 0.5, decay=1e6, glide_to=900.0, glide_time=0.02)
        tail = x[ms.to_samples(0.3):ms.to_samples(0.45)]
        self.assertAlmostEqual(crossings(tail) / 2 / 0.15, 900.0, delta=15)
        head = x[:ms.to_samples(0.01)]
        self.assertLess(crossings(head) / 2 / 0.01, 800.0)

    def test_pluck_pitch(self):
        for hz in [262.0, 440.0]:
            with self.subTest(hz=hz):
                body = ms.pluck(hz, 0.3, random.Random(5))[1000:8000]

                def corr(lag):
                    return sum(a * b for a, b in zip(body, body[lag:]))
                guess = round(ms.RATE / hz)
                lag = max(range(guess // 2, guess * 2), key=corr)
                # A parabola through the peak finds the period between samples.
                a, b, c = corr(lag - 1), corr(lag), corr(lag + 1)
                period = lag + 0.5 * (a - c) / (a - 2 * b + c)
                self.assertAlmostEqual(ms.RATE / period / hz, 1.0, delta=0.006)

    def test_every_effect_starts_and_ends_silent(self):
        # A non-zero edge is an audible click when the sound starts or stops.
        makers = [("pop", ms.pop)]
        makers += [(n, lambda a=a: ms.flourish(*a)) for n, a in ms.FLOURISHES.items()]
        makers += [(n, lambda a=a: ms.burst(*a)) for n, a in ms.BURSTS.items()]
        makers += [(n, lambda m=m, f=f: m(f, random.Random(1))) for n, m, f in ms.CLICKS]
        for name, make in makers:
            with self.subTest(name=name):
                x = make()
                self.assertGreater(ms.peak(x), 0.05)
                self.assertLess(abs(x[0]), 1e-3 * ms.peak(x))
                self.assertLess(abs(x[-1]), 1e-3 * ms.peak(x))

    def test_mix_wraps_only_when_asked(self):
        src = [1.0, 2.0, 3.0, 4.0]
        self.assertEqual(ms.mix([0.0] * 6, src, 4, gain=2.0), [0, 0, 0, 0, 2, 4])
        self.assertEqual(ms.mix([0.0] * 6, src, 4, wrap=True), [3, 4, 0, 0, 1, 2])
        self.assertEqual(ms.mix([1.0] * 3, src, 0, wrap=True), [6, 3, 4])


class Levels(unittest.TestCase):
    FIXTURES = {
        "steady sine": lambda: ms.tone(440.0, 0.3, decay=1e6),
        "sharp click": lambda: ms.tone(2000.0, 0.1, decay=0.004, attack=0.0002),
        "noise burst": lambda: ms.noise(0.2, random.Random(3), 0.01, attack=0.0001),
        "quiet bell": lambda: ms.bell(880.0, 0.5, amp=0.01),
    }

    def test_level_hits_rms_and_keeps_peaks_down(self):
        for name, make in self.FIXTURES.items():
            for rms_db in [ms.EFFECT_RMS_DB, ms.MUSIC_RMS_DB]:
                with self.subTest(name=name, rms_db=rms_db):
                    y = ms.level(make(), rms_db)
                    self.assertAlmostEqual(ms.amp_to_db(ms.rms(y)), rms_db, delta=0.3)
                    self.assertLessEqual(ms.peak(y), ms.db_to_amp(ms.PEAK_DB) + 1e-9)

    def test_limiter_only_touches_the_peaks(self):
        x = [0.1 * math.sin(i * 0.05) for i in range(4000)]
        x[2000] = 0.9
        y = ms.limit(x, 0.5, radius=50)
        self.assertLessEqual(ms.peak(y), 0.5)
        for i in list(range(0, 1890)) + list(range(2110, 4000)):
            self.assertEqual(y[i], x[i])
        self.assertLess(abs(y[1990]), abs(x[1990]))

    def test_wav_round_trip(self):
        x = ms.tone(440.0, 0.05, decay=0.02)
        with tempfile.TemporaryDirectory() as tmp:
            path = Path(tmp) / "t.wav"
            ms.write_wav(path, x)
            y = ms.read_wav(path)
        self.assertEqual(len(y), len(x))
        self.assertLess(max(abs(a - b) for a, b in zip(x, y)), 2.0 / 32768)


class Loop(unittest.TestCase):
    def test_seam_rank(self):
        n = 1000
        whole = [math.sin(ms.TAU * 5 * i / n) for i in range(n)]
        cut = [math.sin(ms.TAU * 5.25 * i / n) for i in range(n)]
        self.assertLess(ms.seam_jump(whole), 0.9)
        self.assertEqual(ms.seam_jump(cut), 1.0)

    def test_music_is_whole_bars_and_loops_without_a_jump(self):
        self.assertEqual(len(ms.MELODY), ms.BARS)
        self.assertEqual(len(ms.CHORDS), ms.BARS)
        ms.melody_notes()  # raises if any bar is not four beats
        x = ms.music()
        self.assertEqual(len(x), ms.loop_samples())
        self.assertTrue(24.0 <= len(x) / ms.RATE <= 32.0)
        self.assertLess(ms.seam_jump(x), 0.99)


if __name__ == "__main__":
    unittest.main()
