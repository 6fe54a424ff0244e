// Compiled once for every test program that uses the fixture, not once per test source.
#include "ui/ui_fixture.h"

namespace isle::ui::testing {

// The tables are filled and the layers installed before Start, with the UI last because it sets
// hooks that belong to the frame, data and world layers. Each level needs ten times its number in
// experience, so 10 takes a player from level 1 to 2.
UiFixture::UiFixture() {
    auto& a = tables->assets;
    a["Config/ConfigLevels"] = R"([{"level":1,"expNeed":10,"maxEnergy":100},{"level":2,"expNeed":20,"maxEnergy":100},
        {"level":3,"expNeed":30,"maxEnergy":100},{"level":4,"expNeed":40,"maxEnergy":100},
        {"level":5,"expNeed":50,"maxEnergy":100},{"level":6,"expNeed":60,"maxEnergy":100},
        {"level":7,"expNeed":70,"maxEnergy":100},{"level":8,"expNeed":80,"maxEnergy":100}])";
    a["Config/ConfigQuests_0"] = R"([{"id":"qs_daophu1","mapId":0,"unlockLevel":2},
        {"id":"q_0_19","mapId":0,"unlockLevel":3},{"id":"q_2_02","mapId":0,"unlockLevel":4}])";
    frame::InstallFrame(rt);
    data::InstallData(rt);
    world::InstallWorld(rt);
    InstallUi(rt);
    Start();
    data::DataWrapperInfo::MaxEnergy() = 100;
    BuildRoot();
}

void UiFixture::BuildRoot() {
    root = engine::GameObject::Create("UIRoot");
    // The root stays inactive until its holder has both canvases, the group and the toast's key,
    // so UIHolder wakes with its fields set.
    root->SetActive(false);
    root->AddComponent<engine::RectTransform>();
    auto* group = root->AddComponent<engine::CanvasGroup>();
    auto* overlay = engine::GameObject::Create("ItemPropCanvasOverlay", root);
    overlay->AddComponent<engine::RectTransform>();
    auto* main = engine::GameObject::Create("ItemPropCanvasMain", root);
    main->AddComponent<engine::RectTransform>();
    holder = root->AddComponent<UIHolder>();
    holder->itemPropCanvasOverlay = overlay;
    holder->itemPropCanvasMain = main;
    holder->canvasGroup = group;
    holder->popups = {Notify::TEMPLATE_KEY};  // the toast from its shipped template, as the islands list it
    root->SetActive(true);
    engine::InstancePool::AddTemplate(ItemProp::BuildIconTemplate());
    engine::InstancePool::AddTemplate(ItemProp::BuildTextTemplate());
}

UIPlay* UiFixture::BuildHud() {
    hud = UIPlay::BuildTemplate(root)->GetComponent<UIPlay>();
    return hud;
}

// Lists the overlay canvas before the main one, so the order is by canvas and not by time of
// spawning. Inactive icons and those without an item id are passed over.
std::vector<ItemProp*> UiFixture::Icons() const {
    std::vector<ItemProp*> out;
    for (auto* canvas : {holder->itemPropCanvasOverlay.get(), holder->itemPropCanvasMain.get()})
        for (auto* p : canvas->GetComponentsInChildren<ItemProp>(false))
            if (p->gameObject().activeSelf() && !p->itemId.empty()) out.push_back(p);
    return out;
}

// An empty result means that there is no toast, that it is hidden or that it has no text, so a
// test cannot tell these apart by it.
std::string UiFixture::ToastText() {
    Notify* n = Notify::Instance();
    return n && n->gameObject().activeSelf() && n->conten ? n->conten->text : std::string();
}

}  // namespace isle::ui::testing
