// The layout of every screen a player reads, at the portrait shapes (9:16, 9:19.5, 3:4) and the
// landscape ones (21:9, 16:9, 4:3): every text lies inside the layout column (the whole screen
// in portrait, its centred 9:16 part on a wider one) and inside the panel or button it belongs
// to, and no two texts or icons overlap. The HUD sits on the column's corners, also after the
// window is resized mid-run; backdrop, dims and cards cover the window, so the cameras' clear
// colours show on at most 1 % of it. The HUD's texts keep a contrast of at least 4.5:1 against
// each world's sky.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/bot.h"
#include "game/gamescene.h"
#include "hop/platform/base/time.h"
#include "hop/platform/physics/collider.h"
#include "hop/platform/render/offscreen.h"
#include "hop/platform/render/render_system.h"
#include "hop/platform/render/renderer.h"
#include "hop/platform/services/board_table.h"
#include "hop/platform/services/local_services.h"
#include "hop/platform/services/service_overlay.h"
#include "hop/platform/text/text_mesh.h"
#include "hop/platform/text/text_raster.h"
#include "hop/platform/text/ui_text.h"
#include "journey_fixture.h"

namespace hop::test {
namespace {

float Luminance(Color c);

struct Shape {
    const char* name;
    int w, h;
};
constexpr Shape kShapes[] = {{"9:16", 540, 960},   {"9:19.5", 540, 1170}, {"3:4", 720, 960},
                             {"21:9", 2520, 1080}, {"16:9", 1920, 1080},  {"4:3", 1440, 1080}};
// The narrowest screen the game lays out for (not a phone's, a tall window's).
constexpr Shape kNarrowest{"9:21", 540, 1260};

// One thing a player sees, in screen pixels with the origin at the bottom left. The Add methods
// fill these in and Check compares them.
struct Item {
    std::string name;
    Rect r;
    bool icon = false;
    bool hasBox = false;  // `box` is the panel or button it must lie in
    Rect box{};
};
// Leaves hasBox false, so the item is held to the screen alone until the caller gives it a box.
Item Entry(std::string name, Rect r, bool icon = false) {
    Item it;
    it.name = std::move(name);
    it.r = r;
    it.icon = icon;
    return it;
}

// The slack of one pixel on each side forgives rounding: against a screen that starts at 0, a text
// at x -0.8 passes and one at -1.2 fails.
bool Inside(const Rect& in, const Rect& out, float slack = 1) {
    return in.x >= out.x - slack && in.y >= out.y - slack &&
           in.x + in.width <= out.x + out.width + slack &&
           in.y + in.height <= out.y + out.height + slack;
}
bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}
std::string Str(const Rect& r) {
    char s[96];
    std::snprintf(s, sizeof s, "[x %.0f..%.0f, y %.0f..%.0f]", r.x, r.x + r.width, r.y,
                  r.y + r.height);
    return s;
}

// The part of `drawn` (a texture's place on the screen) where the texture has ink: pixels at
// least half opaque. Text boxes carry line spacing and art carries margins; this is what shows.
Rect Ink(const Texture* texture, Rect drawn) {
    // Without a readable 2D texture there are no pixels to search, so the whole drawn box stands
    // for the ink.
    const auto* t = dynamic_cast<const Texture2D*>(texture);
    if (!t || t->width() == 0 || t->height() == 0) return drawn;
    // The screen rectangles also count from the bottom, so rows map straight to screen y without a
    // flip.
    const std::vector<uint8_t>& px = t->rawPixels();  // rows bottom to top
    // The limits start inside out, so the first inked pixel sets all four, and x1 still at -1
    // afterwards means that none was found.
    int x0 = t->width(), x1 = -1, y0 = t->height(), y1 = -1;
    // A pixel is four bytes with its opacity last. In a texture 10 wide, the opacity of pixel (3,
    // 2) is byte (2 * 10 + 3) * 4 + 3 = 95.
    for (int y = 0; y < t->height(); ++y)
        for (int x = 0; x < t->width(); ++x)
            if (px[(static_cast<std::size_t>(y) * static_cast<std::size_t>(t->width()) +
                    static_cast<std::size_t>(x)) *
                       4 +
                   3] >= 128) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    // A blank texture gives an empty rectangle at the lower left corner of its place, not the full
    // box.
    if (x1 < 0) return {drawn.x, drawn.y, 0, 0};
    const float sx = drawn.width / static_cast<float>(t->width()),
                sy = drawn.height / static_cast<float>(t->height());
    // x1 and y1 are the last inked pixels themselves, hence the + 1. A texture 100 wide drawn 50
    // wide at x 10, with ink in columns 20 to 59, gives a start of 10 + 20 * 0.5 = 20 and a width
    // of 40 * 0.5 = 20.
    return {drawn.x + static_cast<float>(x0) * sx, drawn.y + static_cast<float>(y0) * sy,
            static_cast<float>(x1 + 1 - x0) * sx, static_cast<float>(y1 + 1 - y0) * sy};
}

class Layout : public SceneTest {
  protected:
    // An offscreen target declared in a test body is already destroyed when this runs, so the
    // render system must let go of it before the base class tears the engine down.
    void TearDown() override {
        if (engine)
            if (auto* rs = engine->GetSystem<RenderSystem>()) rs->SetTarget(nullptr);
        SceneTest::TearDown();
        // The screen size is shared by the whole process, so a shape left set here would leak into
        // the next test.
        Screen::SetSize(540, 960);
    }
    void Open(const char* scene, const Shape& s,
              RuntimePlatform platform = RuntimePlatform::Desktop,
              std::initializer_list<std::pair<const char*, int>> prefs = {}) {
        // Start brings the scene up before the size is set. The second load below makes the scene
        // lay itself out again at the new shape.
        Start(scene, platform, prefs);
        Screen::SetSize(s.w, s.h);
        // A failed ASSERT leaves this helper but not the test that called it, so further failures
        // may follow from the same cause.
        ASSERT_TRUE(engine->LoadSceneNow(scene));
        engine->RunFrames(2);
    }
    bool Visible(const char* path) const { return Active(path); }

