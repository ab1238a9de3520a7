// Frames drawn over the still layer are the frames drawn thing by thing: after every kind of
// change, pixel for pixel, with SDL's software renderer on a surface. So are frames drawn only
// where they changed, in a GL window that keeps its last frame.
#include "platform/sdl/SdlRenderer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>

#include "platform/Controls.h"
#include "platform/Drawables.h"
#include "platform/sdl/SdlHandles.h"
#include "platform/sdl/SdlWindow.h"
#include "tests/support/TestWorld.h"

namespace {

// 5.625 by 10 world units, 16 pixels each: an edge at an odd 1/32 of a unit lies on pixel centres.
constexpr int kW = 90, kH = 160;

class Canvas {
  public:
    Canvas()
        : surface_(SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888)),
          renderer_(surface_ ? SDL_CreateSoftwareRenderer(surface_.get()) : nullptr) {
        if (renderer_) SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_BLEND);
    }
    SDL_Renderer* renderer() const { return renderer_.get(); }
    std::vector<uint8_t> Pixels() const {
        SDL_RenderFlush(renderer_.get());
        const auto* bytes = static_cast<const uint8_t*>(surface_->pixels);
        return {bytes, bytes + static_cast<size_t>(surface_->pitch) * surface_->h};
    }

  private:
    SurfacePtr surface_;
    RendererPtr renderer_;
};

// A window as the game opens it, when a display can be had.
class GlWindow {
  public:
    GlWindow() : video_(SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        log_.SetEcho(false);
        if (video_) window_ = SdlWindow::Open(kW, kH, true, log_, error_);
    }
    ~GlWindow() {
        window_.reset();
        if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;
    SdlWindow* get() const { return window_.get(); }
    const std::string& error() const { return error_; }
    // What the back buffer holds.
    std::vector<uint8_t> Pixels() const {
        SDL_Point size = window_->PixelSize();
        std::vector<uint8_t> pixels(static_cast<size_t>(size.x) * size.y * 4);
        SDL_RenderReadPixels(window_->renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                             size.x * 4);
        return pixels;
    }

  private:
    bool video_;
    Log log_;
    std::string error_ = SDL_GetError();
    std::unique_ptr<SdlWindow> window_;
};

// Board-like still things: a panel, cells on it, a text over them; a sprite lying over the
// first cell, drawn after it; a strip whose edges lie on pixel centres; a burst waiting to play.
struct Scene {
    TestWorld world;
    FontFiles fonts = FindFontFiles();  // looked up once: a lookup takes longer than a drawing
    Camera* camera = nullptr;
    SpriteRenderer* panel = nullptr;
    std::vector<SpriteRenderer*> cells;
    SpriteRenderer* lid = nullptr;
    SpriteRenderer* strip = nullptr;
    UIText* label = nullptr;
    ParticleBurst* burst = nullptr;
    SceneObject* row = nullptr;

