#pragma once

#include <vector>

#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Objects/PPtr.h"

// A Texture2D of six square power-of-two faces, stored as six images with
// their mip chains and uploaded as one cube texture. It remembers the six 2D
// textures it was made from (stored, read by nothing else).
class Cubemap : public Texture2D
{
    DECLARE_OBJECT_CLASS(Cubemap, Texture2D)

public:
    Cubemap(MemoryLabel label, ObjectCreationMode mode);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    int GetDimension() const override { return kTexDimCUBE; }
    // Refuses non-power-of-two and non-square sizes with a message; the
    // image count is always 6.
    bool InitTexture(int width, int height, int format, int flags, int imageCount,
                     uintptr_t nativeTexture = 0) override;
    void UploadTexture(bool recreate) override;
    void RebuildMipMap() override;

    std::vector<PPtr<Texture2D>>& GetSourceTextures() { return m_SourceTextures; }

protected:
    ~Cubemap() override;

private:
    std::vector<PPtr<Texture2D>> m_SourceTextures;
};
