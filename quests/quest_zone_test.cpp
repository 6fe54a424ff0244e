// Quest zones: the automatic zone reports at every load until its quest is done; the walk-in zone
// reports when an unlocked character enters; either sets the quest's counter and advances the quest.
#include "engine/bounded_json.h"
#include "quests/quest_zone.h"

#include "data/wrappers/data_wrapper_character.h"
#include "engine/collider.h"
#include "engine/log.h"
#include "data/wrappers/shipped_scene_object.h"
#include "quests/quest_fixture.h"

namespace isle::quests {
namespace {

using frame::QenMessageType;
using testing::Strings;

// Builds the tests on two linked rows: q_zone requires z_spot, the key of the counter, and q_go
// requires q_zone, the id that the message carries. One report can thus be checked on both sides,
// through ZoneCounter and through the entry of q_go.
struct QuestZoneTest : testing::QuestFixture {
    data::DataWrapperCharacter characters;
    QuestZoneTest() {
        tables->assets["Config/ConfigQuests_0"] = R"([
            {"id":"q_0_00","mapId":0,"unlockLevel":99},
            {"id":"q_zone","mapId":0,"type":5,"unlockLevel":99,"requirement":[{"id":"z_spot","count":"1"}]},
            {"id":"q_go","mapId":0,"type":5,"unlockLevel":99,"requirement":[{"id":"q_zone","count":"1"}]}])";
        Start();
        characters.Initialize(gameData);
        data.unlockCharacter = {static_cast<int>(data::CharacterName::Amelia)};  // only Amelia so far
        island = data::testing::AddShippedSceneObject(rt, "MAP_0", "Characters");  // Amelia, Reze, Frank, Cupid
        RecordMessages(QenMessageType::OnReachQuestZone);
    }
    int ZoneCounter() { return Achievement(data::AchievementType::ReachZone, "z_spot"); }

    engine::GameObject* island = nullptr;

    QuestZoneComplete* WalkInZone() {
        auto* go = engine::GameObject::Create("Zone");
        go->transform().SetPosition({40, 40, 0});  // away from where the characters stand
        go->AddComponent<engine::BoxCollider2D>()->isTrigger = true;
        auto* zone = go->AddComponent<QuestZoneComplete>();
        zone->questId = "q_zone";
        rt.Step(0.016f);
        return zone;
    }
    // One of the island's characters (or another thing with a body) walks into the zone and out again.
    void Walk(QuestZoneComplete* zone, const char* who) {
        // A name not found on the island gets a fresh body with a collider but no character, which
        // is what makes Crate a negative case.
        engine::GameObject* walker = island->Find(who);
        if (!walker) {
            walker = engine::GameObject::Create(who);
            walker->AddComponent<engine::BoxCollider2D>();
        }
        const engine::Vec3 from = walker->transform().position();
        // The walker jumps in for one frame and back out for the next. Without the step after
        // leaving, a second walk would find it still inside and no new enter event would come.
        walker->transform().SetPosition(zone->transform().position());
        rt.Step(0.016f);
        walker->transform().SetPosition(from);
        rt.Step(0.016f);
    }
};

TEST_F(QuestZoneTest, AnAutoZoneReportsAtEveryLoadUntilItsQuestIsDone) {
    auto* go = Entry("q_go");
    // Each pass stands for a load by creating a new zone. The first zone is still there in the
    // second pass but has already started, so two passes give two messages, not three.
    for (int load = 0; load < 2; ++load) {
        engine::GameObject::Create("AutoZone")->AddComponent<QuestZoneAutoComplete>()->questId = "q_zone";
        rt.Step(0.016f);
    }
    Strings reports;
    for (auto& c : Take())
        if (c.rfind("Message", 0) == 0) reports.push_back(c);
    EXPECT_EQ(reports, (Strings{"Message 30 q_zone", "Message 30 q_zone"}));
    EXPECT_EQ(ZoneCounter(), 1);
    EXPECT_TRUE(go->IsCompleted());
    // Each report asks for a save; the lower bound leaves room for saves requested elsewhere.
    EXPECT_GE(saves, 2);

    data::DataWrapperQuest::CompleteQuest("q_zone");
    auto* later = engine::GameObject::Create("AutoZone");
    later->AddComponent<QuestZoneAutoComplete>()->questId = "q_zone";
    // The zone switches itself off in Start, so a frame must pass before activeSelf can tell.
    rt.Step(0.016f);
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(later->activeSelf());
}

