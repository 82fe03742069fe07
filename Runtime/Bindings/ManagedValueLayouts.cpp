/*
 * Compares the size of each managed value type in a fixed table with the size of its native
 * mirror, reading the managed size from the class metadata of the loaded engine image. One pass
 * over the table logs each mismatch and folds it into a single result, so one run reports them
 * all.
 */
#include "Runtime/Bindings/ManagedValueLayouts.h"

#include <mono/metadata/class.h>
#include <mono/metadata/image.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Player/ScriptTouchInput.h"

namespace
{
struct ValueLayout
{
    const char* managedName;
    size_t nativeSize;
};

// Some sizes are written as arithmetic: a Ray is two vectors, and a BoneWeight is 8 * 4 = 32
// bytes. A changed native type alters its sizeof entry by itself, but these numbers have to be
// kept in step by hand.
const ValueLayout kLayouts[] = {
    { "Vector2", sizeof(Vector2f) },       { "Vector3", sizeof(Vector3f) },     { "Vector4", sizeof(Vector4f) },
    { "Quaternion", sizeof(Quaternionf) }, { "Matrix4x4", sizeof(Matrix4x4f) }, { "Color", sizeof(ColorRGBAf) },
    { "Color32", 4 },                      { "Rect", sizeof(Rectf) },           { "Ray", 2 * sizeof(Vector3f) },
    { "Bounds", sizeof(AABB) },            { "BoneWeight", 8 * 4 },             { "Touch", sizeof(ScriptTouch) },
};
}

bool VerifyManagedValueLayouts()
{
    MonoImage* image = mono_image_loaded("ArdynEngine");
    if (image == nullptr)
        return true;
    bool ok = true;
    for (const ValueLayout& layout : kLayouts)
    {
        MonoClass* klass = mono_class_from_name(image, "ArdynEngine", layout.managedName);
        uint32_t alignment = 0;
        // A class the image lacks gets -1, which equals no native size, so a missing type is
        // reported like a wrong size.
        int size = klass != nullptr ? mono_class_value_size(klass, &alignment) : -1;
        if (size != int(layout.nativeSize))
        {
            LogMessageFormat(__FILE__, __LINE__, kLogModeError,
                             "ArdynEngine.%s has %d bytes, its native mirror %d: internal calls would corrupt it",
                             layout.managedName, size, int(layout.nativeSize));
            ok = false;
        }
    }
    return ok;
}
