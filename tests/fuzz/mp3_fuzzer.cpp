// libFuzzer target for the music: the input is an MP3 file, opened as a stream by the sound
// layer as the game opens its music, then played until it ends or for at most two seconds.
#include "platform/Sound.h"
#include "tests/fuzz/PrivateFolder.h"
#include "tests/fuzz/QuietSoundSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <atomic>
#include <cstdint>
#include <string>

namespace {

// Two seconds of the mixer's 16-bit stereo output: enough for several decoded frames.
const long mixLimitBytes = 2L * 44100 * 4;

FMOD_SYSTEM* sounds = nullptr;
std::atomic<long> mixedBytes{0};

void CountMixed(void*, Uint8*, int length)
{
    mixedBytes += length;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    PrivateFolder::Make("mp3-fuzz");
    sounds = QuietSoundSystem::Open();
    Mix_SetPostMix(CountMixed, nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string file = PrivateFolder::Write("fuzz.mp3", data, size);
    FMOD_SOUND* music = nullptr;
    if (FMOD_System_CreateSound(sounds, file.c_str(), FMOD_CREATESTREAM | FMOD_SOFTWARE | FMOD_2D, nullptr, &music) !=
        FMOD_OK)
        return 0;
    if (FMOD_System_PlaySound(sounds, FMOD_CHANNEL_FREE, music, false, nullptr) == FMOD_OK) {
        mixedBytes = 0;
        QuietSoundSystem::Mix([] { return !Mix_PlayingMusic() || mixedBytes >= mixLimitBytes; });
    }
    FMOD_Sound_Release(music);
    return 0;
}
