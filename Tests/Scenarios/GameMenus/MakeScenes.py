#!/usr/bin/env python3
"""Writes Scenes/Menu.json and Scenes/Match.json: a menu with the mode
buttons, the five setting toggles, the link buttons, an animated panel with
the two animator buttons and the two promotion links; and an end-of-match
scene with the end-of-match buttons. Run it again after a change:
python3 MakeScenes.py"""
import json
import os


def script(id_, class_name, assembly="Game.dll", namespace=""):
    return {"id": id_, "class": "MonoScript",
            "fields": {"m_Name": class_name, "m_ClassName": class_name, "m_Namespace": namespace,
                       "m_AssemblyName": assembly}}


def obj(name, position=(0, 0), components=(), children=(), active=True, z=0):
    o = {"class": "GameObject", "fields": {"m_Name": name, "m_IsActive": active},
         "components": [{"class": "Transform", "fields": {"m_LocalPosition": [position[0], position[1], z]}}]
         + list(components)}
    if children:
        o["children"] = list(children)
    return o


def behaviour(script_id):
    return {"class": "MonoBehaviour", "fields": {"m_Script": script_id}}


def button(name, script_id, position=(0, 0), active=True):
    return obj(name, position, [behaviour(script_id)], [obj("Normal"), obj("Pressed")], active)


def toggle(name, script_id, position=(0, 0), active=True):
    return obj(name, position, [behaviour(script_id)],
               [obj(n) for n in ("On", "OnPressed", "Off", "OffPressed")], active)


def pressable(control):
    """The control with a kit UI item on a child "Hit" (a one-unit collider)
    that sends its press, end-of-press and click messages to the control's
    object. The item sits on a child because it has Press and Release
    methods of its own, which would receive the messages too."""
    control["id"] = control["fields"]["m_Name"]
    control["children"].append(obj("Hit", components=[
        {"class": "BoxCollider2D", "fields": {"m_Size": [1, 1]}},
        {"class": "MonoBehaviour", "fields": {"m_Script": "lumoUIItem", "messageTarget": control["id"],
                                              "pressMessage": "Press", "unpressMessage": "Release",
                                              "clickMessage": "Click"}}]))
    return control


def promo(name, script_id, x):
    return obj(name, (x, 0), [{"class": "BoxCollider2D", "fields": {"m_Size": [2, 2]}}, behaviour(script_id)])


def camera():
    # A 2D UI camera of the kit (raycast type 1, the point test).
    return obj("Main Camera", (0, 0), [{"class": "Camera", "fields": {"orthographic": True, "orthographic size": 5.0}},
                                       {"class": "MonoBehaviour", "fields": {"m_Script": "lumoUICamera",
                                                                             "raycastType": 1}}],
               z=-10)


def clip(id_, name, x):
    return {"id": id_, "class": "AnimationClip", "fields": {"m_Name": name},
            "animation": {"start": 0, "stop": 1, "loop": True,
                          "curves": [{"path": "Marker", "class": "Transform", "attribute": "m_LocalPosition",
                                      "keys": [[[0, x]], [[0, 0]], [[0, 0]]]}]}}


CLASSES = ["SoundManager", "ModeSelectButton", "EndlessMatchToggle", "TwoPerSideToggle", "MusicToggle",
           "SoundToggle", "RecordingToggle", "WebLinkButton", "WebLinkButtonB", "PlatformWebLinkButton",
           "AnimatorButton", "AnimatorButtonB", "PromoLinkButton", "PromoLinkButtonB", "RematchButton",
           "NewMatchButton", "MatchOverPanel", "MenuButton", "ReplayButton", "ShareVideoButton"]

menu = {
    "objects": [
        obj("Sound", components=[behaviour("SoundManager")]),
        camera(),
        obj("Probe", components=[behaviour("probe")]),
        pressable(button("VersusComputerButton", "ModeSelectButton", (-2, 4))),
        pressable(button("TwoPlayerButton", "ModeSelectButton", (2, 4))),
        pressable(toggle("Endless", "EndlessMatchToggle", (-4, -4))),
        toggle("Pairs", "TwoPerSideToggle", (-2, -4)),
        pressable(toggle("Music", "MusicToggle", (0, -4))),
        toggle("Sound FX", "SoundToggle", (2, -4)),
        toggle("Recording", "RecordingToggle", (4, -4)),
        obj("Holder", children=[toggle("LegacyRecording", "RecordingToggle", active=False)]),
        button("WebLink", "WebLinkButton", (-6, 2)),
        button("WebLinkB", "WebLinkButtonB", (-6, 0)),
        button("PlatformWebLink", "PlatformWebLinkButton", (-6, -2)),
        obj("Panel", (6, 2), [{"class": "Animator", "fields": {"m_Enabled": True, "m_Controller": "panel-controller"}}],
            [obj("Marker"),
             obj("Row", children=[button("CreditsButton", "AnimatorButton"), button("BackButton", "AnimatorButtonB")])]),
        promo("PromoA", "PromoLinkButton", -3),
        promo("PromoB", "PromoLinkButtonB", 3),
    ],
    "assets": [script(c, c) for c in CLASSES] + [script(c, c, "SpriteKit.dll") for c in ("lumoUIItem", "lumoUICamera")] + [
        script("probe", "MenuProbe", "ScenarioScripts.dll", "Scenarios"),
        clip("idle-clip", "Idle", 0), clip("credits-clip", "ShowCredits", 5), clip("menu-clip", "ShowMenu", -5),
        {"id": "panel-controller", "class": "AnimatorController", "fields": {"m_Name": "Panel"},
         "controller": {"layers": [{"name": "Base Layer", "default": "Idle", "states": [
             {"name": "Idle", "clip": "idle-clip"}, {"name": "ShowCredits", "clip": "credits-clip"},
             {"name": "ShowMenu", "clip": "menu-clip"}]}]}},
    ],
}

match = {
    "objects": [
        camera(),
        obj("Probe", components=[behaviour("probe")]),
        button("Rematch", "RematchButton", (2, -1)),
        button("NewMatch", "NewMatchButton", (-2, -1)),
        button("MatchOver", "MatchOverPanel", (4, -4)),
        button("MenuButton", "MenuButton", (0, 3)),
        button("Replay", "ReplayButton", (-4, 3)),
        button("Share", "ShareVideoButton", (4, 3)),
    ],
    "assets": [],
}

here = os.path.dirname(os.path.abspath(__file__))
for name, scene in (("Menu", menu), ("Match", match)):
    with open(os.path.join(here, "Scenes", name + ".json"), "w") as out:
        json.dump(scene, out, indent=1)
        out.write("\n")
