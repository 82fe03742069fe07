#pragma once

// Classes with stored fields of every shape, under the IDs and names of
// classes from other subsystems.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Core/EngineString.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/dynamic_array.h"
#include "Runtime/Objects/EditorExtension.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Objects/PPtr.h"

namespace SerializeTests
{
// An int, a bool (then aligned) and a string.
class Font : public EditorExtension
{
    DECLARE_OBJECT_CLASS(Font, EditorExtension)
public:
    Font(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}
    void Reset() override
    {
        m_Number = 7;
        m_Flag = false;
        m_Text = "reset";
    }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    int m_Number = 0;
    bool m_Flag = false;
    EngineString m_Text;
};

// Fixed-size fields only; one is marked for debugging.
class Shader : public EditorExtension
{
    DECLARE_OBJECT_CLASS(Shader, EditorExtension)
public:
    Shader(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    int m_Count = 0;
    float m_Scale = 0.0f;
    Vector3f m_Position = Vector3f(0, 0, 0);
};

// A named asset with references, math values and containers.
class Material : public NamedObject
{
    DECLARE_OBJECT_CLASS(Material, NamedObject)
public:
    Material(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}
    void Reset() override;
    void OnLoaded(int mode) override { m_LastLoadedMode = mode; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    PPtr<Object> m_Strong;
    PPtr<Object> m_Weak;
    std::vector<PPtr<Material>> m_Children;
    Vector3f m_Position = Vector3f(0, 0, 0);
    ColorRGBA32 m_Color = ColorRGBA32(0, 0, 0, 0);
    std::map<int, float> m_Weights;
    std::set<int> m_Tags;
    std::vector<EngineString> m_Keywords;
    dynamic_array<float> m_Samples;
    std::vector<unsigned char> m_Bytes;
    unsigned short m_Small = 0;
    int m_LastLoadedMode = -1;
};

// A behaviour whose field list depends on its script, as script classes do.
class MonoBehaviour : public EditorExtension
{
    DECLARE_OBJECT_CLASS(MonoBehaviour, EditorExtension)
public:
    MonoBehaviour(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}
    bool HasScriptLayout() const override { return true; }
    void OnLoaded(int mode) override { m_LastLoadedMode = mode; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    bool m_ScriptHasExtraField = false;
    int m_Speed = 0;
    float m_Extra = 0.0f;
    int m_LastLoadedMode = -1;
};

void RegisterSerializeTestClasses();
} // namespace SerializeTests
