// Tests of the model loader in the test window: its report, its display list and Draw.
#include "model/objLoader.h"
#include "support/CaptureOutput.h"
#include "testbed/ScratchFolder.h"
#include "render/CTexture.h"

#include <GL/gl.h>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A corner in model coordinates, where 0..1 spans the window.
struct Point {
    double x, y;
};
using Triangle = std::vector<Point>;

// Least significant byte first. For example, 70 with 4 bytes gives 0x46, 0, 0, 0.
std::string LittleEndian(unsigned value, int bytes)
{
    std::string text;
    for (int index = 0; index < bytes; ++index)
        text += static_cast<char>((value >> (8 * index)) & 0xFF);
    return text;
}

// A 2 x 2 picture of one colour as a 24-bit BMP: BGR pixels, rows padded to 8 bytes.
std::string SolidBmp(unsigned char red, unsigned char green, unsigned char blue)
{
    // BMP stores a 24-bit pixel in blue, green, red order.
    const std::string pixel = {static_cast<char>(blue), static_cast<char>(green), static_cast<char>(red)};
    // Two 3-byte pixels make 6 bytes, and 2 zero bytes pad the row to 8, a multiple of four.
    const std::string row = pixel + pixel + std::string(2, '\0');
    // The header is a 14-byte file header plus a 40-byte info header, so pixels start at offset 54
    // and the file is 54 + 16 = 70 bytes. The other fields are width 2, height 2, one plane, 24
    // bits, no compression, 16 bytes of pixels, 2835 pixels per metre each way, and no palette.
    return "BM" + LittleEndian(54 + 16, 4) + LittleEndian(0, 4) + LittleEndian(54, 4) +
           LittleEndian(40, 4) + LittleEndian(2, 4) + LittleEndian(2, 4) + LittleEndian(1, 2) +
           LittleEndian(24, 2) + LittleEndian(0, 4) + LittleEndian(16, 4) + LittleEndian(2835, 4) +
           LittleEndian(2835, 4) + LittleEndian(0, 4) + LittleEndian(0, 4) + row + row;
}

std::string FaceLine(int face, const std::string& corner)
{
    // One line of the loader's per-corner report, prefixed by the face's index in the scene.
    return "face " + std::to_string(face) + ": " + corner + "\n";
}

// Each test gets a new objLoader and a scratch folder. Load records load's return value, and
// TearDown frees the loader's texture and scene only when that value was 1.
class ObjLoaderGlTest : public testing::Test {
protected:
    // Model coordinates 0..1 cover the whole window; nothing but the model's texture colours it.
    void SetUp() override
    {
        // Pixel and DrawnTriangles convert with 1024 and 768, so this viewport and those factors
        // must change together.
        glViewport(0, 0, 1024, 768);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, 1, 0, 1, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_LIGHTING);
        glDisable(GL_CULL_FACE);
        glDisable(GL_DEPTH_TEST);
        // With a white current colour, a modulated texture keeps its own colour, and an untextured
        // face draws white rather than black.
        glColor3f(1, 1, 1);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        // Drains errors left by earlier work, so the glGetError checks in a test see only what
        // Draw caused.
        while (glGetError() != GL_NO_ERROR) {
        }
    }

    void TearDown() override
    {
        // Leaves texturing off and no texture bound, so the next test starts from the same state.
        glDisable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, 0);
        if (result == 1) {
            delete loader->textures[0];
            delete_obj_data(&loader->scene);
        }
        delete loader;
    }

    void Load(const std::string& objText)
    {
        const std::string path = folder.Write("model.obj", objText);
        output = CaptureOutput([&] { result = loader->load(path.c_str()); });
    }

    // Red, green and blue of the pixel at a point given in model coordinates.
    std::vector<int> Pixel(double x, double y) const
    {
        unsigned char rgb[3] = {};
        // A model point scales to a window pixel. For example, (0.25, 0.25) becomes pixel (256,
        // 192).
        glReadPixels(static_cast<GLint>(x * 1024), static_cast<GLint>(y * 768), 1, 1, GL_RGB,
                     GL_UNSIGNED_BYTE, rgb);
        return {rgb[0], rgb[1], rgb[2]};
    }

    // The triangles that Draw sends, caught in feedback mode and turned back into model coordinates.
    std::vector<Triangle> DrawnTriangles() const
    {
        std::vector<GLfloat> buffer(4096);
        glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_2D, buffer.data());
        // In feedback mode nothing is rasterised; Draw's primitives are written to the buffer
        // instead.
        glRenderMode(GL_FEEDBACK);
        loader->Draw();
        // Switching back to render mode returns how many floats feedback wrote.
        const GLint values = glRenderMode(GL_RENDER);
        std::vector<Triangle> triangles;
        for (GLint index = 0; index < values;) {
            // With GL_2D, each polygon record is the token, a vertex count, and then one x,y pair
            // per vertex.
            if (buffer[index++] != GL_POLYGON_TOKEN)
                continue;
            Triangle polygon(static_cast<size_t>(buffer[index++]));
            for (Point& corner : polygon) {
                // Feedback gives window coordinates. Dividing by the viewport size turns them back
                // into model coordinates, e.g. x = 921.6 gives 0.9.
                corner = {buffer[index] / 1024.0, buffer[index + 1] / 768.0};
                index += 2;
            }
            triangles.push_back(polygon);
        }
        return triangles;
    }

    ScratchFolder folder;
    objLoader* loader = new objLoader;
    int result = -1;
    Captured output;
};

