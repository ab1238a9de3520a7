// The light and dark looks on the real scenes: every shown text stays readable on what lies
// behind it, the switch back restores the light look exactly, and the games' colours stay.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "app/Theme.h"
#include "platform/Controls.h"
#include "platform/Drawables.h"
#include "tests/app/AppHarness.h"

namespace {

float Linear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float Luminance(Color c) {
    return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b);
}

float Contrast(Color a, Color b) {
    float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// What a text is drawn on: its own image (a button's label), else the card of the panel it is in,
// else the image of the nearest object above it, else the camera background.
Color Behind(const UIText& text, const Camera& camera) {
    for (const SceneObject* o = &text.object(); o; o = o->parent()) {
        for (auto& child : o->children())
            if (child->name == "Card")
                if (auto* card = child->Get<UIImage>()) return card->color;
        if (auto* image = o->Get<UIImage>()) return image->color;
    }
    return camera.backgroundColor;
}

std::vector<Color> InterfaceColours(Engine& engine) {
    std::vector<Color> colours;
    engine.ForEachRoot([&](SceneObject& root) {
        std::vector<UIText*> texts;
        root.GetAllInChildren(texts, true);
        for (auto* t : texts)
            colours.push_back(t->color);
        std::vector<UIImage*> images;
        root.GetAllInChildren(images, true);
        for (auto* i : images)
            colours.push_back(i->color);
    });
    return colours;
}

struct Screen {
    const char* name;
    const char* scene;
    std::string steps;       // after the look is set
    bool firstPlay = false;  // the how-to-play panel has not been seen
};

void PrintTo(const Screen& screen, std::ostream* out) {
    *out << screen.name;
}

class Readable : public ::testing::TestWithParam<std::tuple<Screen, bool>> {};

// Large, bold interface text: at least 3 to 1.
TEST_P(Readable, EveryShownTextStandsOutFromWhatIsBehindIt) {
    auto [screen, dark] = GetParam();
    AppHarness app(screen.scene, [first = screen.firstPlay](PreferenceStore& p) {
        if (!first) p.SetInt("SHOWDEMO", 1);
    });
    app.Run("frames 2");
    if (dark) app.Run("click buttonLightOn\nframes 1");
    app.Run(screen.steps);
    Camera& camera = *app.engine().mainCamera();
    ASSERT_EQ(Theme::IsDark(camera.backgroundColor), dark);
    int checked = 0;
    app.engine().ForEachRoot([&](SceneObject& root) {
        std::vector<UIText*> shown;
        root.GetAllInChildren(shown);
        for (auto* t : shown) {
            if (t->text.empty()) continue;
            ++checked;
            EXPECT_GE(Contrast(t->color, Behind(*t, camera)), 3.f)
                << t->object().name << " '" << t->text << "'";
        }
    });
    EXPECT_GT(checked, 5);
}

const std::string kPlay = "click ButtonPlay\nframes 30";

INSTANTIATE_TEST_SUITE_P(
    Looks, Readable,
    ::testing::Combine(
        ::testing::Values(
            Screen{"TetrisMenu", "TetrisGame", "frames 1"},
            Screen{"TesraMenu", "TesraGame", "frames 1"},
            Screen{"TetrisBoard", "TetrisGame", kPlay},
            Screen{"TesraBoard", "TesraGame", kPlay + "\nkey left\nframes 10"},
            Screen{"TetrisPause", "TetrisGame", kPlay + "\nkey back\nframes 1"},
            Screen{"TesraPause", "TesraGame", kPlay + "\nkey back\nframes 1"},
            Screen{"TetrisHowToPlay", "TetrisGame", "click ButtonPlay\nframes 1", true},
            Screen{"TesraHowToPlay", "TesraGame",
                   "click ButtonPlay\nframes 1\nclick ButtonDemoPage1\nframes 1", true}),
        ::testing::Bool()),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) ? "Dark" : "Light");
    });

class Switch : public ::testing::TestWithParam<const char*> {};

TEST_P(Switch, BackToLightRestoresEveryInterfaceColour) {
    AppHarness app(GetParam());
    app.Run("frames 2");
    std::vector<Color> light = InterfaceColours(app.engine());
    app.Run("click buttonLightOn\nframes 1");
    EXPECT_NE(InterfaceColours(app.engine()), light);
    app.Run("click buttonLightOff\nframes 1");
    EXPECT_EQ(InterfaceColours(app.engine()), light);
}

INSTANTIATE_TEST_SUITE_P(Scenes, Switch, ::testing::Values("TetrisGame", "TesraGame"));

// The dark look covers the 2048 board (backdrop and empty cells) and nothing else of the game:
// tiles keep their colours and pick their text for their own colour.
TEST(Theme, DarkensThe2048BoardButLeavesTheTilesAlone) {
    AppHarness app("TesraGame", [](PreferenceStore& p) {
        p.SetInt("SHOWDEMO", 1);
        p.SetString("level", "1|2|3|4\n5|6|7|8\n9|10|11|12\nX|X|X|1");
    });
    app.Run(kPlay);
    auto world = [&] {
        std::vector<Color> colours;
        app.engine().ForEachRoot([&](SceneObject& root) {
            std::vector<SpriteRenderer*> sprites;
            root.GetAllInChildren(sprites);
            for (auto* s : sprites)
                colours.push_back(s->color);
            std::vector<TextMesh*> meshes;
            root.GetAllInChildren(meshes);
            for (auto* m : meshes)
                colours.push_back(m->color);
        });
        return colours;
    };
    std::vector<Color> before = world();
    ASSERT_GT(before.size(), 16u);
    app.Run("click buttonLightOnIngame\nframes 1");
    std::vector<Color> after = world();
    ASSERT_EQ(after.size(), before.size());
    int board = 0;
    for (size_t i = 0; i < before.size(); ++i) {
        if (before[i] == Theme::kLight.board || before[i] == Theme::kLight.boardCell) {
            ++board;
            EXPECT_TRUE(after[i] == Theme::kDark.board || after[i] == Theme::kDark.boardCell);
        } else {
            EXPECT_EQ(after[i], before[i]) << "item " << i;
        }
    }
    EXPECT_EQ(board, 17) << "the backdrop and the sixteen empty cells";
    app.Run("click buttonLightOffIngame\nframes 1");
    EXPECT_EQ(world(), before) << "the light look comes back exactly";
}

}  // namespace
