/*
 * A stand-alone texture for tests that keeps its users in a vector, where each user stores its own
 * index so that it can be removed without a search.
 */
#pragma once

#include <vector>

#include "Runtime/Graphics/TexEnvTexture.h"
#include "Runtime/Shaders/TexEnv.h"

// A texture with the user list textures keep.
class ListedTexture : public TexEnvTexture
{
public:
    ListedTexture(TextureID id, int dimension, int width, int height)
        : m_ID(id), m_Dimension(dimension), m_Width(width), m_Height(height)
    {
    }
    ~ListedTexture() override
    {
        // Removing from the back detaches the users without moving others, so none keeps a pointer
        // to the destroyed texture.
        while (!users.empty())
            RemoveTexEnvUser(users.back(), int(users.size()) - 1);
    }
    TextureID GetTextureID() const override { return m_ID; }
    int GetDimension() const override { return m_Dimension; }
    float GetTexelSizeX() const override { return 1.0f / float(m_Width); }
    float GetTexelSizeY() const override { return 1.0f / float(m_Height); }
    float GetUVScaleX() const override { return uvScaleX; }
    float GetUVScaleY() const override { return uvScaleY; }
    float GetMipBias() const override { return mipBias; }
    int GetGLWidth() const override { return m_Width; }
    int GetGLHeight() const override { return m_Height; }
    void AddTexEnvUser(TexEnv* texEnv) override
    {
        texEnv->SetRegistration(this, int(users.size()));
        users.push_back(texEnv);
    }
    void RemoveTexEnvUser(TexEnv* texEnv, int index) override
    {
        // The last user fills the gap: removing index 0 from A, B, C leaves C, B, with C told its
        // new index. If the removed user is itself the last one, it is briefly registered again,
        // so its own registration must be cleared at the end.
        users[index] = users.back();
        users[index]->SetRegistration(this, index);
        users.pop_back();
        texEnv->SetRegistration(nullptr, 0);
    }

    std::vector<TexEnv*> users;
    float uvScaleX = 1.0f, uvScaleY = 1.0f, mipBias = 0.0f;

private:
    TextureID m_ID;
    int m_Dimension, m_Width, m_Height;
};
