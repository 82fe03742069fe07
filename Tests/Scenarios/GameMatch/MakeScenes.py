#!/usr/bin/env python3
"""Writes Scenes/Match.json and Scenes/Menu.json: a match scene with the
ball, two goals, kickoff spots, out zones, the scene's displays and stand-ins
for the players of both sides, and a menu scene. Run it again after a
change:  python3 MakeScenes.py"""
import json
import os

TAGS = ["SideA", "SideB", "SkinA1", "SkinA2", "SkinB1", "SkinB2", "Ball", "Ground", "OutZone"]


def tag(name):
    return 20000 + TAGS.index(name)


def script(id_, class_name, assembly="Game.dll", namespace=""):
    return {"id": id_, "class": "MonoScript",
            "fields": {"m_Name": class_name, "m_ClassName": class_name, "m_Namespace": namespace,
                       "m_AssemblyName": assembly}}


def obj(name, position=(0, 0), components=(), children=(), tag_=0, active=True, rotation=None):
    transform = {"m_LocalPosition": [position[0], position[1], 0]}
    if rotation:
        transform["m_LocalRotation"] = rotation
    o = {"class": "GameObject", "fields": {"m_Name": name, "m_IsActive": active, "m_Tag": tag_},
         "components": [{"class": "Transform", "fields": transform}] + list(components)}
    if children:
        o["children"] = list(children)
    return o


def behaviour(script_id, **fields):
    f = {"m_Script": script_id}
    f.update(fields)
    return {"class": "MonoBehaviour", "fields": f}


def box(size, trigger=False):
    return {"class": "BoxCollider2D", "fields": {"m_Size": list(size), "m_IsTrigger": trigger}}


def variant(name):
    return obj(name, (0, 0), [
        {"class": "Rigidbody2D", "fields": {"m_Mass": 0.3, "m_LinearDrag": 0, "m_AngularDrag": 0, "m_IsKinematic": True}},
        {"class": "CircleCollider2D", "fields": {"m_Radius": 0.25, "m_Material": "ball-material"}},
        behaviour("ball-contact"),
    ], [obj("Visual")], tag_=tag("Ball"))


def goal(name, x):
    return obj(name, (x, 0), [behaviour("goal")], [
        obj("Trigger", (0, -1.4), [box((1.0, 1.5), trigger=True), behaviour("goal-trigger")]),
    ])


def layouts(group):
    return obj(group, children=[obj(n) for n in
                                ("SingleVersusComputer", "SingleTwoHumans", "PairsVersusComputer", "PairsTwoHumans")])


match = {
    "objects": [
        obj("Sound", components=[behaviour("sound-manager")]),
        obj("Probe", components=[behaviour("match-probe")]),
        obj("Floor", (0, -2.7), [box((20, 1))], tag_=tag("Ground")),
        obj("OutLeft", (-9.5, 0), [box((1, 10), trigger=True)], tag_=tag("OutZone")),
        obj("OutRight", (9.5, 0), [box((1, 10), trigger=True)], tag_=tag("OutZone")),
        goal("GoalFirstA", -6),
        goal("GoalSecond", 6),
        obj("KickoffSpotA", (-6, 1)),
        obj("KickoffSpotB", (3, 1)),
        # A side-A stand-in under spot B, tilted so that the ball rolls off.
        obj("SideA Stand-in", (3, -1.5), [box((1.2, 0.3))], tag_=tag("SideA"),
            rotation=[0, 0, 0.1305262, 0.9914449]),
        obj("SideB Stand-in", (-2, -1.9), [box((0.6, 0.3))], tag_=tag("SideB")),
        obj("Ball", (0, 3), [behaviour("ball", playerContactMaterial="player-contact")],
            [variant("BallVariant0"), variant("BallVariant1"), variant("BallVariant2")]),
        obj("WaitPrompt"), obj("NextRoundBanner"), obj("NewMatchBanner"), obj("EndlessMatchBanner"),
        obj("OutMarker"), obj("CelebrationFirst"), obj("CelebrationSecond"),
        obj("ScoreText", components=[behaviour("score-text")]),
        obj("ReplayHint Display", components=[behaviour("replay-hint")], children=[obj("ReplayHint")]),
        obj("Result", (0, 10), [behaviour("result-display")],
            [obj("WinnerSecond"), obj("WinnerFirst"), obj("ResultPanel"), obj("ShutOut")]),
        obj("Controls", components=[behaviour("control-layout")],
            children=[layouts("PlatformControls"), layouts("OtherControls")]),
        obj("Modifier", components=[behaviour("modifier-visual")],
            children=[obj("Plain"), obj("VisualModifierA"), obj("VisualModifierB")]),
        obj("Gate One", components=[behaviour("preference-gate")]),
        obj("Gate Two", components=[behaviour("preference-gate")]),
        obj("Legacy", components=[behaviour("legacy-hider")]),
    ],
    "assets": [
        {"id": "ball-material", "class": "PhysicsMaterial2D",
         "fields": {"m_Name": "Ball", "friction": 0.4, "bounciness": 0.3}},
        {"id": "player-contact", "class": "PhysicsMaterial2D",
         "fields": {"m_Name": "Player contact", "friction": 0.9, "bounciness": 0.6}},
        script("sound-manager", "SoundManager"),
        script("ball", "Ball"),
        script("ball-contact", "BallContactSensor"),
        script("goal", "Goal"),
        script("goal-trigger", "GoalTrigger"),
        script("score-text", "ScoreText"),
        script("replay-hint", "ReplayHint"),
        script("result-display", "MatchResultDisplay"),
        script("control-layout", "ControlLayout"),
        script("modifier-visual", "ModifierVisual"),
        script("preference-gate", "PreferenceGate"),
        script("legacy-hider", "LegacyDeviceHider"),
        script("match-probe", "MatchProbe", "ScenarioScripts.dll", "Scenarios"),
    ],
}

menu = {
    "objects": [
        obj("Sound", components=[behaviour("sound-manager")]),
        obj("Probe", components=[behaviour("match-probe")]),
        obj("Menu", components=[behaviour("menu-entry")]),
    ],
    "assets": [script("menu-entry", "MenuEntry")],
}

here = os.path.dirname(os.path.abspath(__file__))
for name, scene in (("Match", match), ("Menu", menu)):
    with open(os.path.join(here, "Scenes", name + ".json"), "w") as out:
        json.dump(scene, out, indent=1)
        out.write("\n")
