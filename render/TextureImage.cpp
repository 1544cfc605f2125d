// A BMP file's pixels as glTexImage2D is to read them; SDL decodes the file.
#include "render/TextureImage.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>
#include <cstdint>
#include <cstdlib>

namespace {

// How GL is to read a surface's pixels: format and type, or none when it cannot as they are.
struct PixelLayout {
    GLenum format;
    GLenum type;
};
const PixelLayout unreadable = {0, 0};

// The byte of a pixel, in memory order, that holds the bits from `shift` up. SDL describes
// a pixel as an integer read in the machine's byte order: on a big-endian machine the high
// bits come first.
int ByteHolding(int shift, int bytesPerPixel)
{
    const int fromLowEnd = shift / 8;
    return SDL_BYTEORDER == SDL_LIL_ENDIAN ? fromLowEnd : bytesPerPixel - 1 - fromLowEnd;
}

// Three bytes a pixel: GL reads them in memory order, so the byte order decides where red is.
// Four bytes a pixel: GL's reversed packed type reads a native 32-bit word with the first
// channel in the low bits, whatever the byte order; the top byte is the alpha.
PixelLayout LayoutOf(const SDL_PixelFormat& format)
{
    const int bytes = format.BytesPerPixel;
    const bool redLow = format.Rshift == 0 && format.Gshift == 8 && format.Bshift == 16;
    const bool blueLow = format.Bshift == 0 && format.Gshift == 8 && format.Rshift == 16;
    if (bytes == 3 && (redLow || blueLow)) {
        const bool redFirst = ByteHolding(format.Rshift, bytes) == 0;
        return {redFirst ? GLenum(GL_RGB) : GLenum(GL_BGR), GL_UNSIGNED_BYTE};
    }
    if (bytes == 4 && (redLow || blueLow))
        return {redLow ? GLenum(GL_RGBA) : GLenum(GL_BGRA), GL_UNSIGNED_INT_8_8_8_8_REV};
    return unreadable;
}

// Palette, 16-bit and other layouts become native 32-bit words of blue, green, red and an
// opaque alpha, from the low bits up, which LayoutOf knows.
SDL_Surface* ToTrueColour(SDL_Surface* surface)
{
    SDL_PixelFormat argb = {};
    argb.BitsPerPixel = 32;
    argb.BytesPerPixel = 4;
    argb.Rmask = 0x00FF0000;
    argb.Gmask = 0x0000FF00;
    argb.Bmask = 0x000000FF;
    argb.Amask = 0xFF000000;
    argb.Rshift = 16;
    argb.Gshift = 8;
    argb.Ashift = 24;
    argb.alpha = 255;
    SDL_Surface* const converted = SDL_ConvertSurface(surface, &argb, SDL_SWSURFACE);
    SDL_FreeSurface(surface);
    return converted;
}

// SDL's loader takes colour masks even for a palette depth and then gives a one-byte surface
// without a palette, which SDL_ConvertSurface reads through a colour map it never made.
bool HasColours(const SDL_Surface& surface)
{
    return surface.format->BytesPerPixel > 1 || surface.format->palette != nullptr;
}

unsigned ReadLittleEndian(const unsigned char* bytes, int count)
{
    unsigned value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | bytes[i];
    return value;
}

bool IsBmpDepth(int64_t bits)
{
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// What SDL's loader takes on trust: it allocates the surface that the header declares before
// it reads a single row, so a header of a few bytes may claim a gigabyte; and it keeps only the
// low byte of any bit depth, making a surface whose pixel size contradicts its depth. The
// depth must be one BMP has, and the rows it declares must be in the file.
bool HeaderIsSound(SDL_RWops* stream)
{
    const int start = SDL_RWtell(stream);
    const int end = SDL_RWseek(stream, 0, RW_SEEK_END);
    unsigned char header[30] = {};
    const bool headerRead = SDL_RWseek(stream, start, RW_SEEK_SET) == start &&
                            SDL_RWread(stream, header, sizeof header, 1) == 1;
    SDL_RWseek(stream, start, RW_SEEK_SET);
    if (!headerRead || start < 0 || end < start)
        return false;
    // The old OS/2 header holds 16-bit sizes; every later one 32-bit sizes, the height signed.
    const bool coreHeader = ReadLittleEndian(header + 14, 4) == 12;
    const int sizeBytes = coreHeader ? 2 : 4;
    const unsigned char* const sizes = header + 18;
    const int64_t width = int32_t(ReadLittleEndian(sizes, sizeBytes));
    const int64_t height = int32_t(ReadLittleEndian(sizes + sizeBytes, sizeBytes));
    const int64_t bits = ReadLittleEndian(sizes + sizeBytes + sizeBytes + 2, 2);
    const int64_t rowBytes = (std::abs(width) * bits + 31) / 32 * 4;
    const int64_t available = end - start;
    return IsBmpDepth(bits) && rowBytes <= available && rowBytes * std::abs(height) <= available;
}

SDL_Surface* LoadBmp(SDL_RWops* stream)
{
    if (stream == nullptr)
        return nullptr;
    if (!HeaderIsSound(stream)) {
        SDL_RWclose(stream);
        return nullptr;
    }
    SDL_Surface* const surface = SDL_LoadBMP_RW(stream, 1);
    if (surface == nullptr || LayoutOf(*surface->format).format != 0)
        return surface;
    if (!HasColours(*surface)) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return ToTrueColour(surface);
}

} // namespace

TextureImage::TextureImage(SDL_RWops* stream) : surface(LoadBmp(stream)) {}

TextureImage::~TextureImage()
{
    SDL_FreeSurface(surface);
}

int TextureImage::Width() const
{
    return surface->w;
}

int TextureImage::Height() const
{
    return surface->h;
}

unsigned int TextureImage::Format() const
{
    return LayoutOf(*surface->format).format;
}

unsigned int TextureImage::Type() const
{
    return LayoutOf(*surface->format).type;
}

const void* TextureImage::Pixels() const
{
    return surface->pixels;
}
