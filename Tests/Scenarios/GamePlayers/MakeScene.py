#!/usr/bin/env python3
"""Writes Scenes/Players.json: four ragdoll players of the game on a floor,
with their buttons, the two team inputs, the sound manager and the probe;
and Scenes/Demo.json: the same ragdolls as demo players with the demo team
inputs. Run it again after changing the ragdoll:  python3 MakeScene.py"""
import json
import os

TAGS = ["SideA", "SideB", "SkinA1", "SkinA2", "SkinB1", "SkinB2", "Ball", "Ground", "OutZone"]


def tag(name):
    return 20000 + TAGS.index(name)


def script(id_, class_name, assembly="Game.dll", namespace=""):
    return {"id": id_, "class": "MonoScript",
            "fields": {"m_Name": class_name, "m_ClassName": class_name, "m_Namespace": namespace,
                       "m_AssemblyName": assembly}}


def obj(name, position=(0, 0), components=(), children=(), tag_=0, layer=0, active=True, id_=None):
    o = {"class": "GameObject", "fields": {"m_Name": name, "m_IsActive": active, "m_Tag": tag_, "m_Layer": layer},
         "components": [{"class": "Transform", "fields": {"m_LocalPosition": [position[0], position[1], 0]}}]
         + list(components)}
    if id_:
        o["id"] = id_
    if children:
        o["children"] = list(children)
    return o


def body(id_, mass):
    return {"id": id_, "class": "Rigidbody2D", "fields": {"m_Mass": mass}}


def box(size, trigger=False, center=(0, 0)):
    return {"class": "BoxCollider2D", "fields": {"m_Size": list(size), "m_Center": list(center),
                                                  "m_IsTrigger": trigger}}


def hinge(connected, anchor, connected_anchor, limits, torque):
    return {"class": "HingeJoint2D", "fields": {
        "m_ConnectedRigidBody": connected, "m_Anchor": list(anchor), "m_ConnectedAnchor": list(connected_anchor),
        "m_UseLimits": True, "m_AngleLimits": {"m_LowerAngle": limits[0], "m_UpperAngle": limits[1]},
        "m_UseMotor": False, "m_Motor": {"m_MotorSpeed": 0, "m_MaximumMotorForce": torque}}}


def behaviour(script_id):
    return {"class": "MonoBehaviour", "fields": {"m_Script": script_id}}


def player(name, x, side, skin, layer, body_script="player-body"):
    # Body ids are unique across the project's scenes.
    p = name.lower() if body_script == "player-body" else body_script + "-" + name.lower()
    foot_script = "foot-sensor" if body_script == "player-body" else "demo-foot-sensor"
    side_tag = tag(side)
    part = lambda n, pos, comps, kids=(): obj(n, (x + pos[0], pos[1]), comps, kids, side_tag, layer)
    return obj(name, (0, 0), [behaviour(body_script)], [
        part("Body", (0, -1.0), [body(p + "-body", 45), box((0.3, 0.6))], [
            obj("HeadMount", (0, 0.28), tag_=side_tag, layer=layer),
            obj("LongBody", (0, 0), tag_=side_tag, layer=layer),
            obj("Reach", (0, -0.2), [{"class": "CircleCollider2D", "fields": {"m_Radius": 0.8, "m_IsTrigger": True}},
                                     behaviour("reach-sensor")], tag_=side_tag, layer=layer),
        ]),
        part("Head", (0, -0.5), [body(p + "-head", 2), {"class": "CircleCollider2D", "fields": {"m_Radius": 0.2}},
                                 hinge(p + "-body", (0, -0.2), (0, 0.3), (-20, 20), 10000)], [
            obj("Hair", (0, 0.1), tag_=side_tag, layer=layer),
            obj("Face", (0, 0), tag_=tag(skin), layer=layer),
        ]),
        part("FrontLeg", (0, -1.5), [body(p + "-front", 1.5), box((0.12, 0.45)),
                                     hinge(p + "-body", (0, 0.22), (0, -0.28), (-60, 90), 300)]),
        part("BackLeg", (0, -1.5), [body(p + "-back", 1.5), box((0.12, 0.45)),
                                    hinge(p + "-body", (0, 0.22), (0, -0.28), (-6, 20), 10000)]),
        part("LowerLegA", (0, -1.95), [body(p + "-lower-a", 1.5), box((0.12, 0.45)),
                                       box((0.16, 0.5), trigger=True), behaviour(foot_script),
                                       hinge(p + "-front", (0, 0.22), (0, -0.22), (-90, 0), 200)],
             [obj("LongLeg", (0, 0), tag_=side_tag, layer=layer)]),
        part("LowerLegB", (0, -1.95), [body(p + "-lower-b", 1.5), box((0.12, 0.45)),
                                       box((0.16, 0.5), trigger=True), behaviour(foot_script),
                                       hinge(p + "-back", (0, 0.22), (0, -0.22), (-90, 0), 200)],
             [obj("LongLeg", (0, 0), tag_=side_tag, layer=layer)]),
    ], tag_=side_tag, layer=layer)


