#pragma once

// Game objects made at run time (rather than loaded): named game objects with
// components given by class name, the ready-made primitive shapes, and the
// engine side of the scripts' calls that create game objects and add
// components.

typedef struct _MonoClass MonoClass;
namespace Ardyn
{
class Component;
class GameObject;
} // namespace Ardyn

// A new, active game object with the named components (a null-terminated
// list). Components that cannot be added are logged as errors; the game
// object is returned anyway. Null when the build has no game object class.
Ardyn::GameObject* CreateGameObject(const char* name, const char* firstComponentName, ...)
    __attribute__((sentinel));
// The same with hide flags (set before Reset); activated only when activate
// is set.
Ardyn::GameObject* CreateGameObjectWithHideFlags(const char* name, bool activate, int hideFlags,
                                                 const char* firstComponentName, ...)
    __attribute__((sentinel));

enum PrimitiveType
{
    kPrimitiveSphere = 0,
    kPrimitiveCapsule = 1,
    kPrimitiveCylinder = 2,
    kPrimitiveCube = 3,
    kPrimitivePlane = 4,
    kPrimitiveQuad = 5
};
// A game object with a mesh filter holding the shape's built-in mesh, a
// collider and a mesh renderer with the default material; null (and nothing
// created) for an unknown type.
Ardyn::GameObject* CreatePrimitive(int type);
// Gives a primitive's renderer its material; renderers are built above the
// object model, which installs the set-up at start-up. Without one the
// renderer is left as it was made.
class Material;
typedef void PrimitiveRendererSetup(Ardyn::Component& renderer, Material* material);
void SetPrimitiveRendererSetup(PrimitiveRendererSetup* setup);

// Runs the component's reset and wake-up again, so that a component added
// before its neighbours were set up takes its defaults from them.
void ResetComponent(Ardyn::Component& component);

// The scripts' "Internal_CreateGameObject": a game object with a Transform; a
// null name becomes "New Game Object".
Ardyn::GameObject* CreateGameObjectFromScript(const char* name);
// The scripts' AddComponent by class name. A refusal is printed as a plain
// log line with the game object as context, and the result is null.
Ardyn::Component* AddComponentFromScript(Ardyn::GameObject& gameObject, const char* className);
// The scripts' "Internal_AddComponentWithType": a script class becomes a
// script component (its script object is made when missing), any other
// managed class the native class of the same name.
Ardyn::Component* AddComponentWithTypeFromScript(Ardyn::GameObject& gameObject, MonoClass* klass);
