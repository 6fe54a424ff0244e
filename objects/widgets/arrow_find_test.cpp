// The guide arrow on a small island: its 3-second life, the building and plot actions on the camera's
// arrival, HUD targets and the hooks the island calls it through.
#include "objects/widgets/arrow_find.h"

#include "engine/ui_widgets.h"
#include "objects/harvest_fixture.h"
#include "world/camera_controller.h"

namespace isle::objects {
namespace {

using engine::Vec3;
using nlohmann::json;
using testing::HarvestFixture;

// A building whose panel opening is recorded.
struct PanelBuilding final : engine::Clonable<PanelBuilding, world::BuildingObject> {
    std::vector<std::string>* opened = nullptr;
    void OpenFunctionPanel(std::optional<std::string> idItem) override {
        if (opened) opened->push_back(id + " " + idItem.value_or("-"));
    }
};

// A plot whose tap is recorded with the item it was handed.
struct TapFarm final : world::Farm {
    std::vector<std::string>* taps = nullptr;
    void OnClick() override {
        if (taps) taps->push_back("tap " + idItem);
    }
};

struct ArrowFindTest : HarvestFixture {
    std::vector<std::string> opened;
    ArrowFind* arrow = nullptr;
    engine::Camera* cam = nullptr;

    ArrowFindTest() {
        engine::ComponentRegistry::Register<PanelBuilding>("PanelBuilding");
        // Zone 0 on the left; the cell at (14, 6) stands alone in the sea.
        rows = {"0000000000      ", "0000000000      ", "0000000000    0 ", "0000000000      ",
                "0000000000      ", "0000000000      ", "0000000000      ", "0000000000      "};
        AddCharacter(CharacterName::Amelia, {1, 1});
        buildings.push_back(Object("b_near", {5, 5}, "PanelBuilding", {{"id", "b_near"}}));
        buildings.push_back(Object("b_far", {14, 5}, "PanelBuilding", {{"id", "b_far"}}));
        json find = {{"name", "ArrowFind"},
                     {"components", json::array({{{"type", "ArrowFind"}}})},
                     {"children", json::array({{{"name", "arrow"}}})}};
        roots.push_back(find);
        Open();
        for (auto* b : rt.FindAll<PanelBuilding>(true)) b->opened = &opened;
        engine::GameObject* camObj = engine::GameObject::Create("Main Camera");
        camObj->transform().localPosition = {0, 0, -10};
        cam = camObj->AddComponent<engine::Camera>();
        camObj->AddComponent<world::CameraController>();
        arrow = ArrowFind::Instance();
        ArrowFind::Install();
    }
    PanelBuilding* Building(const std::string& id) {
        for (auto* b : rt.FindAll<PanelBuilding>(true))
            if (b->id == id) return b;
        return nullptr;
    }
    Vec3 CamPos() const { return cam->gameObject().transform().position(); }
    void Seconds(float s) { rt.StepFor(s, 0.05f); }
};

TEST_F(ArrowFindTest, StartsHiddenAndASecondFindWithinItsLifeMovesItAndRestartsTheThreeSeconds) {
    ASSERT_NE(arrow, nullptr);
    EXPECT_FALSE(arrow->IsShown());
    auto* first = engine::GameObject::Create("first");
    first->transform().localPosition = {2, 2, 0};
    auto* second = engine::GameObject::Create("second");
    second->transform().localPosition = {6, 3, 0};
    arrow->Show(first, 1);
    Seconds(2);
    world::ArrowFind::Get().Show(second, 2);  // the island's seam reaches the same arrow
    EXPECT_EQ(arrow->ArrowPosition(), (Vec3{6, 5, 0}));
    Seconds(2.5f);
    EXPECT_TRUE(arrow->IsShown());  // 4.5 s after the first find
    Seconds(0.6f);
    EXPECT_FALSE(arrow->IsShown());
    // It keeps following the object, hidden or not, until another Show.
    second->transform().localPosition = {7, 1, 0};
    Seconds(0.1f);
    EXPECT_EQ(arrow->ArrowPosition(), (Vec3{7, 3, 0}));
    EXPECT_NEAR(CamPos().x, 6, 1e-3);
    EXPECT_NEAR(CamPos().y, 4, 1e-3);
}

TEST_F(ArrowFindTest, ABuildingFindHidesOnArrivalAndOpensThePanelOnlyWhenAskedAndReachable) {
    struct Case {
        const char* building;
        bool open;
        std::vector<std::string> opened;
    } cases[] = {{"b_near", true, {"b_near m_01"}}, {"b_near", false, {}}, {"b_far", true, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.building) + (c.open ? " asked" : " not asked"));
        opened.clear();
        world::ArrowFind::Get().Show(Building(c.building), "m_01", c.open);
        EXPECT_TRUE(arrow->IsShown());
        Seconds(1.1f);  // the glide takes at most 1 s
        EXPECT_EQ(opened, c.opened);
        EXPECT_FALSE(arrow->IsShown());
        // The scheduled hide was dropped: a find 2 s later lives its full 3 s.
        Seconds(0.5f);
        auto* o = engine::GameObject::Create("probe");
        arrow->Show(o, 0);
        Seconds(2.5f);
        EXPECT_TRUE(arrow->IsShown());
        Seconds(0.6f);
        EXPECT_FALSE(arrow->IsShown());
    }
}

TEST_F(ArrowFindTest, AHudTargetGetsTheArrowButNotTheCamera) {
    auto* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto* button = engine::GameObject::Create("button", canvas);
    button->transform().localPosition = {4, 4, 0};
    ObjectsLinks::Get().ArrowFindShow(*button, 1);
    Seconds(1.1f);
    EXPECT_TRUE(arrow->IsShown());
    const Vec3 at = button->transform().position();
    EXPECT_EQ(arrow->ArrowPosition(), (Vec3{at.x, at.y + 1, at.z}));
    EXPECT_EQ(CamPos(), (Vec3{0, 0, -10}));
    ObjectsLinks::Get().ArrowFindHide();
    EXPECT_FALSE(arrow->IsShown());
}

TEST_F(ArrowFindTest, APlotFindTapsThePlotWithItsItemOnArrivalAndShowsTheArrowOnlyWhenActive) {
    std::vector<std::string> taps;
    auto* plotObj = engine::GameObject::Create("plot");
    plotObj->transform().localPosition = {3, 4, 0};
    auto* plot = plotObj->AddComponent<TapFarm>();
    plot->taps = &taps;
    world::ArrowFind::Get().Show(plot, false, "p_corn", true);
    EXPECT_FALSE(arrow->IsShown());
    EXPECT_TRUE(taps.empty());  // 5 units away: a 1-s glide
    Seconds(1.1f);
    EXPECT_EQ(taps, (std::vector<std::string>{"tap p_corn"}));
    EXPECT_NEAR(CamPos().x, 4, 1e-3);
    EXPECT_NEAR(CamPos().y, 5, 1e-3);

    world::ArrowFind::Get().Show(plot, true, "p_wheat", false);
    EXPECT_TRUE(arrow->IsShown());
    EXPECT_EQ(arrow->ArrowPosition(), (Vec3{3, 6, 0}));
    Seconds(1.1f);
    EXPECT_EQ(taps.size(), 1u);  // not asked to open
    EXPECT_TRUE(arrow->IsShown());  // the plot action leaves the arrow to its hide
}

}  // namespace
}  // namespace isle::objects