// Compares corners in order, to within 1e-3, which absorbs rounding of the float window
// coordinates.
void ExpectTriangle(const Triangle& actual, const Triangle& expected)
{
    ASSERT_EQ(expected.size(), actual.size());
    for (size_t corner = 0; corner < expected.size(); ++corner) {
        EXPECT_NEAR(expected[corner].x, actual[corner].x, 1e-3) << "corner " << corner;
        EXPECT_NEAR(expected[corner].y, actual[corner].y, 1e-3) << "corner " << corner;
    }
}

GLint BoundTexture()
{
    GLint texture = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    return texture;
}

// The clear colour, so any pixel Draw does not touch reads as this.
const std::vector<int> kBlack = {0, 0, 0};

TEST_F(ObjLoaderGlTest, OneTriangleModelIsReportedAndDrawnWithItsTexture)
{
    const std::string red = folder.Write("red.bmp", SolidBmp(255, 0, 0));
    folder.Write("m.mtl", "newmtl Red\nmap_Kd " + red + "\n");
    // The triangle covers points where x + y < 1 (with x, y > 0.1), so (0.25, 0.25) lies inside it
    // and (0.75, 0.75) outside.
    Load("mtllib " + folder.Path("m.mtl") + "\n"
         "v 0.1 0.1 0\nv 0.9 0.1 0\nv 0.1 0.9 0\n"
         "vt 0 0\nvt 1 0\nvt 0 1\n"
         "vn 0 0 1\nvn 0 1 0\nvn 1 0 0\n"
         "usemtl Red\nf 1/1/1 2/2/2 3/3/3\n");
    ASSERT_EQ(1, result);

    const std::string counts = "Number of vertices: 3\nNumber of vertex normals: 3\n"
                               "Number of texture coordinates: 3\nNumber of faces: 1\n";
    const std::string report =
        FaceLine(0, "v(0.100000,0.100000,0.000000), vt(0.000000, 0.000000), n(0.000000,0.000000,1.000000)") +
        FaceLine(0, "v(0.900000,0.100000,0.000000), vt(1.000000, 0.000000), n(0.000000,1.000000,0.000000)") +
        FaceLine(0, "v(0.100000,0.900000,0.000000), vt(0.000000, 1.000000), n(1.000000,0.000000,0.000000)");
    const size_t countsAt = output.out.find(counts);
    const size_t textureAt = output.out.find("Loading " + red + "\n");
    ASSERT_NE(std::string::npos, countsAt);
    ASSERT_NE(std::string::npos, textureAt);
    // The counts are printed before the texture is loaded, and the per-corner report comes last in
    // the output.
    EXPECT_LT(countsAt, textureAt);
    ASSERT_GE(output.out.size(), report.size());
    EXPECT_EQ(report, output.out.substr(output.out.size() - report.size()));

    loader->Draw();
    EXPECT_EQ(std::vector<int>({255, 0, 0}), Pixel(0.25, 0.25));
    EXPECT_EQ(kBlack, Pixel(0.75, 0.75));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    ASSERT_NE(nullptr, loader->textures[0]);
    EXPECT_EQ(static_cast<GLint>(loader->textures[0]->textureId), BoundTexture());
    EXPECT_EQ(GL_NO_ERROR, glGetError());

    const std::vector<Triangle> triangles = DrawnTriangles();
    ASSERT_EQ(1u, triangles.size());
    ExpectTriangle(triangles[0], {{0.1, 0.1}, {0.9, 0.1}, {0.1, 0.9}});
}

