// Test kit of the build shop on a real island: the building fixture's grid, camera and move bar, with
// the shop panel made on a UI root and the seams the purchase calls recorded.
#pragma once
#include <string>
#include <vector>

#include "frame/game_utils_analytics.h"
#include "frame/popup/base_popup.h"
#include "panels/construction/building_ui.h"
#include "objects/objects_install.h"
#include "panels/panel_startup.h"
#include "quests/quests_install.h"
#include "ui/ui_install.h"
#include "panels/panel_links.h"
#include "ui/hud/hud_seams.h"
#include "world/map_objects/building_fixture.h"

namespace isle::panels::testing {

struct ShopIslandFixture : world::testing::BuildingFixture {
    std::vector<std::string> calls;  // "ShopCoinPanel", "spend coin 30 buy_building_b_new", ...

    ShopIslandFixture() {
        std::string rows = tables->assets["Config/ConfigBuildings"];
        rows.pop_back();
        rows += R"(,{"id":"b_new","level":0,"cost":30},{"id":"b_new","level":1,"cost":30}])";
        tables->assets["Config/ConfigBuildings"] = rows;
        Template("b_new", "BuildingObject", {{"id", "b_new"}, {"size", {2, 2}}});
        ui::InstallUi(rt);
        objects::InstallObjects(rt);
        quests::InstallQuests(rt);
        InstallPanels();
    }

    // Opens the island, then the shop on a tab.
    BuildingUI* OpenShop(int tab = 0) {
        Open();
        auto* root = engine::GameObject::Create("UIRoot");
        root->AddComponent<engine::RectTransform>()->sizeDelta = {1080, 1920};
        frame::UIHolder::Get().root = root;
        ui::PanelLinks::Get().ShopCoinPanelShow = [this] { calls.push_back("ShopCoinPanel"); };
        PanelShopLinks::Get().ShopPanelShow = [this] { calls.push_back("ShopPanel"); };
        frame::CurrencyAnalytics::Get().logSpendResource = [this](const std::string& type, int n, const std::string& src) {
            calls.push_back("spend " + type + " " + std::to_string(n) + " " + src);
        };
        BuildingUI* ui = BuildingUI::Instance();
        ui->Show(tab);
        return ui;
    }
    HouseElement* HouseRow(const std::string& id) {
        auto* tab = BuildingUI::Instance()->TabOf<TabBuilding>(NotiController::Building);
        return tab ? tab->Row(id) : nullptr;
    }
    void Own(const std::string& id, int n) {
        const int d = n - data::DataWrapperItem::GetItem(id);
        if (d > 0) data::DataWrapperItem::AddItem(id, d);
        if (d < 0) data::DataWrapperItem::RemoveItem(id, -d);
    }
    int Owned(const std::string& id) { return data::DataWrapperItem::GetItem(id); }
    void Coins(int n) { data::DataWrapperItem::SetCoin(n); }
    int Coins() const { return data::DataWrapperItem::Coin(); }
};

}  // namespace isle::panels::testing
