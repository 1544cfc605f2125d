// The text line's glyph lists from fontconfig's choice of font, rasterised by FreeType.
#include "platform/GlyphLists.h"

#include "platform/GlyphFont.h"

#include <GL/gl.h>

namespace {

void CompileGlyph(unsigned int list, const GlyphFont::Glyph& glyph)
{
    // Mesa records no bitmap at all for a null pointer, not even the advance of a blank glyph.
    static const GLubyte blank = 0;
    const GLubyte* const bits = glyph.bits.empty() ? &blank : glyph.bits.data();
    glNewList(list, GL_COMPILE);
    glBitmap(glyph.width, glyph.rows, static_cast<float>(-glyph.left),
             static_cast<float>(glyph.rows - glyph.top), static_cast<float>(glyph.advance), 0.0f, bits);
    glEndList();
}

} // namespace

void BuildGlyphLists(const FontRequest& request, unsigned int listBase, unsigned int firstCode,
                     unsigned int lastCode)
{
    const GlyphFont font(request.family, request.bold, request.pixelHeight);
    if (!font.Loaded())
        return;
    // Glyph rows are packed to the byte; the caller's own pixel-store settings come back after.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    for (unsigned int code = firstCode; code <= lastCode; ++code) {
        const std::optional<GlyphFont::Glyph> glyph = font.Render(code);
        if (glyph)
            CompileGlyph(listBase + code - firstCode, *glyph);
    }
    glPopClientAttrib();
}
