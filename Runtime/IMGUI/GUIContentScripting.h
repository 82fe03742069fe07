#pragma once

// Managed GUIContent objects in the form the native GUI reads.

#include <mono/metadata/object-forward.h>

struct GUIContentNative;

// Fills the content from the managed one: the texts borrow the managed
// strings, the image is the texture's instance ID. A null content logs
// "GUIContent is null. Use GUIContent.none." and reads as empty.
void ConvertGUIContent(MonoObject* managed, GUIContentNative& native);
// The one process-wide native content, filled from the managed one; valid
// until the next conversion.
GUIContentNative& GetNativeGUIContent(MonoObject* managed);
