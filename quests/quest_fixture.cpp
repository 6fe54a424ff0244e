// Compiled once for every test program that uses the fixture, not once per test source.
#include "quests/quest_fixture.h"

namespace isle::quests::testing {

// The install calls fill the hooks first and the recorders then replace some of them, so this
// order must stay. Start() is left to the derived test, which can add its own tables before it.
QuestFixture::QuestFixture() {
    // The game's own wiring up to the quests.
    frame::InstallFrame(rt);
    data::InstallData(rt);
    world::InstallWorld(rt);
    ui::InstallUi(rt);
    objects::InstallObjects(rt);
    InstallQuests(rt);
    auto& a = tables->assets;
    // Builds a JSON array with the maps 0 to 10. Only map 0 names a finalQuest, so completing
    // q_0_final is what counts as finishing an island.
    std::string maps = "[";
    for (int id = 0; id <= 10; ++id) {
        if (id) maps += ",";
        maps += "{\"mapId\":" + std::to_string(id) + (id == 0 ? ",\"finalQuest\":\"q_0_final\"" : "") + "}";
    }
    a["Config/ConfigMapDatas"] = maps + "]";
    // The dates span every clock value the tests use, which leaves the 10 active days as the limit
    // that matters.
    a["Config/ConfigMapEventDatas"] = R"([{"mapId":10,"timeStart":"1/1/1970","timeEnd":"1/1/2100","timeActive":10}])";
    // Only what waits for parts not built yet (the analytics, the social layer, the cloud's sign-in)
    // records here; the quests' own hooks stay as their install filled them.
    auto& l = QuestLinks::Get();
    // The lambda is copied into each hook and holds the fixture's address, so the hooks must not
    // be called after the fixture is gone.
    auto record = [this](std::string line) { calls.push_back(std::move(line)); };
    l.EnableFriendIcon = [record] { record("EnableFriendIcon"); };
    l.ArrowFindShowWhale = [record] { record("ArrowFindShowWhale"); };
    // The event pass lies in the layer above, which fills this hook at start-up.
    l.GetEventPassQuestState = [this](const std::string& id) -> data::EventPassQuestElementState* {
        // Hands out a pointer into the map. Entries of a std::map stay in place when others are
        // added, so the pointer holds until its own entry is erased.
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

// An ASSERT leaves only this function, not the test. Callers therefore wrap the call in
// ASSERT_NO_FATAL_FAILURE to stop there as well.
void QuestFixture::BuildIsland() {
    auto grid = data::testing::ShippedSceneObject("MAP_0", "Grid");
    // Removes what lies on each layer and keeps the layers themselves.
    for (auto& layer : grid["children"]) layer.erase("children");
    rt.scenes().GetActiveScene()->Add(rt.scenes().BuildObject(grid, "content/scenes/MAP_0.json", "Grid"));
    for (const char* name : {"MapManager", "UI", "DialogController", "TutorialController", "ArrowFind"})
        ASSERT_NE(data::testing::AddShippedSceneObject(rt, "MAP_0", name), nullptr) << name;
    // One frame, so that the new objects get their first update before a test uses them.
    rt.Step(0.016f);
}

// For "dlg_1" this adds the asset Dialog/dlg_1 with a single line, whose key dlg_1_1 has the text
// "dlg_1".
void QuestFixture::Dialogs(const Strings& ids) {
    std::string strings = "{";
    for (const auto& id : ids) {
        tables->assets["Dialog/" + id] = R"([{"characterId":0,"dialogTranslationKey":")" + id + R"(_1"}])";
        // The string starts as "{", so a length above 1 means an earlier text is there and a comma
        // is due.
        strings += std::string(strings.size() > 1 ? "," : "") + "\"" + id + "_1\":\"" + id + "\"";
        dialogTable.dialogJSONFiles.push_back("Dialog/" + id);
    }
    EnglishTexts(strings + "}");
    dialogTable.LoadConfig(data::MakeFakeSource(tables));
}

void QuestFixture::EnglishTexts(const std::string& strings) {
    // The loader keeps its own copy of the texts, as it can be asked again after the caller's
    // string is gone.
    frame::Localization::Get().table = std::make_unique<engine::StringTable>(
        [strings](const std::string& path) -> std::optional<std::string> {
            if (path == "strings/locales.json") return R"({"default":"en","locales":[{"code":"en","name":"English"}]})";
            if (path == "strings/string_table_collection.en.json") return strings;
            return std::nullopt;
        });
    frame::Localization::Get().table->Load();
}

// The controller's id counts only while its popup is active in the scene, so a closed dialog reads
// as empty.
std::string QuestFixture::DialogOnShow() {
    auto* d = DialogController::Instance();
    return d && d->Popup() && d->Popup()->activeInHierarchy() ? d->CurrentDialogId : std::string();
}

void QuestFixture::SkipDialog() {
    ASSERT_TRUE(engine::ClickButton(rt, "DialogController/popup/skip"));
    rt.StepFor(0.5f);
}

// Every call builds a new entry, but entries for the same quest share one state. The id must exist
// in the quest tables when the player has no state for it, because the row is then dereferenced
// unchecked.
QuestElement* QuestFixture::Entry(const std::string& questId) {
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

void QuestFixture::CallRecorder::Handle(const frame::Message& m) {
        // The text is added only when the first item is a string; other messages are recorded by
        // their number alone.
        auto* s = m.Get<std::string>(0);
        calls->push_back("Message " + std::to_string(static_cast<int>(m.type)) + (s ? " " + *s : ""));
    }

}  // namespace isle::quests::testing
