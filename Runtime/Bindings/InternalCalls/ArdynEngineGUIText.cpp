/*
 * Passes a script's changes to the native GUI text; each setter unwraps the managed object and
 * does nothing further if that fails.
 */
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/ScriptingMarshalling.h"
#include "Runtime/Bindings/ScriptingObjectUnwrap.h"
#include "Runtime/GUIElements/GUIText.h"

// A GUI text's text and placement from scripts; the next draw shows them.

void GUIText_set_text(MonoObject* self, MonoString* text)
{
    // The string is converted only once the element is known to exist.
    if (GUIText* element = ScriptingObjectToObjectOrRaise<GUIText>(self))
        element->SetText(ScriptingStringToStdString(text));
}

void GUIText_set_alignment(MonoObject* self, int alignment)
{
    // The number goes on unchanged; this layer neither maps nor limits it.
    if (GUIText* element = ScriptingObjectToObjectOrRaise<GUIText>(self))
        element->SetAlignment(alignment);
}

void GUIText_set_anchor(MonoObject* self, int anchor)
{
    if (GUIText* element = ScriptingObjectToObjectOrRaise<GUIText>(self))
        element->SetAnchor(anchor);
}

// The names must match the managed property setters exactly.
ARDYN_REGISTER_INTERNAL_CALL(GUIText_set_text, "ArdynEngine.GUIText::set_text")
ARDYN_REGISTER_INTERNAL_CALL(GUIText_set_alignment, "ArdynEngine.GUIText::set_alignment")
ARDYN_REGISTER_INTERNAL_CALL(GUIText_set_anchor, "ArdynEngine.GUIText::set_anchor")
