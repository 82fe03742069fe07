/*
 * Lets scripts hit-test a GUI layer: the managed caller is unwrapped, the native layer is asked,
 * and the element found goes back wrapped.
 */
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/ScriptingObjectUnwrap.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/GUIElements/GUIElement.h"
#include "Runtime/GUIElements/GUILayer.h"

// The element under the screen point (its z ignored), or null.
MonoObject* GUILayer_INTERNAL_CALL_HitTest(MonoObject* self, const Vector3f* screenPosition)
{
    GUILayer* layer = ScriptingObjectToObjectOrRaise<GUILayer>(self);
    // A failed unwrap comes back as null, so this guards the call below.
    if (layer == nullptr)
        return nullptr;
    return ObjectToScriptingObject(layer->HitTest(Vector2f(screenPosition->x, screenPosition->y)));
}

ARDYN_REGISTER_INTERNAL_CALL(GUILayer_INTERNAL_CALL_HitTest, "ArdynEngine.GUILayer::INTERNAL_CALL_HitTest")