TEST_F(ObjLoaderGlTest, FirstMaterialsTextureCoversTheWholeModel)
{
    const std::string red = folder.Write("red.bmp", SolidBmp(255, 0, 0));
    const std::string green = folder.Write("green.bmp", SolidBmp(0, 255, 0));
    folder.Write("m.mtl", "newmtl First\nmap_Ka " + red + "\nnewmtl Second\nmap_Kd " + green + "\n");
    // The face selects "Second", yet only the first material's texture is loaded and drawn, even
    // though it comes from map_Ka. The green file is never opened.
    Load("mtllib " + folder.Path("m.mtl") + "\n"
         "v 0.1 0.1 0\nv 0.9 0.1 0\nv 0.1 0.9 0\n"
         "usemtl Second\nf 1 2 3\n");
    ASSERT_EQ(1, result);
    EXPECT_NE(std::string::npos, output.out.find("Loading " + red + "\n"));
    EXPECT_EQ(std::string::npos, output.out.find("Loading " + green + "\n"));

    loader->Draw();
    EXPECT_EQ(std::vector<int>({255, 0, 0}), Pixel(0.25, 0.25));
}

TEST_F(ObjLoaderGlTest, OnlyDrawableFacesAreReportedAndDrawnFromTheirFirstThreeCorners)
{
    // Face 0 is drawn from corners 1, 2 and 4. "f 1 2 99" names a missing vertex and "f 5 6" has
    // two corners, so neither is reported or drawn. Texcoord 9, normal 9 and texcoord -5 (1 - 5 =
    // -4) point past what was read and are reported as zeros. In "f -9 1 2", -9 gives 7 - 9 = -2,
    // so that face is skipped too.
    Load("v 0.1 0.1 0\nv 0.4 0.1 0\nv 0.1 0.4 0\nv 0.4 0.4 0\n"
         "v 0.6 0.6 0\nv 0.9 0.6 0\nv 0.6 0.9 0\n"
         "vt 0.5 0.5\nvn 0 0 1\n"
         "f 1/1/1 2/1/1 4/1/1 3/1/1\n"
         "f 1 2 99\n"
         "f 5 6\n"
         "f 5/9/9 6 7/-5/1 1 2 3\n"
         "f -9 1 2\n");
    ASSERT_EQ(1, result);
    const std::string expected =
        "Number of vertices: 7\nNumber of vertex normals: 1\n"
        "Number of texture coordinates: 1\nNumber of faces: 5\n" +
        FaceLine(0, "v(0.100000,0.100000,0.000000), vt(0.500000, 0.500000), n(0.000000,0.000000,1.000000)") +
        FaceLine(0, "v(0.400000,0.100000,0.000000), vt(0.500000, 0.500000), n(0.000000,0.000000,1.000000)") +
        FaceLine(0, "v(0.400000,0.400000,0.000000), vt(0.500000, 0.500000), n(0.000000,0.000000,1.000000)") +
        FaceLine(3, "v(0.600000,0.600000,0.000000), vt(0.000000, 0.000000), n(0.000000,0.000000,0.000000)") +
        FaceLine(3, "v(0.900000,0.600000,0.000000), vt(0.000000, 0.000000), n(0.000000,0.000000,0.000000)") +
        FaceLine(3, "v(0.600000,0.900000,0.000000), vt(0.000000, 0.000000), n(0.000000,0.000000,1.000000)");
    ASSERT_GE(output.out.size(), expected.size());
    EXPECT_EQ(expected, output.out.substr(output.out.size() - expected.size()));

    loader->Draw();
    EXPECT_NE(kBlack, Pixel(0.3, 0.15));
    // Inside the quad, but in the half that its fourth corner would add.
    EXPECT_EQ(kBlack, Pixel(0.15, 0.3));
    // The model has no materials, so no texture is loaded and Draw leaves texture 0 bound.
    EXPECT_EQ(nullptr, loader->textures[0]);
    EXPECT_EQ(0, BoundTexture());
    EXPECT_EQ(GL_NO_ERROR, glGetError());

    const std::vector<Triangle> triangles = DrawnTriangles();
    ASSERT_EQ(2u, triangles.size());
    ExpectTriangle(triangles[0], {{0.1, 0.1}, {0.4, 0.1}, {0.4, 0.4}});
    ExpectTriangle(triangles[1], {{0.6, 0.6}, {0.9, 0.6}, {0.6, 0.9}});
}

TEST_F(ObjLoaderGlTest, DrawAfterAFailedLoadDrawsNothing)
{
    // The game's loader starts with whatever its memory held.
    loader->displayList = 12345;
    const std::string path = folder.Path("absent.obj");
    output = CaptureOutput([&] { result = loader->load(path.c_str()); });
    EXPECT_EQ(0, result);
    EXPECT_EQ("Loading " + path + "\n\nERRORORORr!!!!\n\n", output.out);
    EXPECT_EQ(0u, loader->displayList);

    // With display list 0, Draw must neither raise a GL error nor draw anything, in render or
    // feedback mode.
    loader->Draw();
    EXPECT_EQ(GL_NO_ERROR, glGetError());
    EXPECT_EQ(kBlack, Pixel(0.25, 0.25));
    EXPECT_EQ(kBlack, Pixel(0.5, 0.5));
    EXPECT_TRUE(DrawnTriangles().empty());
}

} // namespace
