// SDL2 is loaded at the first call of the engine's, not at the start of a
// program that links the shell.

#include <SDL.h>
#include <gtest/gtest.h>

#include <link.h>

#include <cstring>
#include <string>

namespace
{
bool SDLIsMapped()
{
    bool mapped = false;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* found)
        {
            if (info->dlpi_name != nullptr && std::strstr(info->dlpi_name, "libSDL2") != nullptr)
                *static_cast<bool*>(found) = true;
            return 0;
        },
        &mapped);
    return mapped;
}

// Taken before main, whatever test of the program runs first.
const bool gSDLMappedAtStart = SDLIsMapped();
} // namespace

TEST(SDLLibraryTest, SDL2IsLoadedAtTheFirstCallAndThenAnswersAsItself)
{
    EXPECT_FALSE(gSDLMappedAtStart);
    SDL_GetTicks64();
    EXPECT_TRUE(SDLIsMapped());
    // The library's own answers come back: its clock runs and its error
    // text is its own.
    ASSERT_EQ(0, SDL_InitSubSystem(SDL_INIT_EVENTS));
    EXPECT_NE(0u, SDL_WasInit(SDL_INIT_EVENTS));
    SDL_Event event;
    std::memset(&event, 0, sizeof(event));
    event.type = SDL_USEREVENT;
    event.user.code = 42;
    ASSERT_EQ(1, SDL_PushEvent(&event));
    SDL_Event got;
    ASSERT_EQ(1, SDL_PollEvent(&got));
    EXPECT_EQ(Uint32(SDL_USEREVENT), got.type);
    EXPECT_EQ(42, got.user.code);
    EXPECT_EQ(-1, SDL_JoystickDetachVirtual(12345));
    EXPECT_STRNE("", SDL_GetError());
    EXPECT_EQ(std::string::npos, std::string(SDL_GetError()).find("could not be loaded"));
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}
