/*
 * Pins down how the small math types describe themselves to a Transfer visitor, and which way
 * rotations turn. RecordingTransfer stands in for a serializer: a type hands it its fields one by
 * one, nested types recurse through its template overload, and the tests then compare names,
 * order, flags and version. The MathConventions tests build rotations by hand and compare them
 * with the library's.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Rotations.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector4.h"

namespace
{
// Records the calls a value type's Transfer makes, and can feed values back
// as a reader would.
struct RecordingTransfer
{
    // Only the value matching the field's type is filled in; the other stays 0. The name is the
    // full dotted path.
    struct Field
    {
        std::string name;
        int metaFlags;
        float floatValue;
        uint32_t wordValue;
    };
    std::vector<Field> fields;
    std::vector<std::string> path;
    int version = 1;
    // One set for the whole recording: flags of nested values are merged in by OR and cannot be
    // told apart from the outer type's.
    int nodeMetaFlags = 0;
    // When set, every uint32 field is overwritten with this value (a read).
    bool readWord = false;
    uint32_t wordToRead = 0;

    void SetVersion(int v) { version = v; }
    void AddMetaFlag(int flags) { nodeMetaFlags |= flags; }

    void Transfer(float& value, const char* name, int metaFlags = 0)
    {
        fields.push_back({ Prefix() + name, metaFlags, value, 0 });
    }
    void Transfer(uint32_t& value, const char* name, int metaFlags = 0)
    {
        // The overwrite comes first, so the recorded word is the one handed to the value.
        if (readWord)
            value = wordToRead;
        fields.push_back({ Prefix() + name, metaFlags, 0.0f, value });
    }
    // Takes types other than float and uint32_t, for which the plain overloads win. The name stays
    // on the path while the value's own fields are visited; without the pop, later siblings would
    // inherit it.
    template<class T>
    void Transfer(T& value, const char* name, int metaFlags = 0)
    {
        path.push_back(name);
        value.Transfer(*this);
        path.pop_back();
    }

    // A path holding m_Center gives "m_Center.", and at top level the prefix is empty.
    std::string Prefix() const
    {
        std::string prefix;
        for (const std::string& p : path)
            prefix += p + ".";
        return prefix;
    }
};

// Each element holds its own flat index, so a recorded value tells which element was read.
Matrix4x4f MakeCountingMatrix()
{
    Matrix4x4f m;
    for (int i = 0; i < 16; ++i)
        m[i] = float(i);
    return m;
}
}

TEST(MathValueTypes, MatrixStoresElementsRowByRowUnderRowColumnNames)
{
    Matrix4x4f m = MakeCountingMatrix();
    RecordingTransfer transfer;
    m.Transfer(transfer);

    ASSERT_EQ(transfer.fields.size(), 16u);
    for (int row = 0; row < 4; ++row)
    {
        for (int column = 0; column < 4; ++column)
        {
            // Fields come row by row while flat indices run down the columns, hence 4 * row +
            // column here and 4 * column + row for the value.
            const RecordingTransfer::Field& field = transfer.fields[4 * row + column];
            EXPECT_EQ(field.name, "e" + std::to_string(row) + std::to_string(column));
            EXPECT_EQ(field.floatValue, float(4 * column + row));
        }
    }
    // "e12" is row 1, column 2: element 9.
    EXPECT_EQ(transfer.fields[6].name, "e12");
    EXPECT_EQ(transfer.fields[6].floatValue, 9.0f);
    EXPECT_STREQ(Matrix4x4f::GetTypeString(), "Matrix4x4f");
}

TEST(MathValueTypes, Color32IsStoredAsLittleEndianWordWithRedLowest)
{
    ColorRGBA32 c(0x11, 0x22, 0x33, 0x44);
    RecordingTransfer writer;
    c.Transfer(writer);
    ASSERT_EQ(writer.fields.size(), 1u);
    EXPECT_EQ(writer.fields[0].name, "rgba");
    EXPECT_EQ(writer.fields[0].metaFlags, 1);
    EXPECT_EQ(writer.fields[0].wordValue, 0x44332211u);
    EXPECT_EQ(writer.version, 2);
    // Transfer can assign to the colour, as the reading case below shows, so writing must leave it
    // as it was.
    EXPECT_EQ(c, ColorRGBA32(0x11, 0x22, 0x33, 0x44));

    RecordingTransfer reader;
    reader.readWord = true;
    reader.wordToRead = 0xDDCCBBAAu;
    c.Transfer(reader);
    EXPECT_EQ(c.r, 0xAA);
    EXPECT_EQ(c.g, 0xBB);
    EXPECT_EQ(c.b, 0xCC);
    EXPECT_EQ(c.a, 0xDD);
    // ColorRGBAf reports the same type string; the single rgba field and version 2 set this type
    // apart.
    EXPECT_STREQ(ColorRGBA32::GetTypeString(), "ColorRGBA");
}

TEST(MathValueTypes, StoredFieldsAndNodeSettings)
{
    struct Case
    {
        const char* typeName;
        std::vector<std::string> fields;
        int version;
        int nodeMetaFlags;
        int fieldMetaFlags;
    };
    // The value arrives as a copy, which gives Transfer a modifiable object though the callers
    // pass temporaries. A failed ASSERT leaves only this lambda, so the remaining types are still
    // checked.
    auto run = [](auto value, const Case& expected) {
        RecordingTransfer transfer;
        value.Transfer(transfer);
        EXPECT_STREQ(decltype(value)::GetTypeString(), expected.typeName);
        ASSERT_EQ(transfer.fields.size(), expected.fields.size()) << expected.typeName;
        for (size_t i = 0; i < expected.fields.size(); ++i)
        {
            EXPECT_EQ(transfer.fields[i].name, expected.fields[i]) << expected.typeName;
            EXPECT_EQ(transfer.fields[i].metaFlags, expected.fieldMetaFlags) << expected.typeName;
        }
        EXPECT_EQ(transfer.version, expected.version) << expected.typeName;
        EXPECT_EQ(transfer.nodeMetaFlags, expected.nodeMetaFlags) << expected.typeName;
    };
    run(Vector2f(1, 2), { "Vector2f", { "x", "y" }, 1, 0x200000, 0 });
    run(Vector3f(1, 2, 3), { "Vector3f", { "x", "y", "z" }, 1, 0x200000, 0 });
    run(Vector4f(1, 2, 3, 4), { "Vector4f", { "x", "y", "z", "w" }, 1, 0x200000, 0 });
    run(Quaternionf(1, 2, 3, 4), { "Quaternionf", { "x", "y", "z", "w" }, 1, 0x200000, 0 });
    run(ColorRGBAf(1, 2, 3, 4), { "ColorRGBA", { "r", "g", "b", "a" }, 1, 0x200000, 1 });
    run(Rectf(1, 2, 3, 4), { "Rectf", { "x", "y", "width", "height" }, 2, 0, 0 });
    // The box's vectors carry their own node flag, which the recorder folds in.
    run(AABB(Vector3f(1, 2, 3), Vector3f(4, 5, 6)),
        { "AABB", { "m_Center.x", "m_Center.y", "m_Center.z", "m_Extent.x", "m_Extent.y", "m_Extent.z" }, 1, 0x200000, 0 });
}

TEST(MathConventions, QuarterTurnAboutYTakesZToX)
{
    // Ry(90 degrees), built by hand from the right-hand rule.
    float angle = 3.14159265f * 0.5f;
    Matrix3x3f ry;
    ry.SetRows(Vector3f(std::cos(angle), 0, std::sin(angle)),
               Vector3f(0, 1, 0),
               Vector3f(-std::sin(angle), 0, std::cos(angle)));
    // The third column is (sin, 0, cos), so +Z goes to (1, 0, 0) at 90 degrees.
    Vector3f rotated = ry.MultiplyVector3(Vector3f(0, 0, 1));
    EXPECT_NEAR(rotated.x, 1.0f, 1e-6f);
    EXPECT_NEAR(rotated.y, 0.0f, 1e-6f);
    EXPECT_NEAR(rotated.z, 0.0f, 1e-6f);

    // A quaternion holds the half angle, here 45 degrees.
    float s = std::sin(3.14159265f / 4.0f);
    float c = std::cos(3.14159265f / 4.0f);
    Matrix3x3f fromQuaternion;
    QuaternionToMatrix3x3(Quaternionf(0, s, 0, c), fromQuaternion);
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(fromQuaternion[i], ry[i], 1e-6f) << i;
}

TEST(MathConventions, EulerAnglesTurnAboutZThenXThenY)
{
    Vector3f euler(0.1f, 0.2f, 0.3f);
    Quaternionf q;
    EulerToQuaternion(euler, q);

    // Index 0 to 2 selects x, y or z for the sine of the half angle; w holds the cosine.
    auto axisRotation = [](int axis, float angle) {
        Quaternionf r(0, 0, 0, std::cos(angle * 0.5f));
        r[axis] = std::sin(angle * 0.5f);
        return r;
    };
    Vector3f p(0.3f, -0.7f, 1.1f);
    Matrix3x3f combined;
    QuaternionToMatrix3x3(q, combined);
    Vector3f expected = p;
    // The turns are applied to the point one after another, each with the euler component of its
    // own axis.
    for (auto [axis, angle] : { std::pair{ 2, 0.3f }, std::pair{ 0, 0.1f }, std::pair{ 1, 0.2f } })
    {
        Matrix3x3f step;
        QuaternionToMatrix3x3(axisRotation(axis, angle), step);
        expected = step.MultiplyVector3(expected);
    }
    Vector3f actual = combined.MultiplyVector3(p);
    EXPECT_NEAR(actual.x, expected.x, 1e-6f);
    EXPECT_NEAR(actual.y, expected.y, 1e-6f);
    EXPECT_NEAR(actual.z, expected.z, 1e-6f);

    // The same as the Hamilton product qy * qx * qz.
    Quaternionf product = axisRotation(1, 0.2f) * axisRotation(0, 0.1f) * axisRotation(2, 0.3f);
    // Compared without allowing for -q, so EulerToQuaternion must return the same sign as this
    // product.
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(product[i], q[i], 1e-6f);
}
