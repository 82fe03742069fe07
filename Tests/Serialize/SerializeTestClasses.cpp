/*
 * Defines the stored field lists of four test classes and registers them, with some engine
 * classes, for the suite. One Transfer template serves whichever transfer it is given, so the
 * order of its calls is the stored layout and reading and writing cannot drift apart. Registration
 * is a callback handed to a global test environment during static initialization.
 */
#include "Tests/Serialize/SerializeTestClasses.h"

#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Objects/TextAsset.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Tests/Objects/ObjectTestEnvironment.h"
#include "Tests/Serialize/SerializedFileTestSupport.h"

namespace SerializeTests
{
template <class TransferFunction>
void Font::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Number, "m_Number");
    transfer.Transfer(m_Flag, "m_Flag");
    // The bool leaves the position off a 4-byte boundary. With m_Number at 0 the flag is at 4, and
    // the text starts at 8 instead of 5.
    transfer.Align();
    transfer.Transfer(m_Text, "m_Text");
}

template <class TransferFunction>
void Shader::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Count, "m_Count");
    transfer.Transfer(m_Scale, "m_Scale", kMetaDebugOnly);
    transfer.Transfer(m_Position, "m_Position");
}

// Clears the stored fields this class declares. m_LastLoadedMode keeps its value, as it records a
// callback and is not transferred.
void Material::Reset()
{
    m_Strong = PPtr<Object>();
    m_Weak = PPtr<Object>();
    m_Children.clear();
    m_Position = Vector3f(0, 0, 0);
    m_Color = ColorRGBA32(0, 0, 0, 0);
    m_Weights.clear();
    m_Tags.clear();
    m_Keywords.clear();
    m_Samples.clear();
    m_Bytes.clear();
    m_Small = 0;
}

template <class TransferFunction>
void Material::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    // m_Strong and m_Children carry the strong flag and m_Weak does not, so a transfer that looks
    // at flags can tell the two kinds of reference apart.
    transfer.Transfer(m_Strong, "m_Strong", kMetaStrongReference);
    transfer.Transfer(m_Weak, "m_Weak");
    transfer.Transfer(m_Children, "m_Children", kMetaStrongReference);
    transfer.Transfer(m_Position, "m_Position");
    transfer.Transfer(m_Color, "m_Color");
    transfer.Transfer(m_Weights, "m_Weights");
    transfer.Transfer(m_Tags, "m_Tags");
    transfer.Transfer(m_Keywords, "m_Keywords");
    transfer.Transfer(m_Samples, "m_Samples");
    transfer.Transfer(m_Bytes, "m_Bytes");
    // The byte array can end anywhere: 5 bytes need 3 of padding before m_Small. The short needs 2
    // more after it, hence the second Align.
    transfer.Align();
    transfer.Transfer(m_Small, "m_Small");
    transfer.Align();
}

template <class TransferFunction>
void MonoBehaviour::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Speed, "m_Speed");
    // The flag itself is not stored, so it has to be set on the object before a transfer. A reader
    // whose flag differs from the writer's would expect a different layout.
    if (m_ScriptHasExtraField)
        transfer.Transfer(m_Extra, "m_Extra");
}

IMPLEMENT_OBJECT_CLASS(Font)
IMPLEMENT_OBJECT_CLASS(Shader)
IMPLEMENT_OBJECT_CLASS(Material)
IMPLEMENT_OBJECT_CLASS(MonoBehaviour)

void RegisterSerializeTestClasses()
{
    Font::RegisterKeptClass();
    Shader::RegisterKeptClass();
    Material::RegisterKeptClass();
    MonoBehaviour::RegisterKeptClass();
    // The content's scripting manager and script assets; the suite's own
    // script behaviour stands in for the managed one.
    MonoManager::RegisterKeptClass();
    MonoScript::RegisterKeptClass();
    TextAsset::RegisterKeptClass();
    // The suite's mesh filter takes its class ID before the build's
    // data-only one, which the environment has queued already.
    FileTests::MeshFilter::RegisterClass();
}

::testing::Environment* const gEnvironment =
    ::testing::AddGlobalTestEnvironment(new ObjectTestEnvironment(RegisterSerializeTestClasses));
} // namespace SerializeTests
