// The text line's glyphs as display lists, made from the font interface of the platform the
// game was built for (GDI on Windows, fontconfig and FreeType elsewhere).
#pragma once

// A font as the game asks for it; the platform picks the closest one it has.
struct FontRequest {
    const char* family;
    bool bold;
    int pixelHeight;   // character height, internal leading excluded
};

// Records the glyph of each code from firstCode to lastCode into the list
// listBase + (code - firstCode), which draws it at the current raster position and advances
// that position by the glyph's width. Needs the current GL context. Nothing is recorded when
// no font can be had; the caller's pixel-store settings are left as they were.
void BuildGlyphLists(const FontRequest& font, unsigned int listBase, unsigned int firstCode,
                     unsigned int lastCode);
