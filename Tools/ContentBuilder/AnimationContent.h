#pragma once

// Animation assets from their content descriptions: a generic clip from
// keyed curves, an animator controller from its parameters, layers, states
// and transitions.
//
// An AnimationClip's "animation":
//     { "start": 0, "stop": 0.25, "loop": false,
//       "curves": [ { "path": "Lid", "class": "Transform", "attribute": "m_LocalScale",
//                     "keys": [ [[0, 1], [0.25, 1.2]], [[0, 1]], [[0, 1]] ] },
//                   { "path": "", "script": "hopper-script", "attribute": "height",
//                     "keys": [ [[0, 0, 0, 8], [0.25, 2]] ] } ] }
// A transform's m_LocalPosition and m_LocalScale take three curves (x, y, z),
// m_LocalRotation four (x, y, z, w); any other property one. A key is
// [time, value] with slopes along the neighbouring segments, or
// [time, value, inSlope, outSlope]. "start" and "stop" default to the first
// and last key's time; "script" names a script of the content and makes the
// property one of that script's fields.
//
// An AnimatorController's "controller":
//     { "parameters": [ { "name": "Jump", "type": "Trigger", "default": 0 } ],
//       "layers": [ { "name": "Base Layer", "default": "Idle", "weight": 1,
//                     "states": [ { "name": "Idle", "clip": "idle-clip", "speed": 1, "loop": true,
//                                   "tag": "", "transitions": [ { "to": "Hop", "duration": 0.1,
//                                       "offset": 0, "atomic": true, "conditions": [
//                                           { "mode": "If", "parameter": "Jump" },
//                                           { "mode": "ExitTime", "exitTime": 0.9 } ] } ] } ],
//                     "anyState": [ transitions ] } ] }
// Parameter types are "Float", "Int", "Bool" and "Trigger"; condition modes
// "If", "IfNot", "Greater", "Less", "ExitTime", "Equals" and "NotEqual",
// with "threshold" for the comparisons.
//
// An animation's "rootMotion" (all optional) sets its root-motion bake and
// loop flags: "loopBlend", "loopBlendOrientation", "loopBlendPositionY",
// "loopBlendPositionXZ", "keepOriginalOrientation", "keepOriginalPositionY"
// (true unless given), "keepOriginalPositionXZ", "heightFromFeet", "mirror",
// and the numbers "orientationOffsetY", "level" and "cycleOffset". Curves of
// class "Animator" whose attribute is a channel name ("MotionT.x",
// "MotionQ.w", ...) carry those channels.
//
// An Avatar's "avatar":
//     { "root": "walker", "rootMotionBone": "Body" }
// makes a generic avatar whose skeleton is the transform hierarchy of the
// game object "root" (its pose the transforms' local poses), and whose
// root-motion bone, when given, is the transform at that path below it. Every name, state path
// ("Layer.State") and parameter goes into the controller's hash texts.
//
// A Mesh's "skinnedMesh":
//     { "root": "walker", "bones": ["Body", "Body/Arm"],
//       "vertices": [[x, y, z], ...], "normals": [[x, y, z], ...], "colors": [[r, g, b, a], ...],
//       "triangles": [0, 1, 2, ...], "weights": [[[0, 1]], [[0, 0.5], [1, 0.5]], ...] }
// makes a skinned mesh whose bones are the transforms at those paths below
// the game object "root": its bone-name hashes are the paths' hashes, the
// node IDs of an avatar built on the same root, so that a renderer under an
// animator without transforms finds its bones in the avatar's skeleton; its
// bind poses put each bone's place relative to the root (a renderer at the
// root's place draws the rest pose). Each vertex has one to four
// [bone index, weight] pairs; normals and colours are optional, one per
// vertex (colours 0 to 255).
//
// A Mesh's "mesh":
//     { "vertices": [[x, y, z], ...], "normals": [[x, y, z], ...], "colors": [[r, g, b, a], ...],
//       "triangles": [0, 1, 2, ...] }
// makes a mesh of one sub-mesh of triangles; normals (for lighting and
// cloth) and colours are optional, one per vertex, colours 0 to 255 (a
// gradient drawn without a texture, say).

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

class Object;
class AnimationClip;
class AnimatorController;
class Avatar;
class Mesh;

// The object of the content with that id, or null.
typedef std::function<Object*(const std::string& id)> ContentObjectLookup;

bool BuildClipContent(AnimationClip& clip, const nlohmann::json& description, const ContentObjectLookup& lookup,
                      std::string& error);
bool BuildAvatarContent(Avatar& avatar, const nlohmann::json& description, const ContentObjectLookup& lookup,
                        std::string& error);
bool BuildControllerContent(AnimatorController& controller, const nlohmann::json& description,
                            const ContentObjectLookup& lookup, std::string& error);
bool BuildSkinnedMeshContent(Mesh& mesh, const nlohmann::json& description, const ContentObjectLookup& lookup,
                             std::string& error);
bool BuildMeshContent(Mesh& mesh, const nlohmann::json& description, std::string& error);
