#include "Tests/Graphics/TextureTestSupport.h"

#include <string>

#include "Runtime/Core/InitAndCleanup.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/Thread.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/EngineStartup.h"
#include "Tests/Support/ScriptedClock.h"
#include "Tests/Support/StandInHostServices.h"

namespace TextureTests
{
void EnsureEngine()
{
    static bool started = []
    {
        SetIHost(&TestSupport::GetStandInHostServices());
        Thread::SetMainThreadID();
        InitializeThreadMemory();
        RunInitCallbacks();
        TestSupport::ScriptedClock::Install(100.0);
        if (!InitializeEngine() || !InitializeEngineGraphics())
            return false;
        std::string error;
        LoadGlobalManagers(error, "mainData");
        return error.empty();
    }();
    ASSERT_TRUE(started);
}

void ObjectDeleter::operator()(Object* object) const
{
    DeleteObject(object);
}

ObjectPtr<Texture2D> MakeTexture2D()
{
    Object* object = Object::CreateObjectByClassID(Texture2D::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
    object->Reset();
    return ObjectPtr<Texture2D>(static_cast<Texture2D*>(object));
}
} // namespace TextureTests
