// The text line on Windows: GDI's bold 12-pixel font selected into the GL window's device
// context, one glyph list per code from 32 to 127, and every glyph, the space included,
// advancing the raster position by the font's own width.
#include "render/CText.h"
#include "support/WindowPixels.h"

#include <windows.h>
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

const int windowWidth = 1024;
const int windowHeight = 768;

// The advance GDI gives a character's glyph in the font selected into the GL window's context:
// the cell increment of its one-bit bitmap, which is what the glyph lists are to move by.
int SelectedFontWidth(char character)
{
    const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    GLYPHMETRICS metrics{};
    const UINT code = static_cast<unsigned char>(character);
    EXPECT_NE(GetGlyphOutlineA(wglGetCurrentDC(), code, GGO_BITMAP, &metrics, 0, nullptr, &identity), GDI_ERROR)
        << character;
    return metrics.gmCellIncX;
}

int SelectedFontWidth(const std::string& text)
{
    int width = 0;
    for (const char character : text)
        width += SelectedFontWidth(character);
    return width;
}

class GlyphListsWindowsTest : public testing::Test {
protected:
    void SetUp() override
    {
        DrawInWindowPixels(windowWidth, windowHeight);
        testing::internal::CaptureStdout();
        text = std::make_unique<CText>();
        testing::internal::GetCapturedStdout();
    }

    static void StartAt(int x, int y)
    {
        glColor3ub(255, 0, 0);
        glRasterPos2i(x, y);
    }

    static float RasterX()
    {
        GLfloat position[4] = {};
        glGetFloatv(GL_CURRENT_RASTER_POSITION, position);
        return position[0];
    }

    std::unique_ptr<CText> text;
};

TEST_F(GlyphListsWindowsTest, TheBoldTwelvePixelFontStaysSelectedForTheWindow)
{
    TEXTMETRICA metrics{};
    ASSERT_TRUE(GetTextMetricsA(wglGetCurrentDC(), &metrics));
    EXPECT_EQ(metrics.tmHeight - metrics.tmInternalLeading, 12);
    EXPECT_EQ(metrics.tmWeight, FW_BOLD);
    EXPECT_FALSE(metrics.tmItalic);
}

// Each glyph list moves the raster position by the character's width in the selected font.
TEST_F(GlyphListsWindowsTest, EveryCodeFrom32To127HasAGlyphThatAdvancesByItsWidth)
{
    ASSERT_NE(text->listBase, 0u);
    std::string wrong;
    for (unsigned int code = 32; code <= 127; ++code) {
        StartAt(100, 100);
        glCallList(text->listBase + code - 32);
        const int expected = SelectedFontWidth(static_cast<char>(code));
        if (RasterX() != 100.0f + expected)
            wrong += " " + std::to_string(code) + ": " + std::to_string(RasterX() - 100.0f) + " not "
                     + std::to_string(expected) + ";";
    }
    EXPECT_EQ(wrong, "") << "codes whose glyph list advances otherwise";
}

// The space is the glyph GL drivers are known to lose the advance of.
TEST_F(GlyphListsWindowsTest, EveryGlyphTheSpaceIncludedAdvancesByTheFontsWidth)
{
    const int spaceWidth = SelectedFontWidth(' ');
    ASSERT_GT(spaceWidth, 0);
    StartAt(100, 100);
    text->Print(" ");
    EXPECT_FLOAT_EQ(RasterX(), 100.0f + spaceWidth) << "the space glyph's advance";

    const std::string line = "Zombies left: 007";
    StartAt(100, 200);
    text->Print("Zombies left: %03d", 7);
    EXPECT_FLOAT_EQ(RasterX(), 100.0f + SelectedFontWidth(line));
}

TEST_F(GlyphListsWindowsTest, GlyphsDrawInTheLatchedColourAndTheSpaceDrawsNothing)
{
    const auto litPixels = [](int x, int y) {
        std::vector<unsigned char> pixels(40 * 30 * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, y, 40, 30, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        int red = 0;
        int other = 0;
        for (size_t i = 0; i < pixels.size(); i += 3) {
            red += pixels[i] == 255 && pixels[i + 1] == 0 && pixels[i + 2] == 0;
            other += pixels[i + 1] != 0 || pixels[i + 2] != 0;
        }
        EXPECT_EQ(other, 0);
        return red;
    };
    StartAt(300, 300);
    text->Print("W");
    EXPECT_GT(litPixels(295, 290), 20) << "the glyph W drew too little";
    StartAt(500, 300);
    text->Print(" ");
    EXPECT_EQ(litPixels(495, 290), 0);
}

} // namespace
