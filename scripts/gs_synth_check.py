#!/usr/bin/env python3
"""Which of the editor's messages a software synthesizer acts on.

Renders a short phrase with fluidsynth (offline, into a WAV file) once plainly and once after
each kind of message the setup editor sends, with the bytes the editor sends for it. Where the
two renderings are the same sample for sample, the synthesizer did nothing audible with the
message (a message whose effect a single note cannot show, such as the voice reserve, also
comes out the same).

    python3 scripts/gs_synth_check.py [SOUNDFONT]
"""
import os
import struct
import subprocess
import sys
import tempfile


def var_len(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.insert(0, (n & 0x7F) | 0x80)
        n >>= 7
    return bytes(out)


def roland(model, *payload):
    body = list(payload)
    checksum = (128 - sum(body) % 128) % 128
    return bytes([0xF0, 0x41, 0x10, model, 0x12] + body + [checksum, 0xF7])


def midi_file(setup, phrase):
    """A format 0 file: the set-up messages, half a second, then the phrase."""
    track = b""
    for message in setup:
        if message[0] == 0xF0:
            track += b"\x00\xF0" + var_len(len(message) - 1) + message[1:]
        else:
            track += b"\x00" + message
    first = True
    for delay, message in phrase:
        track += var_len(delay + (240 if first else 0)) + message
        first = False
    track += b"\x00\xFF\x2F\x00"
    return (b"MThd" + struct.pack(">IHHH", 6, 0, 1, 480) + b"MTrk" +
            struct.pack(">I", len(track)) + track)


def cc(channel, controller, value):
    return bytes([0xB0 + channel - 1, controller, value])


def note(channel, key, on):
    return bytes([(0x90 if on else 0x80) + channel - 1, key, 100 if on else 0])


MELODY = [(0, bytes([0xC0, 73])), (0, note(1, 72, True)), (480, note(1, 72, False)),
          (0, note(10, 38, True)), (240, note(10, 38, False))]
BEND = [(0, bytes([0xC0, 73])), (0, bytes([0xE0, 0x7F, 0x7F])), (0, note(1, 72, True)),
        (480, note(1, 72, False))]

CHECKS = [
    # A message fluidsynth is known to take, to show that set-up messages reach it at all.
    ("GS Part 1 als Schlagzeug (42H 40 11 15)", [roland(0x42, 0x40, 0x11, 0x15, 0x01)], MELODY),
    ("GS-Reset (42H 40 00 7F)", [roland(0x42, 0x40, 0x00, 0x7F, 0x00)], MELODY),
    ("Master Tune (42H 40 00 00), +100 Cent",
     [roland(0x42, 0x40, 0x00, 0x00, 0x00, 0x07, 0x0E, 0x08)], MELODY),
    ("Key Shift (42H 40 00 05), +12", [roland(0x42, 0x40, 0x00, 0x05, 0x40 + 12)], MELODY),
    ("Voice Reserve (42H 40 01 10)", [roland(0x42, 0x40, 0x01, 0x10, *([2] * 16))], MELODY),
    ("Part 1 TVF Cutoff (56H 01 00 04)", [roland(0x56, 0x01, 0x00, 0x04, 0x10)], MELODY),
    ("Part 1 empfängt auf Kanal 2 (56H 01 00 00)", [roland(0x56, 0x01, 0x00, 0x00, 0x01)],
     MELODY),
    ("Hall-Typ (56H 00 00 00)", [roland(0x56, 0x00, 0x00, 0x00, 0x07)], MELODY),
    ("Chorus-Pegel (56H 00 00 05)", [roland(0x56, 0x00, 0x00, 0x05, 0x7F)], MELODY),
    ("Part 10 als Schlagzeug (56H 01 00 01)", [roland(0x56, 0x01, 0x00, 0x01, 0x01)], MELODY),
    ("Pitch Bend Range (RPN 0), 12 Halbtöne",
     [cc(1, 101, 0), cc(1, 100, 0), cc(1, 6, 12)], BEND),
    ("Fine Tune (RPN 1)", [cc(1, 101, 0), cc(1, 100, 1), cc(1, 6, 127), cc(1, 38, 0)], MELODY),
    ("Coarse Tune (RPN 2), +12", [cc(1, 101, 0), cc(1, 100, 2), cc(1, 6, 64 + 12)], MELODY),
    ("Schlagzeug-Tonhöhe (NRPN 18H, Note 38)",
     [cc(10, 99, 0x18), cc(10, 98, 38), cc(10, 6, 127), cc(10, 101, 127), cc(10, 100, 127)],
     MELODY),
    ("Schlagzeug-Pegel (NRPN 1AH, Note 38)",
     [cc(10, 99, 0x1A), cc(10, 98, 38), cc(10, 6, 0), cc(10, 101, 127), cc(10, 100, 127)],
     MELODY),
    ("Schlagzeug-Panorama (NRPN 1CH, Note 38)",
     [cc(10, 99, 0x1C), cc(10, 98, 38), cc(10, 6, 0), cc(10, 101, 127), cc(10, 100, 127)],
     MELODY),
    # Against the modulation set before it: does the reset take it away again?
    ("Controller-Reset (121) nach Modulation", [cc(1, 1, 127), cc(1, 121, 0)], MELODY,
     [cc(1, 1, 127)]),
]


def render(folder, name, setup, phrase, soundfont):
    mid = os.path.join(folder, name + ".mid")
    wav = os.path.join(folder, name + ".wav")
    with open(mid, "wb") as f:
        f.write(midi_file(setup, phrase))
    # Roland modules answer device 10H; fluidsynth only listens to its own device id.
    subprocess.run(["fluidsynth", "-n", "-i", "-q", "-o", "synth.device-id=16", "-r", "44100",
                    "-F", wav, soundfont, mid],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with open(wav, "rb") as f:
        return f.read()


def main():
    soundfont = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/sounds/sf2/FluidR3_GM.sf2"
    with tempfile.TemporaryDirectory() as folder:
        plain = {"melody": render(folder, "plain", [], MELODY, soundfont),
                 "bend": render(folder, "plainbend", [], BEND, soundfont)}
        again = render(folder, "again", [], MELODY, soundfont)
        if again != plain["melody"]:
            print("fluidsynth rendert nicht gleich; kein Vergleich möglich")
            return 1
        for i, (what, setup, phrase, *before) in enumerate(CHECKS):
            heard = render(folder, "check%d" % i, setup, phrase, soundfont)
            base = plain["bend"] if phrase is BEND else plain["melody"]
            if before:
                base = render(folder, "base%d" % i, before[0], phrase, soundfont)
            print("%-45s %s" % (what, "wirkt" if heard != base else "ohne Wirkung"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
