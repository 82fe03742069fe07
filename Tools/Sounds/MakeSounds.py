#!/usr/bin/env python3
"""Synthesises the game's sounds with sox and writes them as a resource file
of audio clips for the content builder: one AudioClip per line of the list,
loadable as "sounds/<name>", its bytes the WAV file sox made.

    MakeSounds.py <sound list> <output .json>
"""
import json
import os
import subprocess
import sys
import tempfile

WAV_TYPE = 20


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: MakeSounds.py <sound list> <output .json>")
    objects = []
    with open(sys.argv[1]) as listing, tempfile.TemporaryDirectory() as scratch:
        for number, line in enumerate(listing, 1):
            line = line.split("#", 1)[0].split()
            if not line:
                continue
            name, effects = line[0], line[1:]
            wav = os.path.join(scratch, name + ".wav")
            command = ["sox", "-n", "-r", "8000", "-c", "1", "-b", "8", "-e", "unsigned-integer", wav] + effects
            if subprocess.run(command).returncode != 0:
                sys.exit("%s:%d: sox could not make %s" % (sys.argv[1], number, name))
            with open(wav, "rb") as f:
                data = list(f.read())
            objects.append({
                "class": "AudioClip",
                "path": "sounds/" + name,
                "fields": {"m_Name": name, "m_Type": WAV_TYPE, "m_3D": False, "m_AudioData": data},
            })
    with open(sys.argv[2], "w") as out:
        json.dump({"objects": objects}, out, separators=(",", ":"))


if __name__ == "__main__":
    main()
