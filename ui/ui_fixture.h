// Test fixture of the UI layer: the state wrappers over small tables, a UI root with its two fly-out
// canvases and the toast, the fly-out templates in the pool, and recording fakes behind every seam.
// The HUD is built on demand (its enable reads the seams, so tests set them first).
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/wrappers/data_wrapper_state_fixture.h"
#include "engine/instance_pool.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/tween.h"
#include "frame/message_manager.h"
#include "frame/time_manager.h"
#include "ui/fly/item_prop.h"
#include "ui/hud/hud_seams.h"
#include "ui/hud/ui_play.h"
#include "ui/popup/notify.h"
#include "ui/popup/ui_holder.h"
#include "data/data_install.h"
#include "frame/frame_install.h"
#include "ui/ui_install.h"
#include "world/world_install.h"

namespace isle::ui::testing {

struct UiFixture : data::testing::StateWrapperFixture {
    static constexpr float DT = 1.0f / 60;
    std::vector<std::string> calls;  // every fake's calls, in order
    engine::GameObject* root = nullptr;
    UIHolder* holder = nullptr;
    UIPlay* hud = nullptr;

    UiFixture() {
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

    void BuildRoot() {
        root = engine::GameObject::Create("UIRoot");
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

    UIPlay* BuildHud() {
        hud = UIPlay::BuildTemplate(root)->GetComponent<UIPlay>();
        return hud;
    }

    // T's one instance, made from its shipped template under the UI root, as the game makes it.
    template <class T>
    T* ShippedPopup(const std::string& templateKey) {
        T::AssignPrefab([templateKey](engine::GameObject* parent) {
            return engine::Runtime::Current().scenes().Instantiate(templateKey, parent);
        });
        engine::LogCapture log;
        T* popup = T::Instance();
        if (!popup)
            for (const auto& line : log.Lines()) ADD_FAILURE() << line.text;
        return popup;
    }

    void Frames(float seconds) { rt.StepFor(seconds, DT); }
    void Frame() { rt.Step(DT); }
    void Send(frame::Message m) { frame::ManagerContainer::GetManager<frame::MessageManager>()->SendMessage(std::move(m)); }
    void DataChange() { Send(frame::Message(frame::QenMessageType::OnDataChange)); }
    size_t Count(const std::string& call) const { return std::count(calls.begin(), calls.end(), call); }
    std::vector<std::string> Take() { return std::exchange(calls, {}); }
    // Recording fake of a seam step: records its name.
    std::function<void()> Rec(std::string name) {
        return [this, name] { calls.push_back(name); };
    }
    // The fly-out icons taken from the pool and still flying.
    std::vector<ItemProp*> Icons() const {
        std::vector<ItemProp*> out;
        for (auto* canvas : {holder->itemPropCanvasOverlay.get(), holder->itemPropCanvasMain.get()})
            for (auto* p : canvas->GetComponentsInChildren<ItemProp>(false))
                if (p->gameObject().activeSelf() && !p->itemId.empty()) out.push_back(p);
        return out;
    }
    std::string ToastText() {
        Notify* n = Notify::Instance();
        return n && n->gameObject().activeSelf() && n->conten ? n->conten->text : std::string();
    }
};

}  // namespace isle::ui::testing
