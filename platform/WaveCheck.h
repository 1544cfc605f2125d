// Which WAV files the sound layer hands to SDL: plain PCM whose every chunk fits in the file.
#pragma once

#include <cstddef>

// True for a RIFF/WAVE file of 8- or 16-bit PCM, mono or stereo, at a rate within four
// octaves of `mixRate`, whose chunks up to the sample data all lie within its `size` bytes.
// SDL 1.2 allocates whatever length a chunk claims, overruns its converter's list of steps
// (a stack smash) for rates far from the mixer's, and its ADPCM decoders are where most of its
// WAV faults were: none of those files reaches it.
bool WaveIsSafe(const unsigned char* file, size_t size, int mixRate);