    // A world renderer's box on the screen (pixels, origin bottom-left).
    static Rect OnScreen(const Bounds& b) {
        const Camera* cam = Camera::main();
        // Two opposite corners are enough while the camera is not turned. Taking the smaller
        // coordinate and the absolute difference keeps the size positive whichever corner lands
        // lower or further left.
        const Vector3 a = cam->WorldToScreenPoint(b.min()), c = cam->WorldToScreenPoint(b.max());
        return {std::min(a.x, c.x), std::min(a.y, c.y), std::fabs(c.x - a.x), std::fabs(c.y - a.y)};
    }
    // Where a renderer's ink shows on the screen.
    Rect RendererRect(const char* path) const {
        GameObject* g = Find(path);
        // A missing object is recorded as a failure and gives an empty rectangle, so the remaining
        // checks of the screen still run.
        EXPECT_NE(g, nullptr) << path;
        if (!g) return {};
        const Renderer* r = g->GetComponent<Renderer>();
        return Ink(r->drawTexture(), OnScreen(r->bounds()));
    }
    static Rect Whole(const Renderer& r) { return OnScreen(r.bounds()); }
    // Part of an art quad, as fractions of its width and height from its top-left corner.
    Rect ArtPart(const char* path, float x0, float x1, float y0, float y1) const {
        // Uses the whole quad, not its ink, because the fractions are measured on the full picture
        // with its margins.
        const Rect a = Whole(*Find(path)->GetComponent<Renderer>());
        // The fractions count down from the top while the screen counts up, so y1 gives the lower
        // edge. On art 160 high at y 0, the part 52/160 to 100/160 starts at 160 * (1 - 0.625) =
        // 60 and is 48 high.
        return {a.x + a.width * x0, a.y + a.height * (1 - y1), a.width * (x1 - x0),
                a.height * (y1 - y0)};
    }

