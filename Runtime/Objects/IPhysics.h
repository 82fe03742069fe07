#pragma once

// The 3D physics module's face towards the engine core, installed at the
// module's initialisation and cleared at its clean-up. It is declared with
// the object model because primitive creation sizes capsules through it;
// every other module interface is the player's (Player/ModuleInterfaces).

class CapsuleCollider;
struct Collision;
typedef struct _MonoObject MonoObject;

class IPhysics
{
public:
    IPhysics() = default;
    IPhysics(const IPhysics&) = delete;
    IPhysics& operator=(const IPhysics&) = delete;
    virtual ~IPhysics() {}

    // Primitive creation sizes a capsule collider through this.
    virtual void SetCapsuleHeight(CapsuleCollider& collider, float height) = 0;
    // The scripting host turns a 3D collision record into its managed form
    // for collision messages.
    virtual MonoObject* CreateScriptCollision(Collision& collision) = 0;
    // Every other operation is declared by the physics module.
};

IPhysics* GetIPhysics();
void SetIPhysics(IPhysics* physics);
