// The first frame of an MP3 file that SDL_mixer's libmad reader decodes, found as it finds it.
#pragma once

struct Mp3FrameLayout {
    int channels;
    int rate;
};

// False where the file cannot be read or no frame decodes before its end. SDL_mixer sets
// up its conversion to the mixer's format from this frame alone and applies it to every
// later one, in a buffer sized for frames that need no conversion.
bool FindFirstMp3Frame(const char* fileName, Mp3FrameLayout& layout);
