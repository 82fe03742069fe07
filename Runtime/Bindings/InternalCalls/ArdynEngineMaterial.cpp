#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/ScriptingExceptions.h"
#include "Runtime/Bindings/ScriptingMarshalling.h"
#include "Runtime/Bindings/ScriptingObjectUnwrap.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Objects/GameObjectQueries.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

// Unwraps this as a material; a null or destroyed one raises and returns the
// optional result.
#define ARDYN_THIS_MATERIAL(self, ...)                                   \
    Material* material = ScriptingObjectToObjectOrRaise<Material>(self); \
    if (material == nullptr)                                             \
        return __VA_ARGS__

// Material

// A destroyed texture or another object stores no texture.
void Material_SetTexture(MonoObject* self, int propertyID, MonoObject* texture)
{
    ARDYN_THIS_MATERIAL(self);
    material->SetTexture(FastPropertyName(propertyID), ScriptingObjectToObject<Texture>(texture));
}

MonoObject* Material_GetTexture(MonoObject* self, int propertyID)
{
    ARDYN_THIS_MATERIAL(self, nullptr);
    return ObjectToScriptingObject(material->GetTexture(FastPropertyName(propertyID)));
}

// (1, 1) for a property the material does not have.
void Material_Internal_GetTextureScale(MonoObject* self, MonoString* name, Vector2f* value)
{
    ARDYN_THIS_MATERIAL(self);
    *value = material->GetTextureScale(FastPropertyName(ScriptingStringToPropertyID(name)));
}

void Material_INTERNAL_CALL_SetTextureScale(MonoObject* self, MonoString* name, const Vector2f* scale)
{
    ARDYN_THIS_MATERIAL(self);
    material->SetTextureScale(FastPropertyName(ScriptingStringToPropertyID(name)), *scale);
}

void Material_SetFloat(MonoObject* self, int propertyID, float value)
{
    ARDYN_THIS_MATERIAL(self);
    material->SetFloat(FastPropertyName(propertyID), value);
}

int Material_get_renderQueue(MonoObject* self)
{
    ARDYN_THIS_MATERIAL(self, 0);
    return material->GetRenderQueue();
}

// The shader's value of the tag, or the default text when the shader has
// none (or the material no shader).
MonoString* Material_GetTag(MonoObject* self, MonoString* tag, ScriptingBool searchFallbacks, MonoString* defaultValue)
{
    ARDYN_THIS_MATERIAL(self, nullptr);
    const std::string name = tag != nullptr ? ScriptingStringToStdString(tag) : std::string();
    const std::string otherwise = defaultValue != nullptr ? ScriptingStringToStdString(defaultValue) : std::string();
    if (name.empty())
        return CreateScriptingString(otherwise.c_str());
    return CreateScriptingString(material->GetTag(name.c_str(), searchFallbacks != 0, otherwise).c_str());
}

// The managed object under construction becomes the new material's wrapper;
// a dead shader raises and leaves it unbound.
void Material_Internal_CreateWithShader(MonoObject* self, MonoObject* shader)
{
    Shader* native = ScriptingObjectToObjectOrRaise<Shader>(shader);
    if (native == nullptr)
        return;
    Material* material = Material::CreateMaterial(native, 0);
    if (material != nullptr && self != nullptr)
        BindScriptingObject(self, *material);
}

ARDYN_REGISTER_INTERNAL_CALL(Material_SetTexture, "ArdynEngine.Material::SetTexture")
ARDYN_REGISTER_INTERNAL_CALL(Material_GetTexture, "ArdynEngine.Material::GetTexture")
ARDYN_REGISTER_INTERNAL_CALL(Material_Internal_GetTextureScale, "ArdynEngine.Material::Internal_GetTextureScale")
ARDYN_REGISTER_INTERNAL_CALL(Material_INTERNAL_CALL_SetTextureScale, "ArdynEngine.Material::INTERNAL_CALL_SetTextureScale")
ARDYN_REGISTER_INTERNAL_CALL(Material_SetFloat, "ArdynEngine.Material::SetFloat")
ARDYN_REGISTER_INTERNAL_CALL(Material_get_renderQueue, "ArdynEngine.Material::get_renderQueue")
ARDYN_REGISTER_INTERNAL_CALL(Material_GetTag, "ArdynEngine.Material::GetTag")
ARDYN_REGISTER_INTERNAL_CALL(Material_Internal_CreateWithShader, "ArdynEngine.Material::Internal_CreateWithShader")
