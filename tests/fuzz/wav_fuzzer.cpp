// libFuzzer target for the explosion samples: the input is a WAV file, loaded whole by the
// sound layer as the game loads each explosion at start-up, then freed.
#include "platform/Sound.h"
#include "tests/fuzz/PrivateFolder.h"
#include "tests/fuzz/QuietSoundSystem.h"

#include <cstdint>
#include <string>

namespace {

FMOD_SYSTEM* sounds = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    PrivateFolder::Make("wav-fuzz");
    sounds = QuietSoundSystem::Open();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string file = PrivateFolder::Write("fuzz.wav", data, size);
    FMOD_SOUND* sample = nullptr;
    if (FMOD_System_CreateSound(sounds, file.c_str(), FMOD_SOFTWARE, nullptr, &sample) == FMOD_OK)
        FMOD_Sound_Release(sample);
    return 0;
}
