#!/usr/bin/env python3
"""Writes Scenes/Boot.json, Scenes/Round.json and Scenes/Props.json: a boot scene whose probe sets
the case's preferences before the round loads, and a round of the match scene
with its set-up, the modifier displays, the match camera, the player buttons,
the ball marker and a waiting ball, and a scene of props on a floor. Run it again after a change:
python3 MakeScenes.py"""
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
        {"class": "Rigidbody2D", "fields": {"m_Mass": 0.3, "m_IsKinematic": True}},
        {"class": "CircleCollider2D", "fields": {"m_Radius": 0.25}},
    ], [obj("Visual")], tag_=tag("Ball"))


def button(name, x):
    return obj(name, (x, -3), [box((2, 1), trigger=True), behaviour("button-area")], [
        obj("Hint"), obj("ReadyMark"),
        obj("Normal", components=[behaviour("sprite-selector")]),
        obj("Pressed", components=[behaviour("sprite-selector")]),
    ])


boot = {
    "objects": [
        obj("Sound", components=[behaviour("sound-manager")]),
        obj("Probe", components=[behaviour("round-probe")]),
    ],
    "assets": [
        script("sound-manager", "SoundManager"),
        script("round-probe", "RoundProbe", "ScenarioScripts.dll", "Scenarios"),
    ],
}

round_ = {
    "objects": [
        # The readers come before the set-up in the scene: they must still
        # see this round's modifiers.
        obj("Reader", components=[behaviour("modifier-reader")]),
        obj("Ground", components=[behaviour("ground-visual")], children=[obj("Ground1"), obj("Ground2")]),
        obj("Modifier", components=[behaviour("modifier-visual")],
            children=[obj("Plain"), obj("VisualModifierA"), obj("VisualModifierB")]),
        obj("ModifierText", components=[behaviour("text-mesh"), behaviour("modifier-text")]),
        obj("Setup", components=[behaviour("round-setup")],
            children=[obj("ScoreText", components=[behaviour("text-mesh"), behaviour("score-text")])]),
        obj("SingleLayout"), obj("PairsLayout"),
        obj("Main Camera", (0, 1), [
            {"class": "Camera", "fields": {"orthographic": True, "orthographic size": 5.0}},
            # A field wide enough that the goal zoom follows the ball freely.
            behaviour("match-camera", fieldHalfWidth=20.0),
        ]),
        obj("Ball", (0, 3), [behaviour("ball")],
            [variant("BallVariant0"), variant("BallVariant1"), variant("BallVariant2")]),
        obj("WaitPrompt"), obj("NextRoundBanner"), obj("NewMatchBanner"), obj("EndlessMatchBanner"),
        obj("OutMarker"),
        button("ButtonA", -4), button("ButtonB", 4),
        button("ButtonA1", -5), button("ButtonA2", -2), button("ButtonB1", 2), button("ButtonB2", 5),
        obj("BallMarker", (0, 5), [behaviour("ball-marker")], [obj("Marker")]),
        obj("Offset", (1, 1), [behaviour("legacy-offset")]),
        obj("Floor", (0, -2.7), [box((40, 1))], tag_=tag("Ground")),
    ],
    "assets": [
        script("round-setup", "RoundSetup"),
        script("ground-visual", "GroundVariantVisual"),
        script("modifier-visual", "ModifierVisual"),
        script("modifier-text", "RoundModifierText"),
        script("score-text", "ScoreText"),
        script("text-mesh", "lumoTextMesh", "SpriteKit.dll"),
        script("match-camera", "MatchCamera"),
        script("ball", "Ball"),
        script("button-area", "PlayerButtonArea"),
        script("sprite-selector", "DeviceSpriteSelector"),
        script("ball-marker", "OffscreenBallMarker"),
        script("legacy-offset", "LegacyDeviceOffset"),
        script("modifier-reader", "ModifierReader", "ScenarioScripts.dll", "Scenarios"),
    ],
}



def body(mass=1.0, kinematic=False, gravity=1.0):
    return {"class": "Rigidbody2D", "fields": {"m_Mass": mass, "m_IsKinematic": kinematic, "m_GravityScale": gravity}}


def animated(name, *scripts):
    return obj(name, components=[{"class": "Animator", "fields": {}}] + [behaviour(s) for s in scripts])


# 30 degrees about z.
TURN30 = [0, 0, 0.2588190, 0.9659258]

props = {
    "objects": [
        obj("Reader", components=[behaviour("modifier-reader")]),
        obj("Floor", (0, -2.7), [box((40, 1))], tag_=tag("Ground")),
        obj("Shelf", (30, -1), [box((12, 0.2))]),
        obj("OutZone", (-14, -1), [box((2, 2), trigger=True)], tag_=tag("OutZone")),
        obj("MirrorParent", (2, 1.5), rotation=TURN30, children=[obj("Mirror", components=[behaviour("mirror")])]),
        obj("FollowParent", (-3, 2), rotation=TURN30, children=[
            obj("Follower", components=[behaviour("parent-follower")]),
            obj("Anchor", (1, 1)),
            obj("SiblingFollower", components=[behaviour("sibling-follower")]),
        ]),
        obj("Crate", (4, 0), [body(mass=1.0), box((0.6, 0.6), trigger=True), behaviour("knockable")],
            [animated("Wobble")]),
        obj("Toucher", (20, 20), [body(mass=1.0, gravity=0.0), {"class": "CircleCollider2D", "fields": {"m_Radius": 0.2}}]),
        obj("LooseStill", (-6, 0), [body(mass=2.0), box((0.5, 0.5)), behaviour("loose")]),
        obj("LooseShelf", (30, 0), [body(mass=1.0), box((0.5, 0.5)), behaviour("loose")]),
        obj("LooseFloor", (10, 0), [body(mass=1.0), box((0.5, 0.5)), behaviour("loose")]),
        obj("LooseOut", (-14, 1), [body(mass=1.0), box((0.5, 0.5)), behaviour("loose")]),
        obj("LooseBall", (-10, 0), [body(mass=0.3), {"class": "CircleCollider2D", "fields": {"m_Radius": 0.25}},
                                    behaviour("loose-ball")], [obj("Visual")]),
        obj("Angle", (12, 3), [body(), box((0.5, 0.5)), behaviour("fixed-angle")]),
        obj("Placeholder", components=[behaviour("placeholder")]),
    ] + [animated("Random%d" % i, "random-animation") for i in range(40)]
      + [animated("Intro", "new-match-animation")],
    "assets": [
        script("mirror", "MirrorReflection"),
        script("parent-follower", "ParentOffsetFollower"),
        script("sibling-follower", "SiblingOffsetFollower"),
        script("knockable", "KnockableProp"),
        script("loose", "LooseProp"),
        script("loose-ball", "LooseBall"),
        script("fixed-angle", "FixedAngleReset"),
        script("placeholder", "PlaceholderBehaviour"),
        script("random-animation", "RandomAnimationStart"),
        script("new-match-animation", "NewMatchAnimation"),
    ],
}

here = os.path.dirname(os.path.abspath(__file__))
for name, scene in (("Boot", boot), ("Round", round_), ("Props", props)):
    with open(os.path.join(here, "Scenes", name + ".json"), "w") as out:
        json.dump(scene, out, indent=1)
        out.write("\n")
