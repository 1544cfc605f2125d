// Bitmap-font text: one display list per glyph, built from the installed font that best
// matches the game's choice, and a printf-like Print that calls them.
#include "render/CText.h"

#include "platform/GlyphLists.h"

#include <GL/gl.h>
#include <cstdarg>
#include <cstdio>

namespace {

const unsigned int firstCode = 32;
const unsigned int lastCode = 127;
const int blockSize = 256;
const int printBufferSize = 256;
const FontRequest textFont{"Comic Sans MS", true, 12};

// Drops every character without a glyph list, so no list outside the block is called.
int KeepGlyphCodes(char* text)
{
    int kept = 0;
    for (const char* from = text; *from != '\0'; ++from) {
        const unsigned char code = static_cast<unsigned char>(*from);
        if (code >= firstCode && code <= lastCode)
            text[kept++] = *from;
    }
    text[kept] = '\0';
    return kept;
}

} // namespace

CText::CText() : listBase(0)
{
    std::printf("Loading font\n");
    Build();
}

CText::~CText()
{
    // A failed reservation left 0: deleting from there would hit other owners' lists.
    if (listBase != 0)
        glDeleteLists(listBase, blockSize);
}

void CText::Build()
{
    listBase = glGenLists(blockSize);
    if (listBase != 0)
        BuildGlyphLists(textFont, listBase, firstCode, lastCode);
}

void CText::Print(const char* formatText, ...)
{
    if (formatText == nullptr || listBase == 0)
        return;
    char text[printBufferSize];
    va_list arguments;
    va_start(arguments, formatText);
    // Longer results are cut to the buffer.
    const int formatted = std::vsnprintf(text, sizeof text, formatText, arguments);
    va_end(arguments);
    if (formatted < 0)
        return;
    const int length = KeepGlyphCodes(text);
    glPushAttrib(GL_LIST_BIT);
    glListBase(listBase - firstCode);
    glCallLists(length, GL_UNSIGNED_BYTE, text);
    glPopAttrib();
}