TEST_F(QuestZoneTest, AZoneWithoutADesignRowLogsAndDoesNothing) {
    engine::LogCapture log;
    engine::GameObject::Create("AutoZone")->AddComponent<QuestZoneAutoComplete>()->questId = "q_missing";
    rt.Step(0.016f);
    EXPECT_TRUE(log.Contains("q_missing has no design row"));
    EXPECT_TRUE(Take().empty());
}

TEST_F(QuestZoneTest, AWalkInZoneCountsOnlyUnlockedCharactersWhileItsQuestIsOpen) {
    auto* zone = WalkInZone();
    int actions = 0;
    zone->onCharacterHitCollider.push_back([&] { ++actions; });
    Walk(zone, "Reze");  // locked
    Walk(zone, "Crate");  // no character
    EXPECT_TRUE(Take().empty());
    Walk(zone, "Amelia");
    // The second walk counts again, since what stops a zone is the completion of q_zone, not an
    // earlier hit; the counter still ends at 1 because it is assigned.
    Walk(zone, "Amelia");
    EXPECT_EQ(Take(), (Strings{"Message 30 q_zone", "Message 30 q_zone"}));
    EXPECT_EQ(actions, 2);
    EXPECT_EQ(ZoneCounter(), 1);
    EXPECT_EQ(FindQuestZone("q_zone"), &zone->gameObject());

    data::DataWrapperQuest::CompleteQuest("q_zone");
    Walk(zone, "Amelia");
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(actions, 2);
}

TEST_F(QuestZoneTest, TheZonesOfAnIslandArePlacedFromTheContentDocument) {
    rt.assets().Set("quest_zones", R"([
        {"island":0,"questId":"q_zone","kind":"walkIn","position":[2,3],"size":[2,1]},
        {"island":0,"questId":"q_zone","kind":"auto"},
        {"island":1,"questId":"q_other","kind":"auto"},
        {"island":0,"kind":"walkIn"}])");
    engine::LogCapture log;
    // Of the four entries two are placed: the third belongs to island 1 and is passed over without
    // a log, the fourth has no questId and is logged.
    EXPECT_EQ(BuildQuestZones(*rt.scenes().GetActiveScene(), 0), 2);
    EXPECT_TRUE(log.Contains("lacks its questId or kind"));
    // Both placed zones carry q_zone, but the lookup goes through walk-in zones only, so the
    // automatic one cannot be returned.
    auto* walkIn = FindQuestZone("q_zone");
    ASSERT_NE(walkIn, nullptr);
    EXPECT_FLOAT_EQ(walkIn->transform().localPosition.x, 2);
    EXPECT_TRUE(walkIn->GetComponent<engine::BoxCollider2D>()->isTrigger);
    rt.Step(0.016f);
    EXPECT_EQ(ZoneCounter(), 1);  // the automatic zone reported as it started
}

TEST_F(QuestZoneTest, TheShippedDocumentHoldsAnAutoAndAWalkInZone) {
    rt.assets().Remove("quest_zones");
    auto text = rt.assets().Get("quest_zones");
    ASSERT_TRUE(text);
    auto doc = engine::ParseJsonText(*text);
    Strings kinds;
    // An entry without a kind throws here, and the comparison below is ordered and exact, so
    // adding or reordering zones in the shipped document means updating this test.
    for (auto& e : doc) kinds.push_back(e.at("kind").get<std::string>());
    EXPECT_EQ(kinds, (Strings{"auto", "walkIn"}));
}

}  // namespace
}  // namespace isle::quests
