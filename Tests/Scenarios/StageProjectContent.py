#!/usr/bin/env python3
"""Stages the project's own content for a scenario that plays the game's
real scenes: copies Content/ to OUTPUT, writes the game's scenes there with
the scenario's EXTRA objects (its probes) added, and lets the scripting
manager load the scenario's scripts too.

    StageProjectContent.py CONTENT OUTPUT EXTRA.json"""
import json
import os
import shutil
import subprocess
import sys

content, output, extra = sys.argv[1:4]
if os.path.isdir(output):
    shutil.rmtree(output)
shutil.copytree(content, output)
subprocess.check_call([sys.executable, os.path.join(content, "Scenes", "make-scenes"), os.path.join(output, "Scenes"),
                       "--extra", extra])
settings_path = os.path.join(output, "ProjectSettings.json")
with open(settings_path) as source:
    settings = json.load(source)
for entry in settings["objects"]:
    if entry["class"] == "MonoManager":
        entry["fields"]["m_AssemblyNames"].append("ScenarioScripts.dll")
with open(settings_path, "w") as out:
    json.dump(settings, out, indent=1)
