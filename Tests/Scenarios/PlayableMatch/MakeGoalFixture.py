#!/usr/bin/env python3
"""Writes the goal fixture's content from the staged game content: the match
scene is the first level, and both kickoff spots sit in the mouth of the
goal that credits the first score, at the top of its trigger, so the ball
falls into the goal as soon as it is released.

    MakeGoalFixture.py STAGED_CONTENT OUTPUT"""
import json
import os
import shutil
import sys

staged, output = sys.argv[1:3]
if os.path.isdir(output):
    shutil.rmtree(output)
shutil.copytree(staged, output)

scene_path = os.path.join(output, "Scenes", "Match.json")
with open(scene_path) as source:
    scene = json.load(source)


def find(objects, name):
    for entry in objects:
        if entry.get("fields", {}).get("m_Name") == name:
            return entry
        found = find(entry.get("children", []), name)
        if found is not None:
            return found
    return None


def position(entry):
    return entry["components"][0]["fields"]["m_LocalPosition"]


goal = find(scene["objects"], "GoalFirstA")
trigger = find(goal["children"], "Trigger")
size = trigger["components"][1]["fields"]["m_Size"]
x = position(goal)[0] + position(trigger)[0]
top = position(goal)[1] + position(trigger)[1] + size[1] / 2
for spot in ("KickoffSpotA", "KickoffSpotB"):
    position(find(scene["objects"], spot))[:2] = [x, top]
with open(scene_path, "w") as out:
    json.dump(scene, out, indent=1)

project_path = os.path.join(output, "Project.json")
with open(project_path) as source:
    project = json.load(source)
project["scenes"] = ["Scenes/Match.json", "Scenes/Menu.json"]
with open(project_path, "w") as out:
    json.dump(project, out, indent=1)