    // A world text, inside the renderer at `boxPath` (none: only the screen).
    void AddText(const char* path, const char* boxPath = nullptr) {
        // A hidden text is skipped without a failure, so callers can list texts that are up in
        // just some states. A test that needs one visible must assert that itself.
        if (!Visible(path)) return;
        auto* t = Find(path)->GetComponent<TextMesh>();
        ASSERT_NE(t, nullptr) << path;
        if (t->text.empty()) return;
        // Tests write to `text` directly and measure without running a frame, so the mesh is
        // rebuilt here to make texture and bounds match the new words.
        t->Rebuild();
        Item it = Entry(path, Ink(t->drawTexture(), OnScreen(t->bounds())));
        if (boxPath) {
            it.hasBox = true;
            // The box is the ink of the panel too, so a text that sits over the transparent margin
            // of the art counts as outside.
            it.box = RendererRect(boxPath);
        }
        items.push_back(it);
    }
    // `drawnHidden`: the overlay's texts sit on inactive objects and are drawn by the overlay.
    void AddScreenText(const char* path, const Rect* box = nullptr, bool drawnHidden = false) {
        if (!drawnHidden && !Visible(path)) return;
        // The overlay's objects live in the persistent scene, apart from the loaded one, and are
        // inactive, so they are looked up there with inactive objects included.
        GameObject* go = drawnHidden ? engine->persistentScene().Find(path, true) : Find(path);
        ASSERT_NE(go, nullptr) << path;
        auto* t = go->GetComponent<UIText>();
        // An overlay text with no words or no texture shows nothing, so it has no place in the
        // list.
        if (t->text.empty() || !t->texture()) return;
        Item it = Entry(path, Ink(t->texture(), t->screenRect()));
        if (box) {
            it.hasBox = true;
            // The box is copied, so the caller may pass the address of a local rectangle.
            it.box = *box;
        }
        items.push_back(it);
    }
    // A menu button: its label inside it; a button without a label is an icon.
    void AddButton(const char* path) {
        if (!Visible(path)) return;
        auto* b = Find(path)->GetComponent<ScreenButton>();
        // The visible part of the button's art. With a label it becomes the box for the label and
        // is not an item itself, so the art of two labelled buttons is not compared.
        const Rect r = Ink(b->texture.get(), b->layout.screenRect());
        if (b->label.empty()) {
            items.push_back(Entry(path, r, true));
            return;
        }
        // The button keeps no measured label to read here, so the label is rasterised again with
        // the button's own font settings. The size is scaled to the screen and rounded to whole
        // pixels: a font size of 30 at scale 1.5 gives 45.
        TextRaster raster;
        raster.Update(b->label, static_cast<int>(std::lround(b->fontSize * b->layout.scale())),
                      TextAlignment::Center, b->bold);
        const float w = static_cast<float>(raster.width()), h = static_cast<float>(raster.height());
        // The label is centred in the full layout rectangle, margins included, yet must lie inside
        // the ink `r`. Art that is off centre in its texture can therefore fail the check.
        const Rect whole = b->layout.screenRect();
        Item it = Entry(std::string(path) + " label",
                        Ink(raster.texture(), {whole.x + (whole.width - w) / 2,
                                               whole.y + (whole.height - h) / 2, w, h}));
        it.hasBox = true;
        it.box = r;
        items.push_back(it);
    }
    void AddIcon(const std::string& name, Rect r) { items.push_back(Entry(name, r, true)); }

    // The checks of one screen; `what` names it in failures.
    void Check(const std::string& what) {
        const Rect column = Screen::column();
        ASSERT_FALSE(items.empty()) << what;
        for (const Item& it : items) {
            EXPECT_TRUE(Inside(it.r, column)) << what << ": " << it.name << " " << Str(it.r)
                                              << " leaves the layout column " << Str(column);
            if (it.hasBox) {
                EXPECT_TRUE(Inside(it.r, it.box)) << what << ": " << it.name << " " << Str(it.r)
                                                  << " leaves its panel " << Str(it.box);
            }
        }
        for (std::size_t i = 0; i < items.size(); ++i)
            for (std::size_t j = i + 1; j < items.size(); ++j)
                EXPECT_FALSE(Overlap(items[i].r, items[j].r))
                    << what << ": " << items[i].name << " " << Str(items[i].r) << " overlaps "
                    << items[j].name << " " << Str(items[j].r);
        items.clear();
    }

    // The game's HUD and whatever of the play screen is up.
    void AddGameScreen() {
        AddText("Controller/WorldLabel", "Controller/WorldPlate");
        AddText("Controller/WorldProgress", "Controller/WorldPlate");
        // Kept as a variable because it serves twice: as the box of the score and, below, to keep
        // the title sign off it. Plates are not items, so Check would not notice a sign that
        // covers one.
        const Rect plate = RendererRect("Controller/ScorePlate");
        AddScreenText("ScoreOverlay", &plate);
        if (Visible("Controller/btnPause"))
            AddIcon("pause button", RendererRect("Controller/btnPause/art"));
        if (Visible("Controller/TapStart/Title")) {
            const Rect sign = RendererRect("Controller/TapStart/Title/art");
            EXPECT_FALSE(Overlap(sign, plate))
                << "the title sign " << Str(sign) << " covers the score plate " << Str(plate);
            AddText("Controller/TapStart/Title/label", "Controller/TapStart/Title/art");
            // The balls are painted into the sign and have no object of their own, so their places
            // are given as pixels of its 480 by 160 art. The right one mirrors the left: 480 - 74
            // = 406 and 480 - 26 = 454. Moving them in the art means changing these numbers.
            AddIcon("title ball L", ArtPart("Controller/TapStart/Title/art", 26 / 480.f, 74 / 480.f,
                                            52 / 160.f, 100 / 160.f));
            AddIcon("title ball R", ArtPart("Controller/TapStart/Title/art", 406 / 480.f,
                                            454 / 480.f, 52 / 160.f, 100 / 160.f));
        }
        if (Visible("Controller/TapStart")) {
            AddText("Controller/TapStart/label", "Controller/TapStart/sign");
            if (Visible("Controller/TapStart/TapIcon"))
                AddIcon("tap hint", RendererRect("Controller/TapStart/TapIcon"));
        }
        // The banner stays active while it rests above the view, so being visible is not enough.
        // Resting at height 9.5 it is left out; lowered to 3 it is checked.
        if (Visible("Controller/msgWorld") &&
            Find("Controller/msgWorld")->transform()->localPosition().y < 7)
            AddText("Controller/msgWorld", "Controller/msgWorld/ribbon");
    }
    // A panel button of the game scene: label inside the art, icon (if any) clear of it.
    void AddPanelButton(const std::string& path, bool withIcon) {
        // The joined strings live until the call returns, and the item copies its name, so passing
        // c_str() of a temporary works here.
        AddText((path + "/label").c_str(), (path + "/art").c_str());
        // The icon is part of the button's art, at x 26 to 58 and y 34 to 70 of 320 by 112. As an
        // item of its own it makes Check fail when a long label runs into it.
        if (withIcon)
            AddIcon(path + " icon", ArtPart((path + "/art").c_str(), 26 / 320.f, 58 / 320.f,
                                            34 / 112.f, 70 / 112.f));
    }