    Scene() {
        Engine& engine = *world.engine;
        engine.SetScreenSize(kW, kH);
        camera = &engine.CreateObject("camera").Add<Camera>();
        camera->backgroundColor = {0.2f, 0.3f, 0.4f, 1};
        panel = &Sprite(engine.CreateObject("panel"), "panel", {0.9f, 0.9f, 0.8f, 1}, {4, 4});
        panel->drawMode = DrawMode::Sliced;
        row = &engine.CreateObject("row");
        for (int i = 0; i < 3; ++i) {
            SceneObject& cell = row->AddChild("cell" + std::to_string(i));
            cell.localPosition = {-1.2f + 1.2f * static_cast<float>(i), 0, 0};
            cells.push_back(
                &Sprite(cell, i == 1 ? "slot" : "cell", {0.3f, 0.5f, 0.9f, 0.8f}, {1, 1}));
            cells.back()->order = 1;
        }
        SceneObject& lidObject = engine.CreateObject("lid");
        lidObject.localPosition = {-0.9f, 0.3f, 0};
        lid = &Sprite(lidObject, "circle", {1, 0.4f, 0.2f, 0.7f}, {1, 1});
        lid->order = 1;
        SceneObject& stripObject = engine.CreateObject("strip");
        stripObject.localPosition = {1 / 32.f, -3 + 1 / 32.f, 0};
        strip = &Sprite(stripObject, "panel", {0.8f, 0.2f, 0.3f, 1}, {2, 1});
        SceneObject& text = engine.CreateObject("label");
        text.localPosition = {0, 2.5f, 0};
        label = &text.Add<UIText>();
        label->text = "12";
        label->size = 1;
        label->color = {1, 1, 1, 1};
        SceneObject& sparks = engine.CreateObject("sparks");
        sparks.localPosition = {0.3f, -0.5f, 0};
        burst = &sparks.Add<ParticleBurst>();
        burst->startColor = {1, 1, 0.5f, 1};
    }
    static SpriteRenderer& Sprite(SceneObject& object, const char* name, Color color, Vec2 size) {
        auto& s = object.Add<SpriteRenderer>();
        s.sprite.name = name;
        s.color = color;
        s.size = s.spriteSize = size;
        return s;
    }
};

// What a renderer that never drew this scene before draws: every thing directly.
std::vector<uint8_t> Direct(Scene& scene) {
    Canvas canvas;
    SdlRenderer renderer(canvas.renderer(), scene.world.log, scene.fonts);
    renderer.Collect(*scene.world.engine);
    renderer.Draw();
    EXPECT_EQ(renderer.stillParts(), 0u);
    return canvas.Pixels();
}

int DifferentPixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    int n = 0;
    for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4)
        n += std::memcmp(&a[i], &b[i], 4) != 0;
    return n + (a.size() != b.size());
}

struct Change {
    const char* what;
    std::function<void(Scene&)> change;
};

// Every kind of change a frame can bring.
std::vector<Change> Changes() {
    return {
        {"nothing", [](Scene&) {}},
        {"a still cell recoloured",
         [](Scene& s) {
             s.cells[2]->color = {0.1f, 0.9f, 0.2f, 1};
         }},
        {"a still cell moved", [](Scene& s) { s.cells[2]->object().localPosition.y = 1.5f; }},
        {"a still cell hidden", [](Scene& s) { s.cells[1]->object().SetActive(false); }},
        {"a text changed", [](Scene& s) { s.label->text = "1024"; }},
        {"a cell under the lid moves, the lid is drawn after it",
         [](Scene& s) { s.cells[0]->object().localPosition.x = -1.0f; }},
        {"the lid goes under the cells",
         [](Scene& s) { s.lid->object().SetParent(&s.cells[0]->object()); }},
        {"the cells swap drawing order with the lid",
         [](Scene& s) { s.row->SetParent(&s.lid->object()); }},
        {"the panel drawn over everything", [](Scene& s) { s.panel->order = 5; }},
        {"the background recoloured",
         [](Scene& s) {
             s.camera->backgroundColor = {0, 0, 0, 1};
         }},
        {"the camera moved", [](Scene& s) { s.camera->object().localPosition.x = 0.4f; }},
        {"the camera zoomed", [](Scene& s) { s.camera->orthographicSize = 4; }},
        {"every thing moved",
         [](Scene& s) {
             for (SceneObject* o :
                  {&s.panel->object(), s.row, &s.lid->object(), &s.label->object()})
                 o->localPosition.y -= 0.5f;
         }},
        {"a burst plays over the cells", [](Scene& s) { s.burst->Play(); }},
        {"the cells pop in", [](Scene& s) { s.row->Add<AnimationTrigger>().SetTrigger("Appear"); }},
    };
}

