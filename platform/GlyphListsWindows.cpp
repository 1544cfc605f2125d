// The text line's glyph lists from Windows' own font interface: GDI picks and renders the
// font, WGL records its bitmaps.
#include "platform/GlyphLists.h"

#include <windows.h>
#include <GL/gl.h>

namespace {

HFONT CreateRequestedFont(const FontRequest& request)
{
    // A negative height asks for the character height, internal leading excluded.
    return CreateFontA(-request.pixelHeight, 0, 0, 0, request.bold ? FW_BOLD : FW_NORMAL,
                       FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS,
                       ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE, request.family);
}

// wglUseFontBitmapsA records the blank space as a glBitmap with a null image, whose advance
// Mesa loses inside a display list: spaces would vanish. A one-byte blank image keeps it.
void RecordSpace(HDC context, unsigned int list)
{
    INT width = 0;
    if (!GetCharWidth32A(context, ' ', ' ', &width))
        return;
    static const GLubyte blank = 0;
    glNewList(list, GL_COMPILE);
    glBitmap(0, 0, 0.0f, 0.0f, static_cast<float>(width), 0.0f, &blank);
    glEndList();
}

} // namespace

void BuildGlyphLists(const FontRequest& request, unsigned int listBase, unsigned int firstCode,
                     unsigned int lastCode)
{
    const HDC context = wglGetCurrentDC();
    if (context == nullptr)
        return;
    const HFONT font = CreateRequestedFont(request);
    if (font == nullptr)
        return;
    // The font stays selected and alive for the life of the game, as the lists are its only user.
    SelectObject(context, font);
    if (!wglUseFontBitmapsA(context, firstCode, lastCode - firstCode + 1, listBase))
        return;
    if (firstCode <= ' ' && ' ' <= lastCode)
        RecordSpace(context, listBase + ' ' - firstCode);
}
