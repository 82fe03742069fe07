#pragma once

// A shader parsed from text and registered with the script mapper under the
// name it declares, for tests that make materials of it. When it goes,
// every material still alive goes first, then the shader. Header only;
// suites that use it link the rendering library, and keep a device that
// takes the shader's passes alive for its lifetime.

#include <vector>

#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"

class RegisteredShader
{
public:
    explicit RegisteredShader(const char* text)
    {
        Object* object = Object::CreateObjectByClassID(ClassID::Shader, 0, kMemBaseObject, kCreateObjectDefault);
        object->Reset();
        m_Shader = static_cast<Shader*>(object);
        m_Parsed = m_Shader->SetScript(text);
        GetScriptMapperPtr()->AddShader(*m_Shader);
    }
    ~RegisteredShader()
    {
        std::vector<int> ids;
        Object::FindAllDerivedObjects(ClassID::Material, &ids, true);
        for (int id : ids)
            if (Object* material = FindObjectForInstanceID(id))
                DestroyObjectImmediate(material);
        GetScriptMapperPtr()->RemoveShader(m_Shader->GetInstanceID());
        DestroyObjectImmediate(m_Shader);
    }
    RegisteredShader(const RegisteredShader&) = delete;
    RegisteredShader& operator=(const RegisteredShader&) = delete;

    Shader* Get() const { return m_Shader; }
    bool Parsed() const { return m_Parsed; }

private:
    Shader* m_Shader = nullptr;
    bool m_Parsed = false;
};