// A frame of play nobody chose: half the frames change nothing, so things come to rest and join
// the still layer; the others move, recolour, hide, show or reorder a thing or two, by steps of
// 1/32 of a unit so that edges land on pixel centres, or change the text, a burst, a pop, the
// camera.
void RandomChanges(Scene& s, std::mt19937& random) {
    auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    std::vector<SpriteRenderer*> sprites = {s.panel,    s.cells[0], s.cells[1],
                                            s.cells[2], s.lid,      s.strip};
    for (int n = below(4) - 1; n > 0; --n) {
        SpriteRenderer* sprite = sprites[below(static_cast<int>(sprites.size()))];
        SceneObject& object = sprite->object();
        switch (below(9)) {
            case 0:
            case 1:
                object.localPosition.x += static_cast<float>(below(17) - 8) / 32;
                object.localPosition.y += static_cast<float>(below(17) - 8) / 32;
                break;
            case 2:
                sprite->color = {below(5) / 4.f, below(5) / 4.f, below(5) / 4.f, below(5) / 4.f};
                break;
            case 3:
                object.SetActive(!object.activeSelf());
                break;
            case 4:
                sprite->order = below(4);
                break;
            case 5:
                s.label->text = std::to_string(1 << below(12));
                break;
            case 6:
                s.burst->Play();
                break;
            case 7: {
                auto* pop = s.row->Get<AnimationTrigger>();
                (pop ? *pop : s.row->Add<AnimationTrigger>()).SetTrigger("Appear");
                break;
            }
            default:
                s.camera->object().localPosition.x = static_cast<float>(below(3)) / 8;
        }
    }
}

TEST(SdlRendererTest, FramesOverTheStillLayerAreTheFramesDrawnDirectly) {
    for (const Change& c : Changes()) {
        SCOPED_TRACE(c.what);
        Scene scene;
        Canvas canvas;
        SdlRenderer renderer(canvas.renderer(), scene.world.log, scene.fonts);
        for (int frame = 0; frame < 3; ++frame) {
            scene.world.Frames(1);
            renderer.Collect(*scene.world.engine);
            renderer.Draw();
        }
        ASSERT_GT(renderer.stillParts(), 0u) << "the still layer is in use";
        c.change(scene);
        // The changed frame, then frames where the change is still and joins the layer (and a
        // burst or a pop runs on).
        for (int frame = 0; frame < 4; ++frame) {
            SCOPED_TRACE(frame);
            scene.world.Frames(1);
            renderer.Collect(*scene.world.engine);
            renderer.Draw();
            EXPECT_EQ(DifferentPixels(canvas.Pixels(), Direct(scene)), 0);
        }
    }
}

TEST(SdlRendererTest, FramesOverTheStillLayerAreTheFramesDrawnDirectlyWhateverComesNext) {
    Scene scene;
    Canvas canvas;
    SdlRenderer renderer(canvas.renderer(), scene.world.log, scene.fonts);
    std::mt19937 random(7);
    for (int frame = 0; frame < 300; ++frame) {
        SCOPED_TRACE(frame);
        RandomChanges(scene, random);
        scene.world.Frames(1);
        renderer.Collect(*scene.world.engine);
        renderer.Draw();
        ASSERT_EQ(DifferentPixels(canvas.Pixels(), Direct(scene)), 0);
    }
}

// A scene drawn frame by frame in `shown` as the desktop loop draws it, and in `whole` drawn
// whole every frame. The GL rounds an edge on a pixel centre one way in the still layer and the
// other way in the window, so whole frames are the frames to match, not frames drawn directly.
struct TwoWindows {
    Scene scene;
    GlWindow shown, whole;
    SdlRenderer shownRenderer{shown.get() ? shown.get()->renderer() : nullptr, scene.world.log,
                              scene.fonts};
    SdlRenderer wholeRenderer{whole.get() ? whole.get()->renderer() : nullptr, scene.world.log,
                              scene.fonts};

