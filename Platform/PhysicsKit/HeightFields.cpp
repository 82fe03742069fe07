/*
 * Loads a grid of 16-bit heights, casts rays against the triangles it spans and manages the
 * field's lifetime in the SDK. loadFromDesc stores the samples row by row plus a second copy of
 * the heights column by column, then rebuilds the actors whose shapes use the field. Raycast reads
 * the first copy and narrows the grid to the cells under the ray before testing triangles. A
 * release while shapes still use the field is only recorded; Unreference completes it when the
 * last user goes.
 */
#include <algorithm>
#include <cmath>

#include "Platform/PhysicsKit/KitObjects.h"

bool KitHeightField::IsValid(const NxHeightFieldDesc& desc)
{
    // The sample count is multiplied in 64 bits so that it cannot wrap before the cap: 65536 x
    // 65536 would be 0 in 32 bits. The stride must cover the four bytes read per sample.
    return desc.format == NX_HF_S16_TM && desc.nbRows >= 2 && desc.nbColumns >= 2 && desc.samples != nullptr &&
           desc.sampleStride >= 4 && uint64_t(desc.nbRows) * desc.nbColumns <= (uint64_t(1) << 28);
}

bool KitHeightField::loadFromDesc(const NxHeightFieldDesc& desc)
{
    // Checked before any member changes, so a rejected description leaves the field as it was.
    if (!IsValid(desc))
    {
        KIT_ERROR("Height field description is not valid");
        return false;
    }
    m_Rows = desc.nbRows;
    m_Columns = desc.nbColumns;
    const size_t count = size_t(m_Rows) * m_Columns;
    m_Samples.resize(count);
    m_Transposed.resize(count);
    const auto* bytes = static_cast<const unsigned char*>(desc.samples);
    m_MinHeight = 32767;
    m_MaxHeight = -32768;
    for (size_t i = 0; i < count; ++i)
    {
        NxU32 word;
        // Copied bytewise because the caller's stride may leave a sample unaligned.
        std::memcpy(&word, bytes + i * desc.sampleStride, sizeof(word));
        m_Samples[i] = word;
        const short height = short(int16_t(word & 0xFFFF));
        const size_t row = i / m_Columns, column = i % m_Columns;
        // With 2 rows and 3 columns, sample 4 is row 1, column 1 and lands at 1 * 2 + 1 = 3.
        m_Transposed[column * m_Rows + row] = height;
        m_MinHeight = std::min(m_MinHeight, height);
        m_MaxHeight = std::max(m_MaxHeight, height);
    }
    // The arrays may have moved and the height range changed, so shapes built on the old data are
    // remade.
    for (KitShape* user : m_Users)
        user->m_Actor.Rebuild();
    return true;
}

NxU32 KitHeightField::getSample(NxU32 row, NxU32 column) const
{
    if (row >= m_Rows || column >= m_Columns)
        return 0;
    return m_Samples[size_t(row) * m_Columns + column];
}

bool KitHeightField::Raycast(const RayD& ray, double maxDist, float heightScale, float rowScale, float columnScale,
                             RayHitD& hit, NxU32& faceID) const
{
    if (m_Rows < 2 || m_Columns < 2 || !(rowScale > 0) || !(columnScale > 0))
        return false;
    // The cells under the ray's segment, as a rectangle of the grid.
    const double end[3] = {ray.o[0] + ray.d[0] * maxDist, 0, ray.o[2] + ray.d[2] * maxDist};
    auto cellRange = [](double a, double b, double scale, NxU32 cells, long& low, long& high) {
        // In units of cells: from 2.5 to 7 at scale 2 gives 1.25 to 3.5, so cells 1 to 3. The
        // negated tests below also turn away NaN.
        const double lo = std::min(a, b) / scale, hi = std::max(a, b) / scale;
        if (!(hi >= 0) || !(lo <= double(cells)))
            return false;
        low = long(std::max(0.0, std::floor(lo)));
        high = long(std::min(double(cells) - 1, std::floor(hi)));
        return low <= high;
    };
    long r0, r1, c0, c1;
    if (!cellRange(ray.o[0], end[0], rowScale, m_Rows - 1, r0, r1) ||
        !cellRange(ray.o[2], end[2], columnScale, m_Columns - 1, c0, c1))
        return false;
    bool found = false;
    // Shrinks with each hit, so a later triangle has to be nearer to replace it.
    double best = maxDist;
    for (long r = r0; r <= r1; ++r)
        for (long c = c0; c <= c1; ++c)
        {
            auto vertex = [&](long vr, long vc, double out[3]) {
                out[0] = double(vr) * rowScale;
                out[1] = double(Height(NxU32(vr), NxU32(vc))) * heightScale;
                out[2] = double(vc) * columnScale;
            };
            double p00[3], p10[3], p01[3], p11[3];
            vertex(r, c, p00);
            vertex(r + 1, c, p10);
            vertex(r, c + 1, p01);
            vertex(r + 1, c + 1, p11);
            // A row has one cell fewer than it has samples: with 4 columns, cell (2, 1) is 2 * 3 +
            // 1 = 7, giving faces 14 and 15.
            const NxU32 cell = NxU32(r) * (m_Columns - 1) + NxU32(c);
            RayHitD candidate;
            // Both triangles face up; the diagonal runs from (r, c) to (r + 1, c + 1).
            if (RayTriangle(ray, p00, p11, p10, best, candidate))
            {
                found = true;
                best = candidate.t;
                hit = candidate;
                faceID = 2 * cell;
            }
            if (RayTriangle(ray, p00, p01, p11, best, candidate))
            {
                found = true;
                best = candidate.t;
                hit = candidate;
                faceID = 2 * cell + 1;
            }
        }
    return found;
}

NxHeightField* KitSDK::createHeightField(const NxHeightFieldDesc& desc)
{
    auto* field = new KitHeightField();
    if (!field->loadFromDesc(desc))
    {
        delete field;
        return nullptr;
    }
    m_HeightFields.push_back(field);
    return field;
}

void KitSDK::releaseHeightField(NxHeightField& heightField)
{
    auto* field = static_cast<KitHeightField*>(&heightField);
    auto it = std::find(m_HeightFields.begin(), m_HeightFields.end(), field);
    if (it == m_HeightFields.end())
        return;
    if (!field->m_Users.empty())
    {
        field->m_Released = true;
        return;
    }
    m_HeightFields.erase(it);
    delete field;
}

void KitSDK::Unreference(KitHeightField* field, KitShape* user)
{
    field->m_Users.erase(user);
    // With no users left, releaseHeightField now takes its deleting path.
    if (field->m_Users.empty() && field->m_Released)
    {
        field->m_Released = false;
        releaseHeightField(*field);
    }
}
