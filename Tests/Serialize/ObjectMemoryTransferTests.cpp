/*
 * Checks copying an object's serialized fields into another object by way of memory, and the byte
 * layout written on that way. A source is filled, copied and compared with the destination, while
 * a log capture shows whether the copy was refused. Both objects must have the same class and, for
 * scripts, the same declared fields; a refused copy leaves the destination as it was.
 */
#include <gtest/gtest.h>

#include "Runtime/Serialize/ObjectMemoryTransfer.h"
#include "Tests/Support/EngineLogCapture.h"
#include "Tests/Objects/ObjectTestEnvironment.h"
#include "Tests/Serialize/SerializeTestClasses.h"

using namespace SerializeTests;

TEST(CopySerializedObjectData, ACloneThroughMemoryEqualsTheOriginalFieldByField)
{
    SerializeTests::Material* source = CreateTestObject<SerializeTests::Material>();
    Font* font = CreateTestObject<Font>();
    source->SetName("Goal net");
    source->m_Strong = PPtr<Object>(font);
    // No object made here has this ID. It must arrive as a plain number, without the copy trying
    // to find or clear it.
    source->m_Weak = PPtr<Object>::FromInstanceID(-77770);
    // The source lists itself as a child. The clone keeps the source's ID here, whereas
    // Instantiate redirects such a reference to the copy.
    source->m_Children = {PPtr<SerializeTests::Material>(source)};
    source->m_Position = Vector3f(4, 5, 6);
    source->m_Color = ColorRGBA32(10, 20, 30, 40);
    source->m_Weights = {{1, 1.5f}};
    source->m_Tags = {3};
    source->m_Keywords = {EngineString("net")};
    source->m_Samples.push_back(9.0f);
    source->m_Bytes = {7, 7};
    source->m_Small = 12;

    SerializeTests::Material* clone = CreateTestObject<SerializeTests::Material>();
    // The mode is set to -1 so that the value found later must come from the copy, which ends by
    // loading the clone.
    clone->m_LastLoadedMode = -1;
    EngineLogCapture capture;
    CopySerializedObjectData(*source, *clone);
    EXPECT_EQ(capture.EntryCount(), 0);

    EXPECT_STREQ(clone->GetName(), "Goal net");
    EXPECT_EQ(clone->m_Strong.GetInstanceID(), font->GetInstanceID());
    EXPECT_EQ(clone->m_Strong.Resolve(), font);
    EXPECT_EQ(clone->m_Weak.GetInstanceID(), -77770);
    ASSERT_EQ(clone->m_Children.size(), 1u);
    EXPECT_EQ(clone->m_Children[0].GetInstanceID(), source->GetInstanceID());
    EXPECT_EQ(clone->m_Position, source->m_Position);
    EXPECT_EQ(clone->m_Color, source->m_Color);
    EXPECT_EQ(clone->m_Weights, source->m_Weights);
    EXPECT_EQ(clone->m_Tags, source->m_Tags);
    EXPECT_EQ(clone->m_Keywords, source->m_Keywords);
    ASSERT_EQ(clone->m_Samples.size(), 1u);
    EXPECT_EQ(clone->m_Samples[0], 9.0f);
    EXPECT_EQ(clone->m_Bytes, source->m_Bytes);
    EXPECT_EQ(clone->m_Small, 12);
    EXPECT_EQ(clone->m_LastLoadedMode, int(kOnLoadedCreatedOrCloned));
    DeleteObject(source);
    DeleteObject(clone);
    DeleteObject(font);
}

TEST(CopySerializedObjectData, ObjectsOfDifferentClassesAreLeftUntouched)
{
    Font* font = CreateTestObject<Font>();
    font->m_Number = 3;
    Shader* shader = CreateTestObject<Shader>();
    shader->m_Count = 11;
    EngineLogCapture capture;
    // The two numbers differ, 3 and 11, so data that slipped into the shader would show.
    CopySerializedObjectData(*font, *shader);
    EXPECT_EQ(capture.Count("Source and Destination Types do not match"), 1);
    EXPECT_EQ(shader->m_Count, 11);
    DeleteObject(font);
    DeleteObject(shader);
}

TEST(CopySerializedObjectData, ScriptLayoutsMustDeclareTheSameFields)
{
    MonoBehaviour* source = CreateTestObject<MonoBehaviour>();
    MonoBehaviour* destination = CreateTestObject<MonoBehaviour>();
    source->m_Speed = 9;
    source->m_Extra = 2.5f;
    // The flag decides whether the extra field belongs to the script's layout. Both objects have
    // the same class, so comparing classes alone would let this copy through.
    source->m_ScriptHasExtraField = true;
    destination->m_Speed = 1;
    destination->m_LastLoadedMode = -1;
    {
        EngineLogCapture capture;
        CopySerializedObjectData(*source, *destination);
        EXPECT_EQ(capture.Count("Source and Destination Types do not match"), 1);
        EXPECT_EQ(destination->m_Speed, 1);
        EXPECT_EQ(destination->m_LastLoadedMode, -1);
    }
    // Now both layouts hold the extra field, and the same call succeeds and loads the destination.
    destination->m_ScriptHasExtraField = true;
    {
        EngineLogCapture capture;
        CopySerializedObjectData(*source, *destination);
        EXPECT_EQ(capture.EntryCount(), 0);
        EXPECT_EQ(destination->m_Speed, 9);
        EXPECT_EQ(destination->m_Extra, 2.5f);
        EXPECT_EQ(destination->m_LastLoadedMode, int(kOnLoadedCreatedOrCloned));
    }
    DeleteObject(source);
    DeleteObject(destination);
}

TEST(ObjectMemoryTransfer, AColourIsStoredAsItsBytesInOrder)
{
    SerializeTests::Material* material = CreateTestObject<SerializeTests::Material>();
    material->m_Color = ColorRGBA32(1, 2, 3, 4);
    dynamic_array<unsigned char> data(kMemTempAllocId);
    WriteObjectToMemory(*material, data, kTransferNoFlags);
    // m_Name (4 + 0 bytes), two references (16), an empty vector (4), the
    // position (12), then the colour.
    ASSERT_GE(data.size(), 40u);
    // 4 + 16 + 4 + 12 makes 36, so the colour takes bytes 36 to 39, in the order its constructor
    // takes them. The size check above must come first, as it guards these reads.
    EXPECT_EQ(data[36], 1);
    EXPECT_EQ(data[37], 2);
    EXPECT_EQ(data[38], 3);
    EXPECT_EQ(data[39], 4);
    DeleteObject(material);
}
