#pragma once

// The native stand-in for the script behaviour (class 114, "MonoBehaviour")
// that every suite without the managed runtime uses: it joins the Update,
// FixedUpdate and LateUpdate lists with its execution order, takes every
// message through one catch-all handler, and tells what happens to it to
// the observer the suite installs and to its own per-object hooks.

#include <functional>
#include <string>

#include "Runtime/Objects/Behaviour.h"

struct MessageData;

namespace TestSupport
{
class MonoBehaviour : public Behaviour
{
    DECLARE_OBJECT_CLASS(MonoBehaviour, Behaviour)

public:
    enum Pass
    {
        kUpdate,
        kFixedUpdate,
        kLateUpdate
    };
    // "Update", "FixedUpdate", "LateUpdate".
    static const char* GetPassName(Pass pass);

    // Hears every stand-in; each call comes before the object's own hook.
    class Observer
    {
    public:
        virtual ~Observer() = default;
        virtual void Called(MonoBehaviour& behaviour, Pass pass) {}
        virtual void Received(MonoBehaviour& behaviour, int messageID, MessageData& data) {}
        virtual void Loaded(MonoBehaviour& behaviour, int mode) {}
        virtual void Deactivated(MonoBehaviour& behaviour, int reason) {}
    };
    // Null: nobody listens. The observer stays the caller's.
    static void SetObserver(Observer* observer);

    MonoBehaviour(MemoryLabel label, ObjectCreationMode mode);
    // Installs the catch-all message handler; engine start-up runs it, and
    // a suite that builds the message table itself calls it.
    static void InitializeClass();

    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void Enlist() override;
    void Delist() override;
    void OnLoaded(int mode) override;
    void Deactivate(int reason) override;
    // It takes every message. Only a suite that stands in for scripts with
    // the 2D collision methods switches on saying so in its game object's
    // event mask, before it makes its behaviours: a changed mask reaches
    // every component of the game object (a renderer, for one, then reads
    // its own bit from it).
    uint32_t GetEventMask() const override;
    static void SetTakesCollisions2D(bool takes);
    // The same for the 3D collision methods: the mask's kCollision*EventMask
    // bits (0 for none).
    static void SetTakesCollisions(uint32_t mask);

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    int executionOrder = 0;
    // Per-object hooks, run inside Update, for every message (with its
    // name) and inside Deactivate; empty ones do nothing.
    std::function<void()> onUpdate;
    std::function<void(const std::string& message)> onMessage;
    std::function<void()> onDeactivate;

protected:
    ~MonoBehaviour() override;

private:

    BehaviourListNode m_UpdateNode;
    BehaviourListNode m_FixedUpdateNode;
    BehaviourListNode m_LateUpdateNode;
};
} // namespace TestSupport