    // Every renderer under `path` sorts after the ball's.
    void ExpectAboveTheBall(const char* path) const {
        // The comparison below is strict: a renderer with the same sorting order as the ball fails
        // as well.
        const int ball = Find("Controller/Ball")->GetComponent<Renderer>()->sortingOrder;
        GameObject* root = Find(path);
        ASSERT_NE(root, nullptr) << path;
        std::vector<Renderer*> renderers;
        // Inactive children are included, because the popup and the pause panel are hidden when
        // some tests ask about them.
        root->GetComponentsInChildren<Renderer>(renderers, true);
        for (const Renderer* r : renderers)
            EXPECT_GT(r->sortingOrder, ball) << r->gameObject()->name << " under " << path;
    }

    // The HUD's corner pieces on the layout column's corners: the world plate flush with its
    // top-left, the pause button near its top-right, the score plate centred.
    void ExpectHudOnTheCorners(const std::string& what) const {
        const Rect col = Screen::column();
        const Rect plate = Whole(*Find("Controller/WorldPlate")->GetComponent<Renderer>());
        const Rect pause = RendererRect("Controller/btnPause/art");
        const Rect score = RendererRect("Controller/ScorePlate");
        const float near = col.width * 0.03f;
        EXPECT_NEAR(plate.x, col.x, near) << what << ": world plate " << Str(plate);
        EXPECT_NEAR(plate.yMax(), col.yMax(), near) << what << ": world plate " << Str(plate);
        EXPECT_TRUE(Inside(pause, col)) << what << ": pause button " << Str(pause);
        EXPECT_NEAR(pause.xMax(), col.xMax(), col.width * 0.05f) << what << ": " << Str(pause);
        EXPECT_NEAR(pause.yMax(), col.yMax(), col.height * 0.04f) << what << ": " << Str(pause);
        EXPECT_NEAR(score.x + score.width / 2, col.x + col.width / 2, 2)
            << what << ": score plate " << Str(score);
    }

    // The frame drawn at the current size with every camera clearing to magenta (a colour no art
    // has); the share of its pixels that show it, that is what no art covers. The frame drawn
    // stays in `target`, with the scene's own clear colours.
    float ClearShare(OffscreenTarget& target) {
        auto* rs = engine->GetSystem<RenderSystem>();
        std::vector<std::pair<Camera*, Color>> cams;
        for (const auto& go : engine->activeScene()->objects())
            if (Camera* c = go->GetComponent<Camera>()) cams.emplace_back(c, c->backgroundColor);
        EXPECT_FALSE(cams.empty());
        for (auto& [c, colour] : cams) c->backgroundColor = Color(1, 0, 1, 1);
        rs->SetTarget(target.renderer());
        engine->Frame();
        long bare = 0;
        for (int y = 0; y < target.height(); y += 2)
            for (int x = 0; x < target.width(); x += 2) {
                const Color p = target.Pixel(x, y);
                if (p.r > 0.99f && p.g < 0.01f && p.b > 0.99f) ++bare;
            }
        for (auto& [c, colour] : cams) c->backgroundColor = colour;
        engine->Frame();
        rs->SetTarget(nullptr);
        return static_cast<float>(bare) /
               (static_cast<float>(target.width() / 2) * static_cast<float>(target.height() / 2));
    }

    // The newest input from a pad (or back from the pointer), as the hints lines see it.
    void UsePad(bool pad) {
        Input::device().SetLastSource(pad ? InputSource::Gamepad : InputSource::Pointer);
        engine->Frame();
    }

