/*
 * Checks the link between a texture and the TexEnv objects that show it, which is stored on both
 * sides. The texture keeps an indexed list of its users, and each environment keeps its texture
 * and its own index in that list. The tests register environments, remove, copy or destroy them,
 * and compare both sides after each change. They also check that mip bias and texel scale pass
 * from the texture to its environments.
 */
#include <gtest/gtest.h>

#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/TexEnv.h"
#include "Tests/Graphics/TextureTestSupport.h"
#include "Tests/Support/EngineLogCapture.h"

using namespace TextureTests;

namespace
{
class TextureEnvironments : public TextureTest
{
protected:
    void SetUp() override
    {
        m_Texture = MakeTexture2D();
        ASSERT_TRUE(m_Texture->InitTexture(4, 4, kTexFormatRGBA32, Texture2D::kInitMipMaps, 1));
    }

    // Registration appends to the list, so the order of these calls decides the indices.
    void Show(TexEnv& env) { env.SetTexture(m_Texture->GetTextureID(), kTexEnvDim2D, m_Texture.get(), nullptr); }

    // Each environment is registered at its position in the list.
    void ExpectUsers(std::initializer_list<TexEnv*> users)
    {
        // The count is compared first, so the loop asks for no index beyond the end of the list.
        ASSERT_EQ(int(users.size()), m_Texture->GetTexEnvUserCount());
        int index = 0;
        for (TexEnv* env : users)
        {
            EXPECT_EQ(env, m_Texture->GetTexEnvUser(index)) << index;
            EXPECT_EQ(m_Texture.get(), env->GetTexture()) << index;
            EXPECT_EQ(index, env->GetRegistrationIndex()) << index;
            ++index;
        }
    }

    ObjectPtr<Texture2D> m_Texture;
};
} // namespace

TEST_F(TextureEnvironments, RemovingMovesTheLastEntryIntoTheFreedIndex)
{
    RecordingGfxDevice device(m_Caps);
    struct Case
    {
        int removed;
        // Positions in envs of the two that remain, in list order. Removing a from a, b, c moves c
        // to index 0 and leaves c, b, hence {2, 1}. Removing c moves nothing, hence {0, 1}.
        int expected[2];
    };
    // The list starts as a, b, c.
    const Case cases[] = {{0, {2, 1}}, {1, {0, 2}}, {2, {0, 1}}};
    for (const Case& c : cases)
    {
        // Declared inside the loop so that each pass ends by destroying them. That empties the
        // list for the next case, as the count after the loop confirms.
        TexEnv envs[3];
        for (TexEnv& env : envs)
            Show(env);
        ExpectUsers({&envs[0], &envs[1], &envs[2]});

        envs[c.removed].SetTexture(0, kTexEnvDimNone, nullptr, nullptr);
        EXPECT_EQ(nullptr, envs[c.removed].GetTexture()) << c.removed;
        // 0 is also the index of a real first entry, so only the null texture tells that an
        // environment is unregistered.
        EXPECT_EQ(0, envs[c.removed].GetRegistrationIndex()) << c.removed;
        ExpectUsers({&envs[c.expected[0]], &envs[c.expected[1]]});
    }
    EXPECT_EQ(0, m_Texture->GetTexEnvUserCount());
}

TEST_F(TextureEnvironments, ACopiedEnvironmentRegistersToo)
{
    RecordingGfxDevice device(m_Caps);
    TexEnv first;
    Show(first);
    {
        // The inner scope ends the copy's life early, and its destructor must take out its own
        // entry and not the original's.
        TexEnv copy(first);
        ExpectUsers({&first, &copy});
    }
    ExpectUsers({&first});
}

TEST_F(TextureEnvironments, AnEnvironmentNotInTheListIsRefusedAndNothingMoves)
{
    RecordingGfxDevice device(m_Caps);
    TexEnv a, b, stranger;
    Show(a);
    Show(b);
    struct Case
    {
        TexEnv* env;
        int index;
    };
    // An unknown environment with a valid index, then a known one with another's index, with the
    // index just past the end of two entries, and with a negative index.
    const Case cases[] = {{&stranger, 0}, {&a, 1}, {&a, 2}, {&a, -1}};
    for (const Case& c : cases)
    {
        EngineLogCapture log;
        m_Texture->RemoveTexEnvUser(c.env, c.index);
        EXPECT_EQ(1, log.Count("not registered")) << c.index;
        ExpectUsers({&a, &b});
    }
}

TEST_F(TextureEnvironments, MipBiasAndUVScaleReachEveryEnvironment)
{
    RecordingGfxDevice device(m_Caps);
    TexEnv a, b;
    Show(a);
    Show(b);
    m_Texture->SetMipBias(-1.5f);
    EXPECT_EQ(-1.5f, a.GetMipBias());
    EXPECT_EQ(-1.5f, b.GetMipBias());
    // Settings applied again carry the bias along.
    a.SetMipBias(3.0f);
    // Overwrites the 3.0 set directly on the environment: the texture's own bias of -1.5 wins.
    m_Texture->ApplySettings();
    EXPECT_EQ(-1.5f, a.GetMipBias());
    // A newly shown environment starts from the texture's bias.
    TexEnv c;
    Show(c);
    EXPECT_EQ(-1.5f, c.GetMipBias());

    // Different scales are set by hand first, so the 1.0 read below can only come from the
    // propagation.
    a.SetTexelScale(0.5f, 0.25f);
    b.SetTexelScale(2.0f, 2.0f);
    m_Texture->PropagateUVScale();
    for (TexEnv* env : {&a, &b})
    {
        EXPECT_EQ(1.0f, env->GetTexelScaleX());
        EXPECT_EQ(1.0f, env->GetTexelScaleY());
    }
}

TEST_F(TextureEnvironments, AReleasedTextureForgetsItsEnvironmentsAndTheyForgetIt)
{
    RecordingGfxDevice device(m_Caps);
    TexEnv a, b;
    Show(a);
    Show(b);
    // The environments outlive the texture here. Their pointers must be cleared now, or their
    // later destructors would reach into a destroyed object.
    m_Texture.reset();
    for (TexEnv* env : {&a, &b})
    {
        EXPECT_EQ(nullptr, env->GetTexture());
        EXPECT_EQ(0, env->GetRegistrationIndex());
    }
    // Showing nothing afterwards touches no texture.
    a.SetTexture(0, kTexEnvDimNone, nullptr, nullptr);
}
