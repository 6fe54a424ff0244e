// Test fixture of the quests: the state wrappers' fixture (runtime, bus, tables, player record on
// island 0, a clock the test moves) with the game's wiring up to the quests, recording stand-ins only
// for the parts not built yet, the island's own HUD, dialog and tutorial controllers and guide arrow
// from the shipped scene on request, and helpers to build quest entries and send bus messages.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "data/wrappers/data_wrapper_state_fixture.h"
#include "data/wrappers/shipped_scene_object.h"
#include "data/config/config_wrapper_dialog.h"
#include "engine/ui_widgets.h"
#include "frame/game_utils.h"
#include "frame/message_manager.h"
#include "quests/dialog/dialog_controller.h"
#include "ui/hud/ui_play.h"
#include "quests/quest_element.h"
#include "quests/quest_links.h"
#include "data/data_install.h"
#include "frame/frame_install.h"
#include "objects/objects_install.h"
#include "quests/quests_install.h"
#include "ui/ui_install.h"
#include "world/world_install.h"

namespace isle::quests::testing {

using Strings = std::vector<std::string>;

struct QuestFixture : data::testing::StateWrapperFixture {
    Strings calls;  // the not-built parts' calls and the recorded bus messages, in order
    std::map<std::string, data::EventPassQuestElementState> eventPass;  // the event pass, in memory

    QuestFixture() {
        // The game's own wiring up to the quests.
        frame::InstallFrame(rt);
        data::InstallData(rt);
        world::InstallWorld(rt);
        ui::InstallUi(rt);
        objects::InstallObjects(rt);
        InstallQuests(rt);
        auto& a = tables->assets;
        std::string maps = "[";
        for (int id = 0; id <= 10; ++id) {
            if (id) maps += ",";
            maps += "{\"mapId\":" + std::to_string(id) + (id == 0 ? ",\"finalQuest\":\"q_0_final\"" : "") + "}";
        }
        a["Config/ConfigMapDatas"] = maps + "]";
        a["Config/ConfigMapEventDatas"] = R"([{"mapId":10,"timeStart":"1/1/1970","timeEnd":"1/1/2100","timeActive":10}])";
        // Only what waits for parts not built yet (the analytics, the social layer, the cloud's sign-in)
        // records here; the quests' own hooks stay as their install filled them.
        auto& l = QuestLinks::Get();
        auto record = [this](std::string line) { calls.push_back(std::move(line)); };
        l.EnableFriendIcon = [record] { record("EnableFriendIcon"); };
        l.ArrowFindShowWhale = [record] { record("ArrowFindShowWhale"); };
        // The event pass lies in the layer above, which fills this hook at start-up.
        l.GetEventPassQuestState = [this](const std::string& id) -> data::EventPassQuestElementState* {
            auto it = eventPass.find(id);
            return it == eventPass.end() ? nullptr : &it->second;
        };
        l.LogQuest = [record](const std::string& id, bool start) { record("LogQuest " + id + (start ? " start" : " end")); };
        l.LogQuestStart = [record](const std::string& id, const std::string& t) { record("LogQuestStart " + id + " " + t); };
        l.LogQuestComplete = [record](const std::string& id, const std::string& t) {
            record("LogQuestComplete " + id + " " + t);
        };
        l.LogEventJoinEvent = [record](const std::string& n) { record("LogEventJoinEvent " + n); };
        l.LogDailyQuest = [record](const std::string& id) { record("LogDailyQuest " + id); };
        l.TrackTask = [record](const std::string& t, int status, const std::string& g) {
            record("TrackTask " + t + " " + std::to_string(status) + " " + g);
        };
        l.TrackLevel = [record] { record("TrackLevel"); };
        l.HasSignedInUser = [] { return false; };
    }

    // The island's HUD and popups, its dialog and tutorial controllers and its guide arrow, as the
    // shipped scene has them, through the scene loader (after Start(): they read the tables).
    // The island's grid comes without the objects on it, and its map manager without a map loaded.
    void BuildIsland() {
        auto grid = data::testing::ShippedSceneObject("MAP_0", "Grid");
        for (auto& layer : grid["children"]) layer.erase("children");
        rt.scenes().GetActiveScene()->Add(rt.scenes().BuildObject(grid, "content/scenes/MAP_0.json", "Grid"));
        for (const char* name : {"MapManager", "UI", "DialogController", "TutorialController", "ArrowFind"})
            ASSERT_NE(data::testing::AddShippedSceneObject(rt, "MAP_0", name), nullptr) << name;
        rt.Step(0.016f);
    }

