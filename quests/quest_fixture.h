// Test fixture of the quests: the state wrappers' fixture (runtime, bus, tables, player record on
// island 0, a clock the test moves) with recording fakes behind every quest seam, and helpers to build
// quest entries and send bus messages.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "data/wrappers/data_wrapper_state_fixture.h"
#include "frame/message_manager.h"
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
    Strings calls;  // every seam call, in order
    bool priorityPopup = false;
    bool hasTranslation = true;
    std::vector<std::function<void()>> pendingDialogs;  // DialogShow's completions, run by the test
    std::map<std::string, data::EventPassQuestElementState> eventPass;  // the event pass, in memory

    QuestFixture() {
        // The game's own wiring up to the quests; the quest seams' fakes below record what the quests ask.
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
        auto& l = QuestLinks::Get();
        auto record = [this](std::string line) { calls.push_back(std::move(line)); };
        l.TutorialShow = [record](const std::string& id) { record("TutorialShow " + id); };
        l.BlockScreen = [record](bool b) { record(std::string("BlockScreen ") + (b ? "true" : "false")); };
        l.HasDialogTranslation = [this](const std::string&) { return hasTranslation; };
        l.DialogShow = [this, record](const std::string& id, std::function<void()> done) {
            record("DialogShow " + id);
            pendingDialogs.push_back(std::move(done));
        };
        l.HudExists = [] { return true; };
        l.IsAnyPriorityPopupActiveOrQueued = [this] { return priorityPopup; };
        l.OnClickBuildingIcon = [record] { record("OnClickBuildingIcon"); };
        l.EnableFriendIcon = [record] { record("EnableFriendIcon"); };
        l.PointToIsland = [record](int id) { record("PointToIsland " + std::to_string(id)); };
        l.MapCompletePanelShow = [record] { record("MapCompletePanelShow"); };
        l.BuildingUIShow = [record](int tab) { record("BuildingUIShow " + std::to_string(tab)); };
        l.ShowHandAtAnimal = [record](const std::string& id) { record("ShowHandAtAnimal " + id); };
        l.ArrowFindShowCell = [record](engine::Vec2Int c) {
            record("ArrowFindShowCell " + std::to_string(c.x) + "," + std::to_string(c.y));
        };
        l.ArrowFindShowWhale = [record] { record("ArrowFindShowWhale"); };
        l.FindSource = [record](const std::string& id, bool open) {
            record("FindSource " + id + (open ? " true" : " false"));
            return true;
        };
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
