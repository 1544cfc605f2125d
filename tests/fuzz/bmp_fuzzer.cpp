// libFuzzer target for textures: the input is a BMP file, decoded and converted as the game
// does before glTexImage2D; every byte GL would read is then read here.
#include "render/TextureImage.h"

#include <GL/gl.h>
#include <SDL.h>
#include <cstdint>
#include <cstdlib>

namespace {

// The bytes one pixel takes in GL's format and type, or 0 for a layout GL is never given.
int BytesPerPixel(unsigned int format, unsigned int type)
{
    if (type == GL_UNSIGNED_BYTE && (format == GL_RGB || format == GL_BGR))
        return 3;
    if (type == GL_UNSIGNED_INT_8_8_8_8_REV && (format == GL_RGBA || format == GL_BGRA))
        return 4;
    return 0;
}

// Reads the pixels as glTexImage2D unpacks them: rows padded to the image's alignment.
// AddressSanitizer reports any byte that lies outside the image's memory.
unsigned ReadAsGlDoes(const TextureImage& image)
{
    const int pixelBytes = BytesPerPixel(image.Format(), image.Type());
    if (pixelBytes == 0 || image.Width() <= 0 || image.Height() <= 0)
        std::abort();
    const size_t alignment = TextureImage::rowAlignment;
    const size_t rowBytes = size_t(image.Width()) * pixelBytes;
    const size_t stride = (rowBytes + alignment - 1) / alignment * alignment;
    const auto* const pixels = static_cast<const volatile unsigned char*>(image.Pixels());
    unsigned sum = 0;
    for (size_t row = 0; row < size_t(image.Height()); ++row)
        for (size_t byte = 0; byte < rowBytes; ++byte)
            sum += pixels[row * stride + byte];
    return sum;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const TextureImage image(SDL_RWFromConstMem(data, int(size)));
    if (image.Loaded())
        ReadAsGlDoes(image);
    return 0;
}