def button(name):
    return obj(name, (0, 4), children=[obj("Normal", (0, 4)), obj("Pressed", (0, 4))])


scene = {
    "objects": [
        obj("Sound", components=[behaviour("sound-manager")]),
        obj("Floor", (0, -2.7), [box((20, 1))], tag_=tag("Ground")),
        obj("Free Body", (0, 3), [{"class": "Rigidbody2D", "fields": {"m_Mass": 45, "m_GravityScale": 0}},
                                  box((0.3, 0.6))], layer=12),
        player("PlayerA1", -3.0, "SideA", "SkinA1", 8),
        player("PlayerA2", -1.5, "SideA", "SkinA2", 9),
        player("PlayerB1", 3.0, "SideB", "SkinB1", 10),
        player("PlayerB2", 1.5, "SideB", "SkinB2", 11),
        button("ButtonA"), button("ButtonB"), button("ButtonA1"), button("ButtonA2"), button("ButtonB1"),
        button("ButtonB2"),
        obj("TeamA", components=[behaviour("team-input")]),
        obj("TeamB", components=[behaviour("team-input")]),
        obj("Probe", components=[behaviour("players-probe")]),
    ],
    "assets": [
        script("sound-manager", "SoundManager"),
        script("player-body", "PlayerBody"),
        script("foot-sensor", "PlayerFootSensor"),
        script("reach-sensor", "BallReachSensor"),
        script("team-input", "TeamInput"),
        script("players-probe", "PlayersProbe", "ScenarioScripts.dll", "Scenarios"),
    ],
}

demo = {
    "objects": [
        obj("Sound", components=[behaviour("sound-manager")]),
        obj("Floor", (0, -2.7), [box((20, 1))], tag_=tag("Ground")),
        player("PlayerA1", -3.0, "SideA", "SkinA1", 8, "demo-body"),
        player("PlayerA2", -1.5, "SideA", "SkinA2", 9, "demo-body"),
        player("PlayerB1", 3.0, "SideB", "SkinB1", 10, "demo-body"),
        player("PlayerB2", 1.5, "SideB", "SkinB2", 11, "demo-body"),
        obj("TeamA", components=[behaviour("demo-team-input")]),
        obj("TeamB", components=[behaviour("demo-team-input")]),
        obj("Probe", components=[behaviour("demo-probe")]),
    ],
    # The assets of the players' scene are the project's too.
    "assets": [
        script("demo-body", "DemoPlayerBody"),
        script("demo-foot-sensor", "DemoPlayerFootSensor"),
        script("demo-team-input", "DemoTeamInput"),
        script("demo-probe", "DemoProbe", "ScenarioScripts.dll", "Scenarios"),
    ],
}

here = os.path.dirname(os.path.abspath(__file__))
for name, content in (("Players", scene), ("Demo", demo)):
    with open(os.path.join(here, "Scenes", name + ".json"), "w") as out:
        json.dump(content, out, indent=1)
        out.write("\n")
