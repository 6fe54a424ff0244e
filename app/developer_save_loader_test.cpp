// The developer panel's save loader in the started game: on a device the remote tester list names, the
// panel beside the cheat panel takes another player's user id and the game reopens on that player's
// islands from isle-cloud; on any other device the panel is gone.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "app/returning_save.h"
#include "app/shipped_script.h"
#include "app/social_peer.h"
#include "app/started_island.h"
#include "app/startup.h"
#include "backend/cloud/cloud_server.h"
#include "data/save/data_controller.h"
#include "data/save/save_record.h"
#include "data/wrappers/data_wrapper_info.h"
#include "engine/device_info.h"
#include "engine/files.h"
#include "frame/dev/test_user_data_loader.h"
#include "frame/dev/tester_gate.h"
#include "hosted/cloud/cloud_services.h"
#include "hosted/remote_config/embedded_remote_config.h"

namespace isle::app {
namespace {
namespace fs = std::filesystem;

// An upright rectangle held as two opposite corners. Overlap needs lo to be no greater than hi on
// both axes, which corners 0 and 2 of a rectangle that is not rotated or mirrored give.
struct Box {
    engine::Vec2 lo, hi;
};
Box BoxOf(const engine::GameObject& go) {
    auto c = go.GetComponent<engine::RectTransform>()->GetWorldCorners();
    return {c[0], c[2]};
}
// The comparisons are strict, so boxes that only share an edge do not count as overlapping: spans
// 0 to 10 and 10 to 20 fail at 10 < 10.
bool Overlap(const Box& a, const Box& b) {
    return a.lo.x < b.hi.x && b.lo.x < a.hi.x && a.lo.y < b.hi.y && b.lo.y < a.hi.y;
}

std::string ReadScript(const char* name) {
    std::ifstream in(fs::path(ISLE_APP_SOURCE) / "scripts" / name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Steps the game until the request ends or the limit of 30 runs out. True means only that it
// ended, not that it succeeded, which is why the sign-in's result is checked separately.
template <class T>
bool Await(engine::Runtime& rt, const hosted::CloudResult<T>& r) {
    return StepUntil(rt, [&] { return r.Ended(); }, "a request", 30);
}

// Owns the game and its folder on disk. The process id in the name keeps test processes running
// side by side apart; tests within one process share the path, so Start empties it first.
struct LoaderGame {
    fs::path data = fs::temp_directory_path() / ("isle-dev-loader-" + std::to_string(::getpid()));
    std::unique_ptr<engine::Runtime> rt;

    // A failed ASSERT here returns from Start alone, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop before they use a null rt.
    void Start(bool tester) {
        fs::remove_all(data);
        ASSERT_TRUE(MakeReturningSave(data / "game"));
        const std::string device = engine::DeviceInfo{}.deviceUniqueIdentifier;
        // The list is itself JSON text, stored below as a string value under "test_ids" and not as
        // a nested object. The other branch still holds a well-formed list, just without this
        // device in it.
        const std::string ids = tester ? R"({"ids": [")" + device + R"("]})" : R"({"ids": ["someone-else"]})";
        ASSERT_TRUE(engine::WriteFileAtomic(data / "game" / hosted::EmbeddedRemoteConfig::SERVER_FILE,
                                            nlohmann::json{{"test_ids", ids}}.dump()));
        engine::RuntimeOptions opts;
        opts.dataFolder = data / "game";
        rt = std::make_unique<engine::Runtime>(opts);
        ThreadPacing::Install(*rt);
        // Both tests run as a Developer build, set before StartGame, so the device list is the
        // only difference between them.
        frame::TesterGate::Get().buildKind = frame::BuildKind::Developer;
        StartGame(*rt, StartupOptions{.acceptPrivacy = true, .cloudAccount = "isle-player"});
        ASSERT_TRUE(StepUntil(*rt, [] { return !IslandLoadedLine().empty(); }, "the island's load", 60));
        rt->StepFor(1.0f);
    }
    ~LoaderGame() {
        // The runtime goes before its folder is deleted. The error_code overload keeps a failed
        // delete from throwing out of the destructor.
        rt.reset();
        std::error_code ec;
        fs::remove_all(data, ec);
    }
    // The true argument takes in inactive objects: the second test must find the panel in order to
    // see that it is inactive.
    frame::TestUserDataLoader* Panel() { return rt->FindObjectOfType<frame::TestUserDataLoader>(true); }
};

TEST(DeveloperSaveLoader, ATesterTypesAnotherPlayersIdAndTheGameReopensOnThatPlayersIslands) {
    LoaderGame game;
    ASSERT_NO_FATAL_FAILURE(game.Start(true));
    auto& rt = *game.rt;
    // Another player's save in the cloud: this one's own island and record, at level 23.
    SocialPeer other(rt.Get<engine::HttpClient>(), InProcessCloud(rt)->Root(), game.data / "other", "other-player");
    auto in = other.SignIn();
    ASSERT_TRUE(Await(rt, in) && !in.Result().empty());
    // This is a copy, so the changes below leave the running player's record alone. The island
    // travels as its own Map_0 entry, hence the cleared maps, and level 23 is the mark looked for
    // after the reopening.
    data::GameData record = *data::DataController::Self()->gameData;
    record.maps.clear();
    record.level = 23;
    auto island = data::DataWrapperInfo::CurrentMap();
    ASSERT_NE(island, nullptr);
    hosted::WriteBatch batch;
    batch.Set("Main", other.uid, {{"data", data::SaveRecord::JsonText(record)}});
    batch.Set("Map_0", other.uid, {{"data", data::SaveRecord::JsonText(*island)}});
    ASSERT_TRUE(Await(rt, other.Commit(std::move(batch))));

    auto* panel = game.Panel();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->gameObject().activeInHierarchy()) << "a tester's panel";
    // It stands where no control of the player's is: no button of the game's other canvases overlaps it.
    const Box loader = BoxOf(panel->gameObject());
    for (engine::Button* b : rt.FindAll<engine::Button>()) {
        if (!b->gameObject().activeInHierarchy() || b->gameObject().GetComponentInParent<frame::TestUserDataLoader>())
            continue;
        // BoxOf dereferences the RectTransform unchecked, so a button without one has to be
        // skipped first.
        if (!b->gameObject().GetComponent<engine::RectTransform>()) continue;
        EXPECT_FALSE(Overlap(loader, BoxOf(b->gameObject()))) << b->gameObject().Path();
    }

    std::string text = ReadScript("load_another_players_save.tap");
    // The 9 is the length of "@USER_ID@". Each search starts again from the front, so the loop
    // ends only because the id put in does not contain the marker.
    for (auto at = text.find("@USER_ID@"); at != std::string::npos; at = text.find("@USER_ID@")) text.replace(at, 9, other.uid);
    std::string error;
    auto script = TapScript::Parse(text, error);
    ASSERT_NE(script, nullptr) << error;
    const std::string out = RunScriptToEnd(rt, *script, 120);
    EXPECT_NE(out.find("typed \"" + other.uid + "\" into UserId"), std::string::npos) << out;
    ASSERT_TRUE(StepUntil(rt, [] { return !IslandLoadedLine().empty(); }, "the reopened island", 60));
    rt.StepFor(2.0f);
    EXPECT_EQ(data::DataController::Self()->gameData->level, 23);
    EXPECT_EQ(data::DataWrapperInfo::Level(), 23) << "the reopened game plays the other player's record";
}

TEST(DeveloperSaveLoader, ThePanelIsGoneOnADeviceTheTesterListDoesNotName) {
    LoaderGame game;
    ASSERT_NO_FATAL_FAILURE(game.Start(false));
    auto* panel = game.Panel();
    ASSERT_NE(panel, nullptr) << "the islands place it";
    EXPECT_FALSE(panel->gameObject().activeInHierarchy());
    // The field still exists below the inactive panel, so the missing touch point comes from its
    // state and not from a missing object.
    auto* field = engine::FindBelow(panel->gameObject(), "UserId");
    ASSERT_NE(field, nullptr);
    EXPECT_FALSE(TouchPointOf(*field).has_value()) << "no finger reaches the field";
}

}  // namespace
}  // namespace isle::app
