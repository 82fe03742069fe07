#include "Runtime/Mono/ScriptClassAttributes.h"

#include <mono/metadata/class.h>
#include <mono/metadata/image.h>
#include <mono/metadata/metadata.h>
#include <mono/metadata/reflection.h>
#include <mono/metadata/row-indexes.h>

namespace
{
bool ClassMayCarry(MonoClass* klass, MonoClass* attribute)
{
    MonoImage* image = mono_class_get_image(klass);
    if (image == nullptr || mono_image_is_dynamic(image) ||
        mono_type_get_type(mono_class_get_type(klass)) == MONO_TYPE_GENERICINST)
        return true;
    if (MonoCustomAttrInfo* info = mono_custom_attrs_from_class(klass))
    {
        const bool carries = mono_custom_attrs_has_attr(info, attribute) != 0;
        mono_custom_attrs_free(info);
        return carries;
    }
    // No decoded list: either the class has no attribute rows at all, or
    // they do not decode (an attribute from an assembly that is missing),
    // which reflection reports, so that case is left to it.
    const uint32_t row = mono_metadata_token_index(mono_class_get_type_token(klass));
    const uint32_t index = (row << MONO_CUSTOM_ATTR_BITS) | MONO_CUSTOM_ATTR_TYPEDEF;
    return mono_metadata_custom_attrs_from_index(image, index) != 0;
}
} // namespace

bool ScriptClassMayCarryAttribute(MonoClass* klass, MonoClass* attribute, MonoClass* stopAt)
{
    if (attribute == nullptr)
        return true;
    for (MonoClass* current = klass; current != nullptr && current != stopAt;
         current = mono_class_get_parent(current))
    {
        if (ClassMayCarry(current, attribute))
            return true;
    }
    return false;
}
