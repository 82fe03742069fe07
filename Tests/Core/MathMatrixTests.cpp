/*
 * Checks the 4x4 and 3x3 matrix types against values worked out by hand or recomputed with a plain
 * triple loop. Helpers build inputs from row-ordered literals, form a reference product and
 * compare element by element. Flat indices such as m[12] run down the columns, so translation sits
 * in elements 12 to 14, while Get(r, c) takes row then column. Several outputs are filled
 * beforehand, which shows whether a failing or empty call writes them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Rotations.h"

namespace
{
// Takes the values in reading order, so a four-line literal looks like the matrix on paper.
// rows[1] lands in row 0, column 1, which is flat element 4.
Matrix4x4f MatrixFromRows(const float rows[16])
{
    Matrix4x4f m;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m.Get(r, c) = rows[4 * r + c];
    return m;
}

// Sums in double and rounds to float once per element. The separate result lets a and b be the
// same object, as in Product(m, m).
Matrix4x4f Product(const Matrix4x4f& a, const Matrix4x4f& b)
{
    Matrix4x4f out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
        {
            double sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += double(a.Get(r, k)) * double(b.Get(k, c));
            out.Get(r, c) = float(sum);
        }
    return out;
}

Matrix4x4f Identity()
{
    Matrix4x4f m;
    m.SetIdentity();
    return m;
}

bool AllZero(const Matrix4x4f& m)
{
    for (float e : m.m_Data)
        if (e != 0.0f)
            return false;
    return true;
}

// The index printed on failure is the flat one: element 12 is row 0, column 3. The tolerance is
// absolute, and 0 demands equal values.
void ExpectNearMatrix(const Matrix4x4f& actual, const Matrix4x4f& expected, float tolerance)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "element " << i;
}

Quaternionf SomeRotation()
{
    Quaternionf q;
    EulerToQuaternion(Vector3f(0.4f, -1.2f, 2.5f), q);
    return q;
}
}

// The output starts as identity, so finding zeros shows that the failed call cleared it.
TEST(MathMatrix, FullInverseOfZeroFirstColumnFailsWithZeros)
{
    const float rows[16] = { 0, 1, 2, 3,
                             0, 5, 6, 7,
                             0, 9, 1, 2,
                             0, 3, 4, 5 };
    Matrix4x4f m = MatrixFromRows(rows);
    Matrix4x4f inverse = Identity();
    EXPECT_FALSE(InvertMatrix4x4Full(m, inverse));
    EXPECT_TRUE(AllZero(inverse));
}

// The inverse of a permutation matrix is its transpose. This one is not symmetric, so returning
// the input unchanged would fail.
TEST(MathMatrix, FullInverseOfPermutationPivots)
{
    // Row 0 has a zero in column 0, so elimination only works after swapping rows.
    const float rows[16] = { 0, 1, 0, 0,
                             0, 0, 0, 1,
                             1, 0, 0, 0,
                             0, 0, 1, 0 };
    Matrix4x4f m = MatrixFromRows(rows);
    Matrix4x4f inverse;
    ASSERT_TRUE(InvertMatrix4x4Full(m, inverse));
    Matrix4x4f transposed = m;
    transposed.Transpose();
    ExpectNearMatrix(inverse, transposed, 0.0f);
}

TEST(MathMatrix, FullInverseInPlaceOfGeneralMatrix)
{
    std::mt19937 random(1234);
    std::uniform_real_distribution<float> value(-3.0f, 3.0f);
    for (int trial = 0; trial < 20; ++trial)
    {
        Matrix4x4f m;
        for (float& e : m.m_Data)
            e = value(random);
        // Nearly singular matrices can magnify rounding beyond the 2e-4 tolerance below.
        if (std::fabs(m.GetDeterminant()) < 0.5)
            continue;
        Matrix4x4f inverse = m;
        // Input and output are one object here; m stays intact for the check.
        ASSERT_TRUE(InvertMatrix4x4Full(inverse, inverse));
        ExpectNearMatrix(Product(m, inverse), Identity(), 2e-4f);
    }
}

TEST(MathMatrix, AffineInverseRefusesNearlySingularScale)
{
    struct Case { float scale; bool invertible; };
    // The 3x3 determinant is the scale cubed, about 1e-15 for the refused case and 1e-12 for the
    // accepted one.
    for (Case c : { Case{ 1e-5f, false }, Case{ 1e-4f, true } })
    {
        Matrix4x4f m;
        m.SetScale(Vector3f(c.scale, c.scale, c.scale));
        Matrix4x4f inverse = Identity();
        EXPECT_EQ(InvertMatrix3x4(m, inverse), c.invertible) << c.scale;
        // The inverse element is near 10000, where floats lie about 0.001 apart. Multiplying by
        // the scale brings it to 1, where 1e-6 is meaningful.
        if (c.invertible)
            EXPECT_NEAR(inverse[0] * c.scale, 1.0f, 1e-6f);
        else
            EXPECT_TRUE(AllZero(inverse));
    }
}

TEST(MathMatrix, AffineInverseUndoesTRS)
{
    Matrix4x4f m;
    m.SetTRS(Vector3f(1, -2, 3), SomeRotation(), Vector3f(2, 0.5f, 3));
    Matrix4x4f inverse;
    ASSERT_TRUE(InvertMatrix3x4(m, inverse));
    ExpectNearMatrix(Product(inverse, m), Identity(), 1e-5f);
    EXPECT_EQ(inverse.Get(3, 3), 1.0f);
}

TEST(MathMatrix, ProductWithItselfSquares)
{
    Matrix4x4f m;
    m.SetTRS(Vector3f(1, 2, 3), SomeRotation(), Vector3f(1, 2, 1));
    // Formed first because m is overwritten. In m *= m, storing elements too early would corrupt
    // later sums.
    Matrix4x4f expected = Product(m, m);
    m *= m;
    ExpectNearMatrix(m, expected, 1e-5f);
}

TEST(MathMatrix, AffineProductMatchesFullProduct)
{
    Matrix4x4f a, b, out;
    a.SetTRS(Vector3f(1, 2, 3), SomeRotation(), Vector3f(2, 2, 2));
    b.SetTRS(Vector3f(-4, 0, 1), Conjugate(SomeRotation()), Vector3f(1, 3, 1));
    // Rows 3 of the inputs are never read.
    a.Get(3, 0) = 99.0f;
    b.Get(3, 1) = -99.0f;
    MultiplyMatrices3x4(a, b, out);
    // Product does read row 3, so the zeros go back before the reference is formed.
    a.Get(3, 0) = 0.0f;
    b.Get(3, 1) = 0.0f;
    ExpectNearMatrix(out, Product(a, b), 1e-5f);
}

// A length of 1.00001 counts as 1 under the 0.0001 tolerance. Unequal lengths, including a zero
// one, report a scale of 1.
TEST(MathMatrix, ClassifyScale)
{
    struct Case { Vector3f lengths; int expected; float expectedScale; };
    const Case cases[] = {
        { Vector3f(1.00001f, 1, 1), kNoScaleTransform, 1.0f },
        { Vector3f(2, 2, 2), kUniformScaleTransform, 2.0f },
        { Vector3f(1, 2, 1), kNonUniformScaleTransform, 1.0f },
        { Vector3f(0, 3, 3), kNonUniformScaleTransform, 1.0f },
    };
    for (const Case& c : cases)
    {
        Matrix4x4f m;
        m.SetTRS(Vector3f(5, 6, 7), SomeRotation(), c.lengths);
        float scale = -1.0f;
        EXPECT_EQ(ClassifyMatrixScale(m, scale, 0.0001f), c.expected) << c.lengths.x << " " << c.lengths.y;
        EXPECT_NEAR(scale, c.expectedScale, 1e-5f);
    }
}

// The difference must be below the tolerance, not equal to it: identical matrices fail at 0
// because 0 < 0 is false.
TEST(MathMatrix, CompareApproximatelyIsStrict)
{
    Matrix4x4f a = Identity();
    Matrix4x4f b = a;
    EXPECT_FALSE(CompareApproximately(a, b, 0.0f));
    EXPECT_TRUE(CompareApproximately(a, b, 1e-6f));
    b[7] = 0.5f;
    EXPECT_FALSE(CompareApproximately(a, b, 0.5f));
    EXPECT_TRUE(CompareApproximately(a, b, 0.50001f));
}

TEST(MathMatrix, PerspectiveNinetyDegrees)
{
    Matrix4x4f m;
    // With near 1 and far 3, element 10 is -(3 + 1) / (3 - 1) = -2 and element 14 is -2 * 3 * 1 /
    // (3 - 1) = -3.
    m.SetPerspective(90.0f, 1.0f, 1.0f, 3.0f);
    EXPECT_NEAR(m[0], 1.0f, 1e-6f);
    EXPECT_NEAR(m[5], 1.0f, 1e-6f);
    EXPECT_EQ(m[10], -2.0f);
    EXPECT_EQ(m[14], -3.0f);
    EXPECT_EQ(m[11], -1.0f);
    for (int i : { 1, 2, 3, 4, 6, 7, 8, 9, 12, 13, 15 })
        EXPECT_EQ(m[i], 0.0f) << i;

    // Near and far planes land on -1 and +1 after the divide by w.
    for (auto [z, ndc] : { std::pair{ -1.0f, -1.0f }, std::pair{ -3.0f, 1.0f } })
    {
        // At z = -3 the clip z is 6 - 3 = 3 and w is 3, which gives 1.
        float clipZ = m[10] * z + m[14];
        float clipW = m[11] * z;
        EXPECT_NEAR(clipZ / clipW, ndc, 1e-6f);
    }

    Matrix4x4f wide;
    wide.SetPerspective(90.0f, 2.0f, 1.0f, 3.0f);
    EXPECT_NEAR(wide[0], 0.5f, 1e-6f);
}

TEST(MathMatrix, OrthoAndFrustumMapTheirBoxToClipSpace)
{
    Matrix4x4f ortho;
    // Near and far are positive distances, so the box spans z = -1 to -11. In x the factor is 2 /
    // 8 and the offset -0.5, which takes -2 to -1 and 6 to 1.
    ortho.SetOrtho(-2, 6, -1, 3, 1, 11);
    Vector3f lo = ortho.MultiplyPoint3(Vector3f(-2, -1, -1));
    Vector3f hi = ortho.MultiplyPoint3(Vector3f(6, 3, -11));
    EXPECT_NEAR(lo.x, -1, 1e-6f); EXPECT_NEAR(lo.y, -1, 1e-6f); EXPECT_NEAR(lo.z, -1, 1e-6f);
    EXPECT_NEAR(hi.x, 1, 1e-6f); EXPECT_NEAR(hi.y, 1, 1e-6f); EXPECT_NEAR(hi.z, 1, 1e-6f);
    EXPECT_EQ(ortho[15], 1.0f);

    // Top comes before bottom in the frustum's arguments.
    Matrix4x4f frustum;
    // Elements 0 and 5 are 2 * near / extent = 2 / 4. Element 8 is (3 - 1) / 4, the shift of an
    // off-centre frustum. Swapping top and bottom would make element 5 negative.
    frustum.SetFrustum(-1, 3, 2, -2, 1, 5);
    EXPECT_FLOAT_EQ(frustum[0], 0.5f);
    EXPECT_FLOAT_EQ(frustum[5], 0.5f);
    EXPECT_FLOAT_EQ(frustum[8], 0.5f);
    EXPECT_FLOAT_EQ(frustum[9], 0.0f);
    EXPECT_FLOAT_EQ(frustum[10], -1.5f);
    EXPECT_FLOAT_EQ(frustum[14], -2.5f);
    EXPECT_EQ(frustum[11], -1.0f);
    EXPECT_EQ(frustum[15], 0.0f);
}

TEST(MathMatrix, TRSAndInverseTR)
{
    Matrix4x4f trs;
    trs.SetTRS(Vector3f(7, 8, 9), Quaternionf::identity(), Vector3f(2, 3, 4));
    EXPECT_EQ(trs[0], 2.0f);
    EXPECT_EQ(trs[5], 3.0f);
    EXPECT_EQ(trs[10], 4.0f);
    EXPECT_EQ(trs[15], 1.0f);
    EXPECT_EQ(trs[12], 7.0f);

    Vector3f p(1, -5, 2);
    Quaternionf q = SomeRotation();
    Matrix4x4f tr, inverse;
    tr.SetTR(p, q);
    // Takes the same forward position and rotation as SetTR and does the inverting itself.
    inverse.SetTRInverse(p, q);
    ExpectNearMatrix(Product(inverse, tr), Identity(), 1e-5f);
}

// The base has rotation and unequal scale, so multiplying in the other order would give a
// different matrix.
TEST(MathMatrix, ScaleAndTranslateMultiplyOnTheRight)
{
    Matrix4x4f base;
    base.SetTRS(Vector3f(1, 2, 3), SomeRotation(), Vector3f(1, 2, 3));

    Matrix4x4f scaled = base, scale;
    scaled.Scale(Vector3f(2, 3, 4));
    scale.SetScale(Vector3f(2, 3, 4));
    ExpectNearMatrix(scaled, Product(base, scale), 1e-5f);

    Matrix4x4f translated = base, translate;
    translated.Translate(Vector3f(-1, 5, 2));
    translate.SetTranslate(Vector3f(-1, 5, 2));
    ExpectNearMatrix(translated, Product(base, translate), 1e-5f);
}

TEST(MathMatrix, RowsAxesAndThreeByThree)
{
    Matrix4x4f rows;
    rows.SetRows(Vector3f(1, 2, 3), Vector3f(4, 5, 6), Vector3f(7, 8, 9));
    EXPECT_EQ(rows.Get(0, 2), 3.0f);
    EXPECT_EQ(rows.Get(2, 0), 7.0f);
    EXPECT_EQ(rows.Get(3, 3), 1.0f);
    EXPECT_EQ(rows.Get(0, 3), 0.0f);

    Matrix4x4f axes;
    // The three vectors become columns, not rows. The point (0, 1, 0) lands on position plus
    // second axis: (10 + 4, 11 + 5, 12 + 6).
    axes.SetPositionAndAxes(Vector3f(10, 11, 12), Vector3f(1, 2, 3), Vector3f(4, 5, 6), Vector3f(7, 8, 9));
    EXPECT_EQ(axes.MultiplyPoint3(Vector3f(0, 1, 0)), Vector3f(14, 16, 18));
    EXPECT_EQ(axes.Get(3, 1), 0.0f);
    EXPECT_EQ(axes.Get(3, 3), 1.0f);

    Matrix3x3f extracted = ExtractMatrix3x3(axes);
    EXPECT_EQ(extracted.Get(1, 2), 8.0f);
    Matrix4x4f widened;
    widened.SetFromMatrix3x3(extracted);
    EXPECT_EQ(widened.Get(1, 2), 8.0f);
    EXPECT_EQ(widened.Get(0, 3), 0.0f);
    EXPECT_EQ(widened.Get(3, 3), 1.0f);
}

TEST(MathMatrix, ThreeByThreeInverse)
{
    Matrix3x3f m;
    // The determinant is 3 * (2 * 1 - 1 * 1) = 3, and the inverse has rows (1, 0, -1), (0, 1/3,
    // 0), (-1, 0, 2).
    m.SetRows(Vector3f(2, 0, 1), Vector3f(0, 3, 0), Vector3f(1, 0, 1));
    Matrix3x3f inverse = m;
    ASSERT_TRUE(inverse.Invert());
    Matrix3x3f product = m;
    product *= inverse;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(product.Get(r, c), r == c ? 1.0f : 0.0f, 1e-6f);

    Matrix3x3f inverseTranspose = m;
    ASSERT_TRUE(inverseTranspose.InvertTranspose());
    EXPECT_NEAR(inverseTranspose.Get(0, 2), inverse.Get(2, 0), 1e-6f);

    Matrix3x3f singular;
    // The second row is twice the first. Invert works in place, so on failure the input is lost
    // and replaced by zeros.
    singular.SetRows(Vector3f(1, 2, 3), Vector3f(2, 4, 6), Vector3f(0, 0, 1));
    EXPECT_FALSE(singular.Invert());
    for (float e : singular.m_Data)
        EXPECT_EQ(e, 0.0f);
}

TEST(MathMatrix, DeterminantInDouble)
{
    Matrix4x4f m;
    // Rotation contributes a factor of 1 and translation nothing, which leaves the product of the
    // scales: 2 * 3 * -4 = -24.
    m.SetTRS(Vector3f(4, 5, 6), SomeRotation(), Vector3f(2, 3, -4));
    EXPECT_NEAR(m.GetDeterminant(), -24.0, 1e-4);
    const float rows[16] = { 0, 1, 0, 0,
                             1, 0, 0, 0,
                             0, 0, 1, 0,
                             0, 0, 0, 1 };
    EXPECT_EQ(MatrixFromRows(rows).GetDeterminant(), -1.0);
}

TEST(MathMatrix, ArrayTransformsHonourStrides)
{
    Matrix4x4f m;
    m.SetTRS(Vector3f(1, 2, 3), SomeRotation(), Vector3f(2, 2, 2));
    const Vector3f points[3] = { Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(3, -2, 5) };

    Vector3f packed[3], packedVectors[3];
    TransformPoints3x4Packed(m, points, packed, 3);
    TransformVectors3x3Packed(m, points, packedVectors, 3);

    // A stride of 16 bytes with a sentinel after each vector.
    struct Padded { Vector3f v; float sentinel; };
    Padded strided[3], stridedVectors[3];
    for (Padded& p : strided) p.sentinel = 42.0f;
    for (Padded& p : stridedVectors) p.sentinel = 42.0f;
    // Strides are in bytes, separate for source and destination. Writing four floats per vector
    // instead of three would hit the sentinel.
    TransformPoints3x4(m, points, sizeof(Vector3f), &strided[0].v, sizeof(Padded), 3);
    TransformVectors3x3(m, points, sizeof(Vector3f), &stridedVectors[0].v, sizeof(Padded), 3);

    for (int i = 0; i < 3; ++i)
    {
        Vector3f point = m.MultiplyPoint3(points[i]);
        Vector3f vector = m.MultiplyVector3(points[i]);
        EXPECT_EQ(packed[i], point);
        EXPECT_EQ(strided[i].v, point);
        EXPECT_EQ(packedVectors[i], vector);
        EXPECT_EQ(stridedVectors[i].v, vector);
        EXPECT_EQ(strided[i].sentinel, 42.0f);
        EXPECT_EQ(stridedVectors[i].sentinel, 42.0f);
    }

    // The count is signed, and both 0 and -1 have to leave the destination alone.
    Vector3f untouched(9, 9, 9);
    TransformPoints3x4Packed(m, points, &untouched, 0);
    TransformPoints3x4(m, points, 12, &untouched, 12, -1);
    EXPECT_EQ(untouched, Vector3f(9, 9, 9));
}
