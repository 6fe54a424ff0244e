// Every panel the UI root can open, drawn in the started game on a returning level-6 player's island and
// on a new player's: none is a white field, and every label it shows reads on what lies under it, as
// the frame's draw list says (the pictures are written beside the build for a person to look at).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/returning_island_fixture.h"
#include "app/started_island.h"
#include "engine/draw_list.h"
#include "engine/ui_skin.h"
#include "engine/ui_widgets.h"
#include "frame/manager_container.h"
#include "frame/popup/base_popup.h"
#include "window/picture_table.h"
#include "window/window_front_end.h"

namespace isle::app {
namespace {

using engine::Color;
using engine::DrawItem;

bool Below(const engine::GameObject* o, const engine::GameObject* root) {
    for (; o; o = o->parent())
        if (o == root) return true;
    return false;
}

Color FromRgba(window::Rgba c) {
    return {c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f};
}
Color Times(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// What the window paints for an image item, as a plate: its colour, and whether it is a field the size
// of a panel (a plain rectangle) rather than a round icon with its glyph.
struct Plate {
    Color color;
    bool field = false;
};
Plate PlateOf(const DrawItem& d, window::PictureTable& pictures) {
    if (d.key.empty()) return {d.color, true};
    const window::Picture* p = pictures.Find(d.key);
    if (!p) return {d.color, true};
    // A picture the table does not know, larger than an icon, is painted as a plate of its tint.
    return {Times(FromRgba(p->tint), d.color), !p->listed && d.screen.width > 160 && d.screen.height > 160};
}

// The colour under the middle of items[index], from the images drawn before it; nullopt over the world.
std::optional<Color> UnderOf(const std::vector<DrawItem>& items, size_t index, window::PictureTable& pictures) {
    const DrawItem& t = items[index];
    const engine::Vec2 at{t.screen.x + t.screen.width / 2, t.screen.y + t.screen.height / 2};
    std::vector<Color> layers;
    for (size_t i = index; i-- > 0;) {
        const DrawItem& d = items[i];
        if (d.kind != DrawItem::Kind::Image) continue;
        engine::Rect r = d.screen;
        r.width *= std::clamp(d.fill, 0.f, 1.f);
        if (!r.Contains(at) || (d.clip && !d.clip->Contains(at))) continue;
        const Plate plate = PlateOf(d, pictures);
        if (plate.color.a >= 0.99f) {
            Color base = plate.color;
            for (auto it = layers.rbegin(); it != layers.rend(); ++it) base = engine::Over(*it, base);
            return base;
        }
        layers.push_back(plate.color);
    }
    return std::nullopt;
}

struct Faults {
    std::map<std::string, std::vector<std::string>> byPanel;
    std::string Report() const {
        std::string out;
        for (const auto& [panel, list] : byPanel)
            for (const std::string& f : list) out += "\n  " + panel + ": " + f;
        return out;
    }
};

// The panel's faults on this frame: white fields over a quarter of its area, labels under 3:1.
void CheckPanel(const std::vector<DrawItem>& items, const engine::GameObject* panel, window::PictureTable& pictures,
                engine::Vec2 screen, const std::function<void(const std::string&)>& fault) {
    // The painted picture in cells of 8 pixels: which of the panel's cells show a white field.
    constexpr int CELL = 8;
    const int cols = int(screen.x) / CELL, rows = int(screen.y) / CELL;
    std::vector<int8_t> cells(size_t(cols * rows), -1);  // -1: not the panel's, 0: plate, 1: white
    for (size_t i = 0; i < items.size(); ++i) {
        const DrawItem& d = items[i];
        if (d.kind == DrawItem::Kind::Text && Below(d.object, panel) && d.color.a > 0.05f) {
            Color text = d.color;
            text.a = 1;
            float contrast = 21;
            if (d.backing) {
                // The band is laid over whatever the world shows: the lightest and the darkest.
                contrast = std::min(engine::Contrast(text, engine::Over(*d.backing, Color::White())),
                                    engine::Contrast(text, engine::Over(*d.backing, {0, 0, 0, 1})));
            } else if (auto under = UnderOf(items, i, pictures)) {
                contrast = engine::Contrast(text, *under);
            } else {
                fault(d.object->Path() + " \"" + d.text + "\" lies on the world without a band");
                continue;
            }
            if (contrast < 3)
                fault(d.object->Path() + " \"" + d.text + "\" has a contrast of " + std::to_string(contrast) +
                      " to what lies under it");
        }
        if (d.kind != DrawItem::Kind::Image || !Below(d.object, panel)) continue;
        const Plate plate = PlateOf(d, pictures);
        if (plate.color.a < 0.5f) continue;
        engine::Rect r = d.screen;
        r.width *= std::clamp(d.fill, 0.f, 1.f);
        if (d.clip) {
            const float x0 = std::max(r.x, d.clip->x), y0 = std::max(r.y, d.clip->y);
            r = {x0, y0, std::min(r.x + r.width, d.clip->x + d.clip->width) - x0,
                 std::min(r.y + r.height, d.clip->y + d.clip->height) - y0};
        }
        const bool white = plate.field && engine::Luminance(plate.color) > 0.75f;
        for (int y = std::max(0, int(r.y / CELL)); y < std::min(rows, int((r.y + r.height) / CELL)); ++y)
            for (int x = std::max(0, int(r.x / CELL)); x < std::min(cols, int((r.x + r.width) / CELL)); ++x)
                cells[size_t(y * cols + x)] = white ? 1 : 0;
    }
    const auto shown = std::count_if(cells.begin(), cells.end(), [](int8_t c) { return c >= 0; });
    const auto whiteCells = std::count(cells.begin(), cells.end(), int8_t(1));
    if (shown > 0 && whiteCells * 4 > shown)
        fault("a white field covers " + std::to_string(100 * whiteCells / shown) + "% of it");
}

// Opens a copy of every template the UI root's popups are made from, on top of the island, on two
// screens; writes its picture and checks it.
void CheckEveryPanel(engine::Runtime& rt, const std::string& player, Faults& faults) {
    engine::GameObject* root = frame::UIHolder::Get().root.get();
    ASSERT_NE(root, nullptr);
    std::map<std::string, frame::PopupTemplate> templates;
    for (const auto& [type, make] : frame::PopupRegistry::Get().templates)
        if (make) templates[frame::ManagerContainer::TypeName(type)] = make;
    ASSERT_GT(templates.size(), 20u);
    window::PictureTable pictures = window::ShippedPictures(rt);
    engine::DrawList draw;
    const engine::Vec2 screens[] = {{1280, 720}, {720, 1280}};
    int checked = 0;
    for (const auto& [name, make] : templates) {
        for (engine::Vec2 size : screens) {
            const std::string at = std::to_string(int(size.x)) + "x" + std::to_string(int(size.y));
            engine::UiScreen::SetSize(size);
            engine::GameObject* panel = make(root);
            ASSERT_NE(panel, nullptr) << name;
            panel->SetAsLastSibling();
            panel->SetActive(true);
            rt.StepFor(1.0f);
            if (panel->activeInHierarchy()) {
                ++checked;
                const std::vector<DrawItem>& items = draw.Collect(rt);
                CheckPanel(items, panel, pictures, size,
                           [&, &name = name](const std::string& what) { faults.byPanel[name].push_back(what + " at " + at); });
                window::OffscreenCanvas canvas(int(size.x), int(size.y), rt.assets().root() / "art", pictures);
                std::string file = name.substr(name.rfind("::") == std::string::npos ? 0 : name.rfind("::") + 2);
                file.erase(std::remove_if(file.begin(), file.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }),
                           file.end());
                canvas.Paint(items);
                canvas.SavePng(std::string(ISLE_APP_TEST_OUTPUT "/theme-") + player + "-" + file + "-" + at + ".png");
            }
            engine::GameObject::Destroy(panel);
            rt.Step(1.0f / 60);
        }
    }
    EXPECT_GT(checked, 20);
}

struct PanelTheme : ReturningIslandTest {
    PanelTheme() : ReturningIslandTest("isle-panel-theme") {}
};

TEST_F(PanelTheme, NoPanelIsAWhiteFieldAndEveryLabelReadsOnItsPlate) {
    ASSERT_NO_FATAL_FAILURE(Start());
    rt->StepFor(3);
    Faults faults;
    ASSERT_NO_FATAL_FAILURE(CheckEveryPanel(*rt, "level6", faults));
    EXPECT_TRUE(faults.byPanel.empty()) << faults.Report();
}

TEST(PanelThemeNewPlayer, NoPanelIsAWhiteFieldAndEveryLabelReadsOnItsPlate) {
    const auto data = std::filesystem::temp_directory_path() / ("isle-panel-theme-new-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    {
        auto rt = StartToIsland(data);
        ASSERT_FALSE(IslandLoadedLine().empty());
        rt->StepFor(3);
        Faults faults;
        ASSERT_NO_FATAL_FAILURE(CheckEveryPanel(*rt, "new", faults));
        EXPECT_TRUE(faults.byPanel.empty()) << faults.Report();
    }
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
}

// Every tutorial step a player is to press shows a pointing hand where to press: its hint names a
// picture of the table, drawn as a hand.
TEST(PanelThemeNewPlayer, EveryTutorialHintIsDrawnAsAPointingHand) {
    const auto data = std::filesystem::temp_directory_path() / ("isle-hint-hand-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    {
        auto rt = StartToIsland(data);
        ASSERT_FALSE(IslandLoadedLine().empty());
        window::PictureTable pictures = window::ShippedPictures(*rt);
        int hints = 0;
        for (auto* image : rt->FindAll<engine::Image>(true)) {
            if (image->gameObject().name != "hint") continue;
            ++hints;
            const window::Picture* p = pictures.Find(image->spriteKey());
            ASSERT_NE(p, nullptr);
            EXPECT_TRUE(p->listed) << image->gameObject().Path() << " shows " << image->spriteKey();
            EXPECT_EQ(p->glyph, "\U0001F446") << image->gameObject().Path();
        }
        EXPECT_GE(hints, 5);
    }
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
}

}  // namespace
}  // namespace isle::app