    // Filled by the Add methods in any order and emptied by Check.
    std::vector<Item> items;
};

TEST_F(Layout, MenuAndResetPopup) {
    for (const Shape& s : kShapes) {
        Open("menu", s, RuntimePlatform::Desktop, {{"world", 1}, {"score", 188}});
        for (const char* t :
             {"AllGUI/Title", "AllGUI/Tagline", "AllGUI/WorldLabel", "AllGUI/WorldNo",
              "AllGUI/btnGamecenterLabel", "AllGUI/btnRateLabel", "AllGUI/btnMoreGamesLabel",
              "AllGUI/btnpravicyLabel", "AllGUI/KeysHint", "AllGUI/BestScore"})
            AddScreenText(t);
        for (const char* b :
             {"AllGUI/btnSound", "AllGUI/btnChangeWorld", "AllGUI/btnPlay", "AllGUI/btnGamecenter",
              "AllGUI/btnRate", "AllGUI/btnMoreGames", "AllGUI/btnpravicy", "AllGUI/btnResetGame"})
            AddButton(b);
        AddIcon("menu ball", RendererRect("MenuBall"));
        Check(std::string("menu ") + s.name);
        // With a pad in use the hints line names its buttons, and fits as the keys' line does.
        const std::string keys = Find("AllGUI/KeysHint")->GetComponent<UIText>()->text;
        UsePad(true);
        EXPECT_NE(Find("AllGUI/KeysHint")->GetComponent<UIText>()->text, keys);
        for (const char* t : {"AllGUI/KeysHint", "AllGUI/btnGamecenterLabel"}) AddScreenText(t);
        AddButton("AllGUI/btnResetGame");
        Check(std::string("menu, pad hints ") + s.name);
        UsePad(false);
        EXPECT_EQ(Find("AllGUI/KeysHint")->GetComponent<UIText>()->text, keys);

        Tap("AllGUI/btnResetGame");
        const Rect panel = RendererRect("PopupReset/Panel");
        for (const char* t : {"PopupReset/Question", "PopupReset/Detail1", "PopupReset/Detail2"})
            AddScreenText(t, &panel);
        for (const char* b : {"PopupReset/btnPopupResetOk", "PopupReset/btnPopupResetCancel"}) {
            AddButton(b);
            EXPECT_TRUE(Inside(Find(b)->GetComponent<ScreenButton>()->layout.screenRect(), panel))
                << s.name << ": " << b << " leaves the popup";
        }
        Check(std::string("reset popup ") + s.name);
    }
}

TEST_F(Layout, GameScreens) {
    for (const Shape& s : kShapes) {
        Open("gamePlay", s);
        AddGameScreen();
        Check(std::string("before the first tap ") + s.name);
        // The faint background score keeps clear of the start signs, and fits at three digits.
        auto* big = Find("Controller/BigScore")->GetComponent<TextMesh>();
        big->Rebuild();
        const Rect faint = Ink(big->drawTexture(), OnScreen(big->bounds()));
        for (const char* sign : {"Controller/TapStart/Title/art", "Controller/TapStart/sign"})
            EXPECT_FALSE(Overlap(faint, RendererRect(sign)))
                << s.name << ": the faint score " << Str(faint) << " is under " << sign;
        big->text = "188";
        big->Rebuild();
        const Rect bigRect = OnScreen(big->bounds());
        EXPECT_TRUE(Inside(bigRect, Screen::column()))
            << s.name << ": the faint score " << Str(bigRect) << " is clipped";

        TapAt({static_cast<float>(s.w) / 2, static_cast<float>(s.h) / 2});
        Bot bot;
        for (int i = 0; i < 400; ++i) {
            bot.BeforeFrame();
            engine->Frame();
        }
        AddGameScreen();
        Check(std::string("mid-run ") + s.name);

        // The world banner as it comes up, over a run with a score of three digits.
        GameObject* banner = Find("Controller/msgWorld");
        const float bannerX = banner->transform()->localPosition().x;
        banner->transform()->SetLocalPosition({bannerX, 3.0f, 1});
        banner->GetComponent<TextMesh>()->text = "WORLD 2";
        Find("ScoreOverlay")->GetComponent<UIText>()->text = "188";
        AddGameScreen();
        Check(std::string("world banner ") + s.name);
        banner->transform()->SetLocalPosition({bannerX, 9.5f, 1});  // at rest, above the view

        Tap("Controller/btnPause");
        ASSERT_TRUE(Visible("Controller/PausePanel"));
        AddGameScreen();
        AddText("Controller/PausePanel/heading", "Controller/PausePanel/panel");
        // The run's score and progress, at their longest.
        Find("Controller/PausePanel/runScore")->GetComponent<TextMesh>()->text = "SCORE 1888";
        Find("Controller/PausePanel/runWorld")->GetComponent<TextMesh>()->text =
            "WORLD 3   99 / 100";
        AddText("Controller/PausePanel/runScore", "Controller/PausePanel/panel");
        AddText("Controller/PausePanel/runWorld", "Controller/PausePanel/panel");
        AddText("Controller/PausePanel/keys", "Controller/PausePanel/panel");
        AddPanelButton("Controller/PausePanel/tmResume", false);
        AddPanelButton("Controller/PausePanel/tmPlayagain", true);
        AddPanelButton("Controller/PausePanel/tmMenu", true);
        AddPanelButton("Controller/PausePanel/tmSound", false);
        AddPanelButton("Controller/PausePanel/tmMusic", false);
        AddPanelButton("Controller/PausePanel/tmEffects", false);
        Check(std::string("pause panel ") + s.name);
        UsePad(true);
        AddText("Controller/PausePanel/keys", "Controller/PausePanel/panel");
        AddPanelButton("Controller/PausePanel/tmSound", false);
        Check(std::string("pause panel, pad hints ") + s.name);
        UsePad(false);
        Tap("Controller/PausePanel/tmResume");

        const float until = Time::time() + 60;
        while (!gamescene::isGameOver && Time::time() < until) engine->Frame();
        ASSERT_TRUE(gamescene::isGameOver);
        engine->RunFrames(70);  // the popup comes in
        AddGameScreen();
        for (const char* t : {"heading", "scoreLabel", "tmScore", "bestLabel", "tmBestScore"})
            AddText((std::string("Controller/Popup/") + t).c_str(), "Controller/Popup/panel");
        AddPanelButton("Controller/Popup/btnPlayagain", true);
        AddPanelButton("Controller/Popup/btnMenu", true);
        // The longest label a result can show.
        Find("Controller/Popup/bestLabel")->GetComponent<TextMesh>()->text = "NEW BEST!";
        Find("Controller/Popup/tmScore")->GetComponent<TextMesh>()->text = "1888";
        Find("Controller/Popup/tmBestScore")->GetComponent<TextMesh>()->text = "1888";
        items.clear();
        AddGameScreen();
        for (const char* t : {"heading", "scoreLabel", "tmScore", "bestLabel", "tmBestScore"})
            AddText((std::string("Controller/Popup/") + t).c_str(), "Controller/Popup/panel");
        AddPanelButton("Controller/Popup/btnPlayagain", true);
        AddPanelButton("Controller/Popup/btnMenu", true);
        Check(std::string("game-over popup ") + s.name);
        ExpectAboveTheBall("Controller/Popup");
    }
}

// The HUD, the banners and the popup draw over the ball, which can fly under any of them.
TEST_F(Layout, ScreenArtDrawsOverTheBall) {
    // One shape is enough, since the sorting order does not depend on the screen's size.
    Open("gamePlay", kShapes[0]);
    for (const char* ui :
         {"Controller/ScorePlate", "Controller/WorldPlate", "Controller/WorldLabel",
          "Controller/WorldProgress", "Controller/msgWorld", "Controller/TapStart",
          "Controller/Popup", "Controller/PausePanel"})
        ExpectAboveTheBall(ui);
}

// A bot run through a world change: the banner passes beside the ball, never over it.
TEST_F(Layout, TheWorldBannerNeverCoversTheBall) {
    for (const Shape& s : {kShapes[0], kNarrowest}) {
        Open("gamePlay", s);
        TapAt({static_cast<float>(s.w) / 2, static_cast<float>(s.h) / 2});
        Bot bot;
        GameObject* banner = Find("Controller/msgWorld");
        const Renderer* ribbon = Find("Controller/msgWorld/ribbon")->GetComponent<Renderer>();
        const Renderer* ball = Find("Controller/Ball")->GetComponent<Renderer>();
        int passing = 0;
        for (int i = 0; i < 6000 && !gamescene::isGameOver; ++i) {
            bot.BeforeFrame();
            engine->Frame();
            if (banner->transform()->localPosition().y > 9.4f) continue;  // at rest, above the view
            ++passing;
            const Rect r = Whole(*ribbon), b = Whole(*ball);
            EXPECT_FALSE(Overlap(r, b))
                << s.name << ": the banner " << Str(r) << " covers the ball " << Str(b);
            if (passing > 180) break;  // the banner's 3 s are over
        }
        EXPECT_GT(passing, 150) << s.name << ": the run reached the next world";
    }
}

TEST_F(Layout, CardsAndThePhoneBanner) {
    for (const Shape& s : kShapes) {
        beforeLoad = [] { Services::InstallLocal(); };
        Open("menu", s, RuntimePlatform::Android);
        ServiceOverlay* overlay = ServiceOverlay::Current();
        ASSERT_NE(overlay, nullptr);
        ASSERT_TRUE(overlay->bannerShown()) << s.name << ": the first menu shows the banner";
        const Rect strip{0, 0, static_cast<float>(s.w), s.h * ServiceOverlay::kBannerShare};
        AddScreenText("ServiceOverlay/BannerText", &strip, true);
        for (const char* t : {"AllGUI/KeysHint", "AllGUI/btnGamecenterLabel"}) AddScreenText(t);
        AddButton("AllGUI/btnResetGame");
        Check(std::string("menu banner ") + s.name);

        // A full board of scores of different lengths, under long names.
        for (int i = 0; i < 10; ++i) Services::RunEnded(i % 3 == 0 ? 188888 : 12 + i * 37);
        engine->RunFrames(2);
        Tap("AllGUI/btnGamecenter");
        engine->RunFrames(3);
        ASSERT_TRUE(Visible("PopupScores")) << s.name;
        auto* rows = Find("PopupScores/Rows")->GetComponent<UIText>();
        rows->text = BoardTable(std::vector<BoardRow>(10, {10, 188888, "Maximiliana-Ekaterina"}));
        Find("PopupScores/Note")->GetComponent<UIText>()->text =
            "board unreachable: scores on this device";
        const Rect card = RendererRect("PopupScores/Panel");
        for (const char* t :
             {"PopupScores/Heading", "PopupScores/Rows", "PopupScores/You", "PopupScores/Note"})
            AddScreenText(t, &card);
        AddButton("PopupScores/btnScoresClose");
        EXPECT_TRUE(Inside(
            Find("PopupScores/btnScoresClose")->GetComponent<ScreenButton>()->layout.screenRect(),
            card))
            << s.name << ": the close button leaves the card";
        Check(std::string("scores card ") + s.name);
        Tap("PopupScores/btnScoresClose");
        const Rect screen{0, 0, static_cast<float>(s.w), static_cast<float>(s.h)};
        overlay->ShowCard("A HOUSE ADVERT\n\nanother game to play\n\ntap to close", 0, nullptr);
        engine->RunFrames(1);
        AddScreenText("ServiceOverlay/CardText", &screen, true);
        Check(std::string("advert card ") + s.name);
        overlay->CloseCard();

        // In the game the banner keeps clear of the floor and of the ball's start.
        ASSERT_TRUE(engine->LoadSceneNow("gamePlay"));
        engine->RunFrames(2);
        ASSERT_TRUE(overlay->bannerShown());
        const Rect ball = RendererRect("Controller/Ball");
        const Rect floor = OnScreen(Find("Controller/Floor")->GetComponent<Collider>()->bounds());
        EXPECT_GE(ball.y, strip.height) << s.name << ": the ball starts under the banner";
        EXPECT_GE(floor.y + floor.height, strip.height)
            << s.name << ": the floor is under the banner";
        AddGameScreen();
        Check(std::string("game with banner ") + s.name);
    }
}

TEST_F(Layout, HudOnTheColumnCornersAtEveryShape) {
    std::vector<Shape> shapes(std::begin(kShapes), std::end(kShapes));
    shapes.push_back(kNarrowest);
    for (const Shape& s : shapes) {
        Open("gamePlay", s);
        ExpectHudOnTheCorners(s.name);
        AddGameScreen();
        Check(std::string("before the first tap ") + s.name);
        const Rect ball = RendererRect("Controller/Ball");
        EXPECT_TRUE(Inside(ball, Screen::column())) << s.name << ": the ball " << Str(ball);
    }
}

// A window resized mid-run lays the HUD out again for its new shape, and the run plays on as it
// would have at one size: the window changes the view, never the rules or the physics.
TEST_F(Layout, RelayoutOnEveryResizeMidRunAndTheSameRun) {
    auto play = [this](bool resize) {
        gamescene::isGameStart = false;  // each run waits for its first tap
        Open("gamePlay", kShapes[0]);
        TapAt({270, 480});
        Bot bot;
        const Shape sizes[] = {kShapes[1], kShapes[4], kShapes[3], kNarrowest,
                               kShapes[2], kShapes[5], kShapes[0]};
        for (int i = 0; i < 420; ++i) {
            const bool resizing = resize && i % 60 == 30;
            const Shape& s = sizes[(i / 60) % std::size(sizes)];
            if (resizing) Screen::SetSize(s.w, s.h);
            bot.BeforeFrame();
            engine->Frame();
            if (resizing) {
                const std::string what = std::string("resized to ") + s.name;
                ExpectHudOnTheCorners(what);
                AddGameScreen();
                Check(what);
            }
        }
        return std::pair{Find("Controller/Ball")->transform()->position(),
                         Find("ScoreOverlay")->GetComponent<UIText>()->text};
    };
    const auto still = play(false);
    const auto resized = play(true);
    EXPECT_EQ(resized.second, still.second) << "the score";
    EXPECT_EQ(resized.first.x, still.first.x);
    EXPECT_EQ(resized.first.y, still.first.y);
    EXPECT_FALSE(gamescene::isGameOver);
}

// Backdrop, dims and cards cover the whole window; the clear colours show on at most 1 % of it.
TEST_F(Layout, EveryShapeIsCovered) {
    std::vector<Shape> shapes(std::begin(kShapes), std::end(kShapes));
    shapes.push_back(kNarrowest);
    for (const Shape& s : shapes) {
        OffscreenTarget target(s.w, s.h);
        ASSERT_TRUE(target.ok());
        Open("menu", s);
        EXPECT_LE(ClearShare(target), 0.01f) << "menu " << s.name;
        const Color side = target.Pixel(2, 2);
        Tap("AllGUI/btnResetGame");
        EXPECT_LE(ClearShare(target), 0.01f) << "reset popup " << s.name;
        EXPECT_LT(Luminance(target.Pixel(2, 2)), Luminance(side) * 0.8f)
            << s.name << ": the reset popup's dim leaves the window's edge";

        Open("gamePlay", s);
        TapAt({static_cast<float>(s.w) / 2, static_cast<float>(s.h) / 2});
        Bot bot;
        for (int i = 0; i < 300; ++i) {
            bot.BeforeFrame();
            engine->Frame();
        }
        EXPECT_LE(ClearShare(target), 0.01f) << "mid-run " << s.name;
        const Color playing = target.Pixel(2, 2);
        Tap("Controller/btnPause");
        EXPECT_LE(ClearShare(target), 0.01f) << "pause " << s.name;
        EXPECT_LT(Luminance(target.Pixel(2, 2)), Luminance(playing) * 0.8f)
            << s.name << ": the pause dim leaves the window's edge";
    }
}

// Relative luminance of an sRGB colour, and the contrast of two luminances.
float Luminance(Color c) {
    auto lin = [](float v) {
        // Undoes the sRGB curve for a channel in 0 to 1. A mid grey of 0.5 becomes about 0.214.
        return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    // The weights add up to 1, so white has luminance 1 and black 0. Opacity is not counted.
    return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}

TEST_F(Layout, HudTextReadsOnEverySky) {
    // The same size as the screen opened below, so a text's screen position can be used directly
    // as a pixel position in the target.
    OffscreenTarget target(540, 960);
    ASSERT_TRUE(target.ok());
    Open("gamePlay", kShapes[0]);
    TapAt({270, 480});
    engine->RunFrames(5);
    auto* controller = Find("Controller")->GetComponent<gamescene>();
    ASSERT_EQ(controller->matBg.size(), 4u) << "one sky per world";
    // Says where a HUD text is and which kind of component holds it, since the two kinds are
    // measured differently.
    struct Hud {
        const char* path;
        bool screenText;
    };
    const Hud huds[] = {{"Controller/WorldLabel", false},
                        {"Controller/WorldProgress", false},
                        {"ScoreOverlay", true}};
    for (std::size_t sky = 0; sky < controller->matBg.size(); ++sky) {
        Find("Controller/Background")
            ->GetComponent<Renderer>()
            ->SetSharedMaterial(controller->matBg[sky]);
        for (const Hud& h : huds) {
            GameObject* go = Find(h.path);
            Rect r;
            Color ink;
            if (h.screenText) {
                auto* t = go->GetComponent<UIText>();
                // Called for its effect, not its result: the texture is brought up to date before
                // the rectangle is read.
                t->texture();
                r = t->screenRect();
                ink = t->color;
            } else {
                auto* t = go->GetComponent<TextMesh>();
                t->Rebuild();
                r = OnScreen(t->bounds());
                ink = t->color;
            }
            // What is behind the text where it is drawn: the frame without it.
            go->SetActive(false);
            // The target is set for this one frame and then removed, so the sky is captured with
            // the text switched off.
            engine->GetSystem<RenderSystem>()->SetTarget(target.renderer());
            engine->Frame();
            engine->GetSystem<RenderSystem>()->SetTarget(nullptr);
            // Switched back on so that the next text is measured against a frame with this one in
            // it, and so that it can be found again for the next sky.
            go->SetActive(true);
            // The HUD's text is light, so the brightest pixel behind it is the worst case. An
            // average would hide a small bright cloud.
            float brightest = 0;
            for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
                for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x)
                    brightest = std::max(brightest, Luminance(target.Pixel(x, y)));
            // The text is taken as the lighter side; darker text would give less than 1 and fail.
            // White text passes 4.5 while the brightest pixel stays at or below 1.05 / 4.5 - 0.05,
            // about 0.183.
            const float ratio = (Luminance(ink) + 0.05f) / (brightest + 0.05f);
            EXPECT_GE(ratio, 4.5f) << h.path << " on sky " << sky << ": " << ratio << ":1";
        }
    }
}

}  // namespace
}  // namespace hop::test
