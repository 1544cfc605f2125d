// A BMP file's pixels as glTexImage2D is to read them: decoded by SDL, converted where GL
// cannot read SDL's own layout. Needs no GL context, so it can be tried on any bytes.
#pragma once

struct SDL_RWops;
struct SDL_Surface;

class TextureImage {
public:
    // SDL pads every row to this many bytes; GL must unpack with exactly that.
    static const int rowAlignment = 4;

    // Decodes the whole stream and closes it; a null stream gives an image that is not loaded.
    explicit TextureImage(SDL_RWops* stream);
    ~TextureImage();
    TextureImage(const TextureImage&) = delete;
    TextureImage& operator=(const TextureImage&) = delete;

    // False when the file could not be decoded or converted; nothing below is then valid.
    bool Loaded() const { return surface != nullptr; }
    int Width() const;
    int Height() const;
    // GL's format and type of the pixels, as glTexImage2D takes them.
    unsigned int Format() const;
    unsigned int Type() const;
    // The rows, top row first, each padded to rowAlignment.
    const void* Pixels() const;

private:
    SDL_Surface* surface;
};
