// A BMP file turned into a mipmapped OpenGL texture; SDL decodes the file.
#include "render/CTexture.h"

#include "render/TextureImage.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>
#include <cstdio>

namespace {

void SetParameters()
{
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
}

// Unpack with the image's own row alignment, whatever the caller had set, and hand the
// caller's pixel-store settings back afterwards.
void UploadLevelZero(const TextureImage& image)
{
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, TextureImage::rowAlignment);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.Width(), image.Height(), 0, image.Format(), image.Type(),
                 image.Pixels());
    glPopClientAttrib();
}

} // namespace

CTexture::CTexture(const char* fileName) : textureId(0)
{
    glGenTextures(1, &textureId);
    std::printf("Loading %s\n", fileName);
    const TextureImage image(SDL_RWFromFile(fileName, "rb"));
    if (!image.Loaded()) {
        std::printf("Problem loading %s\n", fileName);
        return;
    }
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, textureId);
    SetParameters();
    UploadLevelZero(image);
    glDisable(GL_TEXTURE_2D);
}

CTexture::~CTexture() {}

void CTexture::Use()
{
    glBindTexture(GL_TEXTURE_2D, textureId);
}