    // False where there is no window, or it shows whole frames only.
    bool Ready() {
        if (!shown.get() || !whole.get()) return false;
        for (int i = 0; i < 3; ++i)
            Frame();
        return shown.get()->BeginFrame();
    }
    void Frame() {
        scene.world.Frames(1);
        shownRenderer.Collect(*scene.world.engine);
        shown.get()->Present(shownRenderer.Draw(shown.get()->BeginFrame()));
        wholeRenderer.Collect(*scene.world.engine);
        wholeRenderer.Draw();
    }
    int Differences() const { return DifferentPixels(shown.Pixels(), whole.Pixels()); }
};

TEST(SdlRendererTest, FramesDrawnOnlyWhereTheyChangedAreTheFramesDrawnWhole) {
    for (const Change& c : Changes()) {
        SCOPED_TRACE(c.what);
        TwoWindows windows;
        if (!windows.Ready()) GTEST_SKIP() << "no window that keeps its last frame";
        c.change(windows.scene);
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            windows.Frame();
            EXPECT_EQ(windows.Differences(), 0);
        }
    }
}

TEST(SdlRendererTest, FramesDrawnOnlyWhereTheyChangedAreTheFramesDrawnWholeWhateverComesNext) {
    TwoWindows windows;
    if (!windows.Ready()) GTEST_SKIP() << "no window that keeps its last frame";
    std::mt19937 random(11);
    for (int frame = 0; frame < 300; ++frame) {
        SCOPED_TRACE(frame);
        RandomChanges(windows.scene, random);
        windows.Frame();
        ASSERT_EQ(windows.Differences(), 0);
    }
}

TEST(SdlRendererTest, AResizedWindowIsDrawnWholeAtItsNewSize) {
    TwoWindows windows;
    if (!windows.Ready()) GTEST_SKIP() << "no window that keeps its last frame";
    for (SDL_Point size : {SDL_Point{kW + 40, kH - 30}, SDL_Point{kW - 20, kH - 50}}) {
        SCOPED_TRACE(size.x);
        for (const GlWindow* window : {&windows.shown, &windows.whole})
            SDL_SetWindowSize(SDL_RenderGetWindow(window->get()->renderer()), size.x, size.y);
        SDL_PumpEvents();
        ASSERT_EQ(windows.shown.get()->PixelSize().x, size.x);
        SDL_RenderPresent(windows.whole.get()->renderer());  // its back buffer takes the new size
        windows.scene.world.engine->SetScreenSize(size.x, size.y);
        windows.scene.lid->object().localPosition.x += 0.3f;
        for (int i = 0; i < 3; ++i) {
            windows.Frame();
            EXPECT_EQ(windows.Differences(), 0);
        }
    }
}

TEST(SdlRendererTest, WhatMovesIsDrawnOverTheLayerAndTheRestIsCopied) {
    Scene scene;
    Canvas canvas;
    SdlRenderer renderer(canvas.renderer(), scene.world.log, scene.fonts);
    auto frame = [&] {
        scene.world.Frames(1);
        renderer.Collect(*scene.world.engine);
        renderer.Draw();
    };
    frame();
    EXPECT_EQ(renderer.stillParts(), 0u) << "nothing is known to be still yet";
    frame();
    EXPECT_EQ(renderer.stillParts(), 7u) << "panel, three cells, lid, strip and text";
    // The lid slides: it alone is drawn, everything it was drawn over is in the layer.
    for (int i = 1; i <= 3; ++i) {
        scene.lid->object().localPosition.x = -0.9f + 0.05f * static_cast<float>(i);
        frame();
        EXPECT_EQ(renderer.stillParts(), 6u);
    }
}

TEST(SdlRendererTest, AMovedCameraIsANewPicture) {
    Scene scene;
    Canvas canvas;
    SdlRenderer renderer(canvas.renderer(), scene.world.log, scene.fonts);
    renderer.Collect(*scene.world.engine);
    renderer.Draw();
    EXPECT_FALSE(renderer.Collect(*scene.world.engine));
    scene.camera->object().localPosition.y = 0.5f;
    EXPECT_TRUE(renderer.Collect(*scene.world.engine));
}

}  // namespace