    // One-line dialogs in the tables and the string table, as the island's dialog controller reads them.
    void Dialogs(const Strings& ids) {
        std::string strings = "{";
        for (const auto& id : ids) {
            tables->assets["Dialog/" + id] = R"([{"characterId":0,"dialogTranslationKey":")" + id + R"(_1"}])";
            strings += std::string(strings.size() > 1 ? "," : "") + "\"" + id + "_1\":\"" + id + "\"";
            dialogTable.dialogJSONFiles.push_back("Dialog/" + id);
        }
        EnglishTexts(strings + "}");
        dialogTable.LoadConfig(data::MakeFakeSource(tables));
    }
    // The game's string table in English with these texts ({"key":"text",...}).
    static void EnglishTexts(const std::string& strings) {
        frame::Localization::Get().table = std::make_unique<engine::StringTable>(
            [strings](const std::string& path) -> std::optional<std::string> {
                if (path == "strings/locales.json") return R"({"default":"en","locales":[{"code":"en","name":"English"}]})";
                if (path == "strings/string_table_collection.en.json") return strings;
                return std::nullopt;
            });
        frame::Localization::Get().table->Load();
    }
    data::ConfigWrapperDialog dialogTable;
    // The dialog on show on the island, empty when none.
    static std::string DialogOnShow() {
        auto* d = DialogController::Instance();
        return d && d->Popup() && d->Popup()->activeInHierarchy() ? d->CurrentDialogId : std::string();
    }
    // The player's press on the dialog's skip.
    void SkipDialog() {
        ASSERT_TRUE(engine::ClickButton(rt, "DialogController/popup/skip"));
        rt.StepFor(0.5f);
    }
    // A start-up popup in the HUD's queue, as the shop's and events' popups register.
    static void QueueHudPopup() {
        if (auto* hud = ui::UIPlay::Instance()) hud->RegisterPopupToQueue(ui::UIPlay::PopupType::LeaderboardReward);
    }

    frame::MessageManager& Bus() { return *frame::ManagerContainer::GetManager<frame::MessageManager>(); }
    template <class... A>
    void Send(frame::QenMessageType type, A&&... items) {
        Bus().SendMessage(frame::Message(type, std::forward<A>(items)...));
    }

    // A list entry of the standard shape, bound to the quest's state (made when missing).
    QuestElement* Entry(const std::string& questId) {
        auto* go = QuestElement::BuildTemplate(engine::GameObject::Create("List"));
        auto* e = go->GetComponent<QuestElement>();
        auto state = data::DataWrapperQuest::GetQuestState(questId);
        if (!state) {
            const auto* row = data::ConfigWrapperQuest::GetQuestData(questId);
            state = std::make_shared<data::QuestState>(*row);
            map->questStates.push_back(state);
        }
        e->Init(state, [this](QuestElement* done) { completed.push_back(done->progress->id); });
        return e;
    }
    Strings completed;  // ids given to onComplete

    static std::string Shown(QuestElement* e) { return e->textProgress->text; }
    static std::string Red(int p, int r) {
        return "<color=#E42923>" + std::to_string(p) + "</color>/<color=#771311>" + std::to_string(r) + "</color>";
    }
    static std::string Green(int p, int r) { return "<color=#039519>" + std::to_string(p) + "</color>/<color=#771311>" + std::to_string(r) + "</color>"; }
    Strings Take() { return std::exchange(calls, {}); }

    // Writes the messages of `type` into `calls` as "Message <type> <first text>".
    struct CallRecorder : frame::IMessageHandle {
        Strings* calls = nullptr;
        void Handle(const frame::Message& m) override {
            auto* s = m.Get<std::string>(0);
            calls->push_back("Message " + std::to_string(static_cast<int>(m.type)) + (s ? " " + *s : ""));
        }
    } recorder;
    void RecordMessages(frame::QenMessageType type) {
        recorder.calls = &calls;
        Bus().AddSubscriber(type, &recorder);
    }
};

}  // namespace isle::quests::testing
