/*
 * Checks the tree of nodes that generating a type tree yields for test objects: names, byte sizes,
 * flags, numbering and offsets. GenerateTypeTree runs an object's fields through the transfer, and
 * one test drives TypeTreeTransfer by hand instead. Nodes are looked up by dotted paths below the
 * root, such as m_Text.Array.size, and mostly compared through ExpectShapes. A byte size of -1
 * stands for a size that varies with the content.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Serialize/ObjectMemoryTransfer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Tests/Objects/ObjectTestEnvironment.h"
#include "Tests/Serialize/SerializeTestClasses.h"

using namespace SerializeTests;

namespace
{
// Steps through the children one by one without a bounds check, so index has to be below their
// number.
const TypeTree& Child(const TypeTree& node, size_t index)
{
    auto it = node.m_Children.begin();
    std::advance(it, index);
    return *it;
}

// Meaningful only for a field that lies inside the object itself, not for data the field points
// to.
int OffsetOf(const Object* object, const void* field)
{
    return int(static_cast<const char*>(field) - reinterpret_cast<const char*>(object));
}

struct NodeShape
{
    const char* path;
    const char* typeName;
    int byteSize;
    uint32_t metaFlags;
};

// Returns nothing because a fatal gtest assertion needs a void function. A missing node ends only
// this helper, skipping the remaining shapes; the calling test goes on.
void ExpectShapes(const TypeTree& root, const std::vector<NodeShape>& shapes)
{
    for (const NodeShape& shape : shapes)
    {
        const TypeTree* node = TypeTree::FindByPath(root, shape.path);
        ASSERT_NE(node, nullptr) << shape.path;
        EXPECT_EQ(node->m_TypeName, shape.typeName) << shape.path;
        EXPECT_EQ(node->m_ByteSize, shape.byteSize) << shape.path;
        EXPECT_EQ(node->m_MetaFlags, shape.metaFlags) << shape.path;
    }
}
} // namespace

TEST(TypeTree, AStringMakesBaseVariableSizedAndMarksItsAlignedArray)
{
    Font* font = CreateTestObject<Font>();
    TypeTree tree;
    GenerateTypeTree(*font, tree, kTransferNoFlags);

    EXPECT_EQ(tree.m_FieldName, "Base");
    EXPECT_EQ(tree.m_TypeName, "Font");
    EXPECT_EQ(tree.m_ByteSize, -1);
    EXPECT_EQ(tree.m_MetaFlags, uint32_t(kMetaChildAligned));
    EXPECT_EQ(tree.m_Parent, nullptr);
    ASSERT_EQ(tree.m_Children.size(), 3u);
    // The alignment sits on the string's Array node, and the nodes above it, m_Text and Base,
    // carry kMetaChildAligned instead. The variable size climbs the same way: one string makes
    // Base -1 although the other two fields have fixed sizes.
    ExpectShapes(tree, {
                           {"m_Number", "int", 4, 0},
                           {"m_Flag", "bool", 1, kMetaAligned},
                           {"m_Text", "string", -1, kMetaChildAligned},
                           {"m_Text.Array", "Array", -1, kMetaAligned},
                           {"m_Text.Array.size", "int", 4, 0},
                           {"m_Text.Array.data", "char", 1, 0},
                       });
    const TypeTree& array = *TypeTree::FindByPath(tree, "m_Text.Array");
    EXPECT_EQ(array.m_IsArray, 1);
    EXPECT_EQ(array.m_Parent, TypeTree::FindByPath(tree, "m_Text"));

    // Nodes are numbered in generation order; fields inside the object know
    // their offsets.
    const char* order[] = {"m_Number", "m_Flag", "m_Text", "m_Text.Array", "m_Text.Array.size", "m_Text.Array.data"};
    EXPECT_EQ(tree.m_Index, 0);
    // A parent is numbered before its children: Base is 0, m_Text is 3, and its array with size
    // and data follows as 4, 5 and 6.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(TypeTree::FindByPath(tree, order[i])->m_Index, i + 1) << order[i];
    EXPECT_EQ(Child(tree, 0).m_ByteOffset, OffsetOf(font, &font->m_Number));
    EXPECT_EQ(Child(tree, 1).m_ByteOffset, OffsetOf(font, &font->m_Flag));
    EXPECT_EQ(tree.m_ByteOffset, 0);
    DeleteObject(font);
}

TEST(TypeTree, FixedSizeFieldsSumIntoBaseAndDebugNodesLoseTheirIndexOnRequest)
{
    Shader* shader = CreateTestObject<Shader>();
    TypeTree tree;
    GenerateTypeTree(*shader, tree, kTransferNoFlags);
    // 4 for the count, 4 for the scale and 12 for the three floats of the position.
    EXPECT_EQ(tree.m_ByteSize, 20);
    ExpectShapes(tree, {
                           {"m_Count", "int", 4, 0},
                           {"m_Scale", "float", 4, kMetaDebugOnly},
                           {"m_Position", "Vector3f", 12, 0x200000},
                           {"m_Position.z", "float", 4, 0x200000},
                       });
    EXPECT_EQ(TypeTree::FindByPath(tree, "m_Scale")->m_Index, 2);

    TypeTree skipping;
    // The debug-only node stays in the tree but gets -1 and uses up no number, so m_Position moves
    // from 3 to 2 and its x follows as 3.
    GenerateTypeTree(*shader, skipping, kTransferSkipDebugIndices);
    EXPECT_EQ(TypeTree::FindByPath(skipping, "m_Count")->m_Index, 1);
    EXPECT_EQ(TypeTree::FindByPath(skipping, "m_Scale")->m_Index, -1);
    EXPECT_EQ(TypeTree::FindByPath(skipping, "m_Position")->m_Index, 2);
    EXPECT_EQ(TypeTree::FindByPath(skipping, "m_Position.x")->m_Index, 3);
    DeleteObject(shader);
}

TEST(TypeTree, ReferencesContainersAndMathTypesTakeTheirShapes)
{
    SerializeTests::Material* material = CreateTestObject<SerializeTests::Material>();
    TypeTree tree;
    GenerateTypeTree(*material, tree, kTransferNoFlags);
    EXPECT_EQ(tree.m_TypeName, "Material");
    EXPECT_EQ(tree.m_Version, 3);
    EXPECT_EQ(Child(tree, 0).m_FieldName, "m_Name");
    // A reference is 8 bytes, two ints of 4, and its strong flag is repeated on the nodes below
    // it, even through a vector down to the element. Flags do not climb that way: m_Color stays 0
    // although its rgba has 1. Alignment depends on the container: m_Bytes carries it on the
    // vector node itself, whereas a string carries it on the Array inside.
    ExpectShapes(tree, {
                           {"m_Name", "string", -1, kMetaChildAligned},
                           {"m_Strong", "PPtr<Object>", 8, kMetaStrongReference},
                           {"m_Strong.m_FileID", "int", 4, kMetaStrongReference},
                           {"m_Strong.m_PathID", "int", 4, kMetaStrongReference},
                           {"m_Weak", "PPtr<Object>", 8, 0},
                           {"m_Children", "vector", -1, kMetaStrongReference},
                           {"m_Children.Array", "Array", -1, kMetaStrongReference},
                           {"m_Children.Array.data", "PPtr<Material>", 8, kMetaStrongReference},
                           {"m_Color", "ColorRGBA", 4, 0},
                           {"m_Color.rgba", "unsigned int", 4, 1},
                           {"m_Weights.Array.data", "pair", 8, 0},
                           {"m_Weights.Array.data.first", "int", 4, 0},
                           {"m_Weights.Array.data.second", "float", 4, 0},
                           {"m_Tags", "set", -1, 0},
                           {"m_Keywords.Array.data", "string", -1, kMetaChildAligned},
                           {"m_Samples", "vector", -1, 0},
                           {"m_Bytes", "vector", -1, kMetaAligned},
                           {"m_Bytes.Array.data", "UInt8", 1, 0},
                           {"m_Small", "UInt16", 2, kMetaAligned},
                       });
    EXPECT_EQ(TypeTree::FindByPath(tree, "m_Color")->m_Version, 2);
    EXPECT_EQ(TypeTree::FindByPath(tree, "m_Position.x")->m_TypeName, "float");
    // A path that matches only in part finds nothing: an unknown last name, an unknown first name,
    // and an empty name behind a trailing dot all answer null.
    EXPECT_EQ(TypeTree::FindByPath(tree, "m_Position.w"), nullptr);
    EXPECT_EQ(TypeTree::FindByPath(tree, "m_Missing.x"), nullptr);
    EXPECT_EQ(TypeTree::FindByPath(tree, "m_Position."), nullptr);
    DeleteObject(material);
}

TEST(TypeTree, TypelessDataIsAnAlignedByteArray)
{
    TypeTree root;
    TypeTreeTransfer transfer(root, kTransferNoFlags);
    unsigned count = 0;
    // The transfer is driven by hand here, so the Base node has to be opened before the data and
    // closed after it.
    transfer.BeginTransfer("Base", "Blob", nullptr, kMetaNone);
    transfer.TransferTypeless(&count, "m_Data", 0x10);
    transfer.EndTransfer();
    // Size and data hang directly below m_Data, with no Array node between. The caller's 0x10 is
    // passed down to both, while the alignment stays on m_Data and shows on the root only as
    // kMetaChildAligned.
    ExpectShapes(root, {
                           {"m_Data", "TypelessData", -1, 0x10 | kMetaAligned},
                           {"m_Data.size", "int", 4, 0x10},
                           {"m_Data.data", "UInt8", 1, 0x10},
                       });
    EXPECT_EQ(root.m_MetaFlags, uint32_t(kMetaChildAligned));
}

TEST(TypeTree, EqualityIgnoresNumberingOffsetsAndTheArrayFlagButNotAlignment)
{
    Font* font = CreateTestObject<Font>();
    TypeTree a, b;
    GenerateTypeTree(*font, a, kTransferNoFlags);
    GenerateTypeTree(*font, b, kTransferNoFlags);
    EXPECT_TRUE(TypeTree::Equals(a, b));

    // The lookup returns a const node, but b itself is not const, so its node may be changed
    // through the cast.
    TypeTree& array = const_cast<TypeTree&>(*TypeTree::FindByPath(b, "m_Text.Array"));
    array.m_Index = 40;
    array.m_ByteOffset = 12;
    array.m_IsArray = 0;
    // Of the flags, the alignment bit makes a difference below; this one does not.
    array.m_MetaFlags |= 0x10;
    EXPECT_TRUE(TypeTree::Equals(a, b));

    array.m_MetaFlags &= ~uint32_t(kMetaAligned);
    EXPECT_FALSE(TypeTree::Equals(a, b));
    // Each change is taken back before the next, so every comparison fails for one reason alone.
    array.m_MetaFlags |= kMetaAligned;
    array.m_Version = 2;
    EXPECT_FALSE(TypeTree::Equals(a, b));
    array.m_Version = 1;
    array.m_FieldName = "Other";
    EXPECT_FALSE(TypeTree::Equals(a, b));

    // This frees the node that array refers to, which must not be touched from here on. The two
    // roots still agree in their own fields; what differs is three children against none.
    b.DestroyChildren();
    EXPECT_FALSE(TypeTree::Equals(a, b));
    DeleteObject(font);
}
