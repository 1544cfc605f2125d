// The game's sound system for a fuzzer: opened on SDL's disk driver, which writes to
// /dev/null as fast as the mixer fills its buffer, so decoding needs no real-time wait.
#pragma once

#include "platform/Sound.h"

#include <SDL.h>
#include <cstdlib>

class QuietSoundSystem {
public:
    // Opens the sound system as the game does; stops the process where it cannot.
    // The mixer's thread is held until Mix() lets it run, so that it spins on no input.
    static FMOD_SYSTEM* Open()
    {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
        setenv("SDL_DISKAUDIODELAY", "0", 1);
        FMOD_SYSTEM* system = nullptr;
        if (FMOD_System_Create(&system) != FMOD_OK || FMOD_System_Init(system, 32, FMOD_INIT_NORMAL, nullptr) != FMOD_OK)
            std::abort();
        SDL_LockAudio();
        return system;
    }

    // Lets the mixer's thread run until `done` says so, checked after each buffer it mixes.
    template <typename Done>
    static void Mix(Done done)
    {
        SDL_UnlockAudio();
        while (!done())
            SDL_Delay(0);
        SDL_LockAudio();
    }
};
