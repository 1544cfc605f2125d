// Damaged files that once crashed, hung or ran away with memory in the game's loaders, kept
// from fuzzing: each now gives the quiet failure of a missing file, and the layer goes on.
#include "platform/Sound.h"
#include "render/TextureImage.h"
#include "testbed/ScratchFolder.h"

#include <SDL.h>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::vector<std::string> DamagedFiles(const std::string& extension)
{
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(SKARNHOLT_TEST_DATA_DIR "/damaged"))
        if (entry.path().extension() == extension)
            found.push_back(entry.path().string());
    return found;
}

class DamagedSound : public testing::Test {
protected:
    void SetUp() override
    {
        // SDL's disk driver mixes into a file at a buffer a millisecond, some ninety times
        // faster than it plays: a stream that slipped through would be decoded at once. (SDL 2's
        // driver takes only a regular file or a pipe, not /dev/null.)
        ASSERT_TRUE(scratch.Made());
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", scratch.Path("mixed.raw").c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "1", 1);
        ASSERT_EQ(FMOD_System_Create(&system), FMOD_OK);
        ASSERT_EQ(FMOD_System_Init(system, 32, FMOD_INIT_NORMAL, nullptr), FMOD_OK);
    }
    void TearDown() override
    {
        FMOD_System_Release(system);
        SDL_Quit();
    }

    // Loads every damaged file of the kind as the game does; each must be refused.
    void ExpectRefused(const std::string& extension, FMOD_MODE mode)
    {
        const std::vector<std::string> files = DamagedFiles(extension);
        ASSERT_FALSE(files.empty());
        for (const std::string& file : files) {
            FMOD_SOUND* sound = reinterpret_cast<FMOD_SOUND*>(1);
            EXPECT_NE(FMOD_System_CreateSound(system, file.c_str(), mode, nullptr, &sound), FMOD_OK) << file;
            EXPECT_EQ(sound, nullptr) << file;
            FMOD_System_PlaySound(system, FMOD_CHANNEL_FREE, sound, false, nullptr);
            SDL_Delay(50);
            FMOD_Sound_Release(sound);
        }
    }

    const ScratchFolder scratch;
    FMOD_SYSTEM* system = nullptr;
};

TEST_F(DamagedSound, ExplosionsAreRefused)
{
    ExpectRefused(".wav", FMOD_SOFTWARE);
}

TEST_F(DamagedSound, MusicIsRefused)
{
    ExpectRefused(".mp3", FMOD_CREATESTREAM | FMOD_SOFTWARE | FMOD_2D);
}

TEST(DamagedTexture, IsNotLoaded)
{
    const std::vector<std::string> files = DamagedFiles(".bmp");
    ASSERT_FALSE(files.empty());
    for (const std::string& file : files)
        EXPECT_FALSE(TextureImage(SDL_RWFromFile(file.c_str(), "rb")).Loaded()) << file;
}

// SDL would refuse it too, but only after allocating the 576 MB its header declares.
TEST(DamagedTexture, HugeHeaderNeverReachesSdl)
{
    SDL_ClearError();
    const TextureImage image(SDL_RWFromFile(SKARNHOLT_TEST_DATA_DIR "/damaged/bmp-12000-square-in-118-bytes.bmp", "rb"));
    EXPECT_FALSE(image.Loaded());
    EXPECT_STREQ(SDL_GetError(), "");
}

} // namespace
