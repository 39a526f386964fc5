// Texture, material and mesh files: loading, and clear errors for bad files.
#include "hop/platform/data/assets.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "common/engine_fixture.h"
#include "hop/platform/render/material.h"
#include "hop/platform/render/mesh.h"
#include "hop/platform/render/texture.h"

namespace hop::test {
namespace {

namespace fs = std::filesystem;

// Gives each test an empty asset directory of its own, searched in addition to the built-in art
// and meshes that some tests load.
class AssetFilesTest : public EngineTest {
  protected:
    EngineOptions Options() override {
        // The process id keeps test processes running side by side out of each other's files.
        // Clearing the directory first removes what an earlier process with the same id may have
        // left.
        root = fs::temp_directory_path() / ("hop-render-assets-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "textures");
        fs::create_directories(root / "materials");
        fs::create_directories(root / "meshes");
        EngineOptions o;
        o.assetRoots = {root.string()};
        return o;
    }
    // The engine is shut down first, and the files it was given as an asset root are deleted
    // afterwards.
    void TearDown() override {
        EngineTest::TearDown();
        fs::remove_all(root);
    }
    void Write(const std::string& rel, const std::string& text) {
        // The temporary stream is closed at the end of the statement, so the text is on disk
        // before the next load. The directory must already exist, because a stream does not create
        // one.
        std::ofstream(root / rel) << text;
    }
    // The error message of loading `name` as T ("" when it loads).
    template <class T>
    std::string ErrorOf(const std::string& name) {
        // Catches AssetError alone. Any other exception leaves the helper and fails the test, so a
        // bad file has to be reported in the expected form.
        try {
            Assets::Load<T>(name);
        } catch (const AssetError& e) {
            return e.what();
        }
        return "";
    }
    fs::path root;
};

// Image files store the top row first, while GetPixel counts y from the bottom. In the flag of
// height 4, y = 0 is therefore blue and y = 3 is red.
TEST_F(AssetFilesTest, SvgAndPngLoadWithBottomLeftOrigin) {
    // Red on top, blue below.
    Write(
        "textures/flag.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="4"><rect width="8" height="2" fill="#ff0000"/>)"
        R"(<rect y="2" width="8" height="2" fill="#0000ff"/></svg>)");
    auto svg = Assets::Load<Texture2D>("textures/flag");
    ASSERT_NE(svg, nullptr);
    EXPECT_EQ(svg->width(), 8);
    EXPECT_EQ(svg->height(), 4);
    EXPECT_EQ(svg->GetPixel(1, 0), Color(0, 0, 1, 1));
    EXPECT_EQ(svg->GetPixel(1, 3), Color(1, 0, 0, 1));
    EXPECT_TRUE(svg->opaque());
    EXPECT_EQ(svg->name, "flag");

    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA32);
    auto* px = static_cast<uint8_t*>(s->pixels);
    // Two pixels of four bytes fill the top row: solid green, then green with alpha 128. RGBA32
    // has the bytes in this order on any machine.
    const uint8_t top[8] = {0, 255, 0, 255, 0, 255, 0, 128};
    std::copy(top, top + 8, px);
    IMG_SavePNG(s, (root / "textures/dot.png").string().c_str());
    SDL_FreeSurface(s);
    auto png = Assets::Load<Texture>("textures/dot");
    ASSERT_NE(png, nullptr);
    // The file was requested through the base type, and the object behind it must still be a
    // Texture2D.
    auto* t2 = dynamic_cast<Texture2D*>(png.get());
    ASSERT_NE(t2, nullptr);
    // In a 2 x 2 image y = 1 is the top row, so (1, 1) is the half-transparent pixel. That pixel
    // also makes the whole texture count as not opaque.
    EXPECT_NEAR(t2->GetPixel(1, 1).a, 128 / 255.0f, 1e-3);
    EXPECT_FALSE(t2->opaque());
}

// The build's rasterised art: known in size without decoding, decoded on first use to the pixels
// the SVG rasteriser gives (the same loader made them: no tolerance); an SVG whose bytes differ
// from what was rasterised (here one of the same name in an earlier asset directory) is
// rasterised from its own bytes instead.
TEST_F(AssetFilesTest, RasterisedArtIsDecodedOnFirstUseAndOnlyForItsOwnSvg) {
    auto ball = Assets::Load<Texture2D>("art/ball");
    ASSERT_NE(ball, nullptr);
    // This has to come before anything reads pixels, as reading them triggers the decoding.
    EXPECT_FALSE(ball->decoded());
    auto svg = Assets::ResolveFile("art/ball.svg");
    ASSERT_TRUE(svg);
    SDL_Surface* loaded = IMG_Load(svg->string().c_str());
    ASSERT_NE(loaded, nullptr);
    // The reference image is brought to the byte layout that LoadRawTopDown is given, so the two
    // pixel buffers can be compared byte for byte.
    SDL_Surface* ref = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    EXPECT_EQ(ball->width(), ref->w);
    EXPECT_EQ(ball->height(), ref->h);
    EXPECT_FALSE(ball->opaque());
    Texture2D fromSvg;
    fromSvg.LoadRawTopDown(ref->w, ref->h, static_cast<const uint8_t*>(ref->pixels), ref->pitch);
    SDL_FreeSurface(ref);
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing both buffers. Asking for the
    // pixels is also what makes decoded() true on the next line.
    EXPECT_TRUE(ball->rawPixels() == fromSvg.rawPixels());
    EXPECT_TRUE(ball->decoded());

    // Without this the second load could be answered with the texture loaded above, and the new
    // file would not be looked at.
    Assets::ClearCache();
    fs::create_directories(root / "art");
    Write(
        "art/ball.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="6" height="3"><rect width="6" height="3" fill="#00ff00"/></svg>)");
    auto own = Assets::Load<Texture2D>("art/ball");
    ASSERT_NE(own, nullptr);
    // The size of 6 x 3 and the green colour exist only in the file just written, so they show
    // which SVG was used.
    EXPECT_EQ(own->width(), 6);
    EXPECT_EQ(own->GetPixel(2, 1), Color(0, 1, 0, 1));
}

TEST_F(AssetFilesTest, MaterialFileSetsShaderTexturesAndColours) {
    Write(
        "textures/a.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"><rect width="4" height="4" fill="#fff"/></svg>)");
    // Covers the forms a value can take: a null texture, a colour of three numbers, which gets
    // alpha 1, and a hex colour whose last two digits 80 are the alpha, 128 / 255 = 0.502.
    Write("materials/fade.json", R"({ "shader": "2D/Zbuf/UnlitAlphaMulti",
        "textures": { "_MainTex": "textures/a", "_SubTex": null },
        "colors": { "_Color": [1, 0.5, 0.25], "_SubColor": "#00ff0080" },
        "offsets": { "_MainTex": [0.5, 0] }, "floats": { "_Speed": 2 } })");
    auto m = Assets::Load<Material>("materials/fade");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->shader, Shader::Find("2D/Zbuf/UnlitAlphaMulti"));
    EXPECT_NE(m->mainTexture(), nullptr);
    // A texture given as null is still a property of the material. HasProperty tells it from a
    // name that was not set, while GetTexture returns null for it.
    EXPECT_TRUE(m->HasProperty("_SubTex"));
    EXPECT_EQ(m->GetTexture("_SubTex"), nullptr);
    EXPECT_EQ(m->color(), Color(1, 0.5f, 0.25f, 1));
    EXPECT_NEAR(m->GetColor("_SubColor").a, 128 / 255.0f, 1e-3);
    EXPECT_EQ(m->mainTextureOffset(), Vector2(0.5f, 0));
    EXPECT_FLOAT_EQ(m->GetFloat("_Speed"), 2);
    EXPECT_FALSE(m->HasProperty("_Nothing"));
    // Reading a colour that does not exist gives white and no error.
    EXPECT_EQ(m->GetColor("_Nothing"), Color::white());
    // A copy is independent.
    Material copy(*m);
    copy.SetColor({0, 0, 0, 1});
    EXPECT_EQ(m->color(), Color(1, 0.5f, 0.25f, 1));
    // The copy has its own colour but refers to the same texture object.
    EXPECT_EQ(copy.mainTexture(), m->mainTexture());
    // Looking up an unknown shader gives null. A material file that names one is an error, as the
    // next test shows.
    EXPECT_EQ(Shader::Find("2D/NoSuchShader"), nullptr);
}

TEST_F(AssetFilesTest, BadFilesGiveMessagesNamingFileAndPlace) {
    struct Case {
        const char* file;
        const char* text;
        const char* name;
        // A part of the message, not the whole of it, so the wording around it may change.
        const char* expected;
    };
    // Each file has a single fault: an unknown shader, a colour with too few numbers, a missing
    // texture, a misspelt key, broken JSON, a triangle index of 5 in a mesh with one vertex, and
    // text in place of an image. For faults inside valid JSON the path leads to the entry, so
    // $.triangles[2] is the third index.
    const Case cases[] = {
        {"materials/a.json", "{ \"shader\": \"Nope\" }", "materials/a", "no shader named \"Nope\""},
        {"materials/b.json", "{ \"colors\": { \"_Color\": [1] } }", "materials/b",
         "$.colors._Color"},
        {"materials/c.json", "{ \"textures\": { \"_MainTex\": \"textures/missing\" } }",
         "materials/c", "textures/missing"},
        {"materials/d.json", "{ \"shadr\": 1 }", "materials/d", "unknown key"},
        {"materials/e.json", "{ broken", "materials/e", "not valid JSON"},
        {"meshes/m.json", "{ \"vertices\": [[0,0,0]], \"triangles\": [0, 0, 5] }", "meshes/m",
         "$.triangles[2]"},
        {"textures/bad.png", "not an image", "textures/bad", "bad.png"},
    };
    for (const Case& c : cases) {
        Write(c.file, c.text);
        // The directory at the start of the path decides the type to load; rfind with position 0
        // matches only at the beginning.
        std::string err = std::string(c.file).rfind("meshes", 0) == 0 ? ErrorOf<Mesh>(c.name)
                          : std::string(c.file).rfind("textures", 0) == 0
                              ? ErrorOf<Texture2D>(c.name)
                              : ErrorOf<Material>(c.name);
        EXPECT_NE(err.find(c.expected), std::string::npos) << c.file << ": " << err;
        // The file's own name is required as well. For materials/c.json the message must give both
        // the missing texture and the material that asked for it.
        EXPECT_NE(err.find(fs::path(c.file).filename().string()), std::string::npos) << err;
    }
}

// An image is refused by the size it declares, before anything is decoded (a 20000 x 20000 PNG of
// a few bytes, an SVG of 25000 x 25000 took gigabytes or crashed the decoder), and a FIFO named as
// one is refused without waiting for a writer; each message names the file.
TEST_F(AssetFilesTest, ImagesAreCheckedBeforeTheyAreDecoded) {
    auto png = [](uint32_t w, uint32_t h) {
        // The length is passed explicitly because the literal contains zero bytes, at which a
        // plain C string would end.
        std::string b("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
        // PNG stores width and height with the highest byte first, so 20000 becomes 00 00 4e 20.
        for (uint32_t v : {w, h})
            for (int shift : {24, 16, 8, 0}) b += static_cast<char>((v >> shift) & 0xff);
        // Zero bytes end the file and there is no pixel data, so the declared size has to be read
        // without decoding.
        return b + std::string(16, '\0');
    };
    auto svg = [](const std::string& attributes) {
        return "<svg xmlns=\"http://www.w3.org/2000/svg\" " + attributes +
               "><rect width=\"8\" height=\"8\"/></svg>";
    };
    struct Case {
        const char* name;
        std::string bytes;
        const char* says;  // "" when it loads
    };
    // The 9000 x 10 image has just 90,000 pixels, so it is refused for its width and not its area.
    // An SVG without width and height takes its size from the viewBox, inches count as 96 pixels,
    // which makes 100in 9600, and percentages give no size to check. The last case shows that the
    // same SVG with a small size loads.
    const Case cases[] = {
        {"huge", png(20000, 20000), "20000 x 20000 pixels is too large"},
        {"wide", png(9000, 10), "9000 x 10 pixels is too large"},
        {"budget", png(8000, 8000), "8000 x 8000 pixels is too large"},
        {"huge-svg", svg("width=\"25000\" height=\"25000\""), "25000 x 25000 pixels is too large"},
        {"box-svg", svg("viewBox=\"0 0 30000 10\""), "30000 x 10 pixels is too large"},
        {"inch-svg", svg("width=\"100in\" height=\"1in\""), "9600 x 96 pixels is too large"},
        {"share-svg", svg("width=\"100%\" height=\"100%\""), "declares no size"},
        {"fine-svg", svg("width=\"8\" height=\"8\""), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The files differ in their first byte: an SVG starts with "<", and anything else here is
        // a PNG.
        Write(std::string("textures/") + c.name + (c.bytes[0] == '<' ? ".svg" : ".png"), c.bytes);
        const std::string err = ErrorOf<Texture2D>(std::string("textures/") + c.name);
        if (*c.says == 0) {
            EXPECT_EQ(err, "");
            continue;
        }
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        EXPECT_NE(err.find(std::string("textures/") + c.name), std::string::npos) << err;
    }
    // A FIFO named as an image file (the asset search skips it; a caller naming the file does not).
    const fs::path pipe = root / "textures/pipe.png";
    // Opening a FIFO for reading waits until something writes to it, and nothing does here. A
    // loader that opened it before checking the file type would hang this test.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    try {
        Texture2D::LoadFile(pipe.string());
        // Reached only when no exception was thrown, which would otherwise pass unnoticed.
        ADD_FAILURE() << "a FIFO loaded";
    } catch (const AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("pipe.png: not a regular file"), std::string::npos)
            << e.what();
    }
}

// The size is the full width and height while extents are half of them, so a 2 x 4 quad has
// extents (1, 2, 0). A flat mesh has no depth in its bounds.
TEST_F(AssetFilesTest, MeshFileAndQuadHaveBounds) {
    auto quad = Assets::Load<Mesh>("meshes/quad");  // the built-in one in assets/
    ASSERT_NE(quad, nullptr);
    EXPECT_EQ(quad->vertexCount(), 4);
    EXPECT_EQ(quad->bounds.size(), Vector3(1, 1, 0));
    auto m = Mesh::Quad(2, 4);
    EXPECT_EQ(m->bounds.extents, Vector3(1, 2, 0));
    // Clear must drop the triangles along with the vertices, as indices left behind would point at
    // vertices that no longer exist.
    m->Clear();
    EXPECT_EQ(m->vertexCount(), 0);
    EXPECT_TRUE(m->triangles.empty());
}

}  // namespace
}  // namespace hop::test
