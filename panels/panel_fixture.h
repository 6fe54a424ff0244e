// Test kit of the building panels: the state wrappers' fixture with production tables, the game's wiring
// of every layer, and the island's UI from the shipped scene, so the reward popup, the toast and the
// missing-items and energy popups, the passive hints and the HUD are the game's own and tests read what
// they show. Recording fakes still stand behind the hooks that reach the island (its buildings, the
// camera, the characters and the guide arrow), the sounds and icons, the quest list and the running
// tutorial, the salvage's upgrade button, and the ads, the shop and the analytics of the layers above;
// the bus messages the panels send go into the same ordered call list. Helpers step frames, move the
// clock and read widgets.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "data/config/config_wrapper_resource.h"
#include "data/wrappers/data_wrapper_state_fixture.h"
#include "data/wrappers/shipped_scene_object.h"
#include "engine/input.h"
#include "engine/scene.h"
#include "engine/tween.h"
#include "engine/ui_pointer_events.h"
#include "engine/ui_widgets.h"
#include "frame/game_utils_analytics.h"
#include "frame/message_manager.h"
#include "isle/source_dir.h"
#include "frame/popup/base_popup.h"
#include "frame/popup/popup_gift.h"
#include "ui/economy/energy_panel.h"
#include "ui/economy/resource_missing_multiple.h"
#include "quests/tutorial/tutorial_obstacle.h"
#include "ui/hud/hud_seams.h"
#include "ui/hud/ui_play.h"
#include "ui/popup/notify.h"
#include "ui/popup/ui_holder.h"
#include "panels/panel_layers.h"
#include "panels/panel_links.h"
#include "panels/panel_widgets.h"

namespace isle::panels::testing {

using data::testing::ShippedSceneObject;

struct PanelFixture : data::testing::StateWrapperFixture, frame::IMessageHandle {
    static constexpr float DT = 1.0f / 60;
    std::vector<std::string> calls;  // fakes and bus messages, in order
    engine::GameObject* uiRoot = nullptr;

    // Scripted answers of the fakes.
    bool adsCanShow = true, videoReady = true;
    int adsCooldown = 0;
    std::string activeTutorial;
    std::vector<PanelBuilding> buildings;
    std::function<void()> lastAdReward;

    PanelFixture();

    void SetUp() override;
    void TearDown() override { frame::ManagerContainer::GetManager<frame::MessageManager>()->Initialize(); }

    void Handle(const frame::Message& m) override;

    void FillFakes();
    static data::DataLinks& links() { return data::DataLinks::Get(); }

    // A building on the island's registry, at a level.
    void AddBuilding(const std::string& id, BuildingKind kind, int level = 1);
    void Own(const std::string& id, int n);
    int Owned(const std::string& id) { return data::DataWrapperItem::GetItem(id); }
    void Frames(float seconds) { rt.StepFor(seconds, DT); }
    // The clock moves by `seconds`, and the frames of that much real time run.
    void Pass(int seconds);
    // The island's UI as the shipped scene has it, through the scene loader: the HUD, the reward fly-out
    // canvases and the list of panels the holder hands their templates.
    void BuildUiRoot();
    // The reward popup's list on show and not yet claimed: "[<box> ]<source> <sub> id×n...", empty when none.
    std::string Gift();
    // A reward of the popup's own, on show until claimed.
    void ShowOtherGift();
    // A press on the reward popup once its claim is open: the list is granted and the popup closes.
    void ClaimGift();
    // The toast on show, empty when none.
    std::string Toast();
    // The missing-items popup on show: "id×n..." of its list, empty when closed.
    std::string Missing();
    // The missing-items popup's buy button.
    void BuyMissing();
    // The passive hints of that id on show.
    int Hints(int id);
    // The HUD is in view (a hidden one has slid out and faded).
    bool HudShown();
    bool EnergyPanelOpen();
    std::vector<std::string> Take() { return std::exchange(calls, {}); }
    bool Has(const std::string& call) const { return std::find(calls.begin(), calls.end(), call) != calls.end(); }
    size_t Count(const std::string& call) const { return static_cast<size_t>(std::count(calls.begin(), calls.end(), call)); }
    // Calls matching a prefix, in order.
    std::vector<std::string> Starting(const std::string& prefix) const;
    std::string TextAt(const std::string& path);
    bool ShownAt(const std::string& path);
};

}  // namespace isle::panels::testing
