// Two games on one isle-cloud, each a player acting by touches alone: Bob reads out his id and waits, Ann
// finds him by it, follows him, visits and likes his island and goes home; Bob hears of both, sees the
// counts on his card, follows her back from his follower list and visits her. One process holds both
// games, each on its own data folder, their frames stepped in turn; a third player likes Bob's farm over
// isle-cloud's API before Ann does. At Bob's next start his card still counts them.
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
#include "backend/cloud/in_process_cloud.h"
#include "engine/bounded_json.h"
#include "engine/main_thread_queue.h"
#include "engine/ui_widgets.h"
#include "frame/constants.h"
#include "isle/source_dir.h"

namespace isle::app {
namespace {

namespace fs = std::filesystem;
using Json = hosted::CloudJson;

std::string ScriptText(const char* name) {
    std::ifstream in(fs::path(ISLE_APP_SOURCE) / "scripts" / name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// One player's game on its own folder; its script runs inside the game's own frames.
struct Player {
    std::unique_ptr<engine::Runtime> rt;
    std::unique_ptr<TapScript> script;
    bool done = false;
    std::function<void()> everyFrame;

    Player(const fs::path& data, const std::string& cloudRoot, const std::string& account) {
        engine::RuntimeOptions opts;
        opts.dataFolder = data;
        rt = std::make_unique<engine::Runtime>(opts);
        rt->device().deviceUniqueIdentifier = "headless-" + account;
        ThreadPacing::Install(*rt);
        rt->lateUpdate.Subscribe([this] {
            if (everyFrame) everyFrame();
            if (script && !done) done = script->Step(*rt);
        });
        StartGame(*rt, StartupOptions{.acceptPrivacy = true, .cloudRoot = cloudRoot, .cloudAccount = account});
    }
    void Play(const std::string& text) {
        std::string error;
        script = TapScript::Parse(text, error);
        ASSERT_NE(script, nullptr) << error;
    }
};

std::vector<std::string> Ids(const hosted::DocumentSnapshot& d, const std::string& field) {
    std::vector<std::string> ids;
    for (const auto& m : d.GetListOfMaps(field).value_or(std::vector<Json>{})) ids.push_back(m.value("userId", ""));
    return ids;
}

bool HasFriendFiles(const fs::path& folder) {
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        if (name == "friend_data.dat" || name.rfind("FRIEND_MAP_", 0) == 0) return true;
    }
    return false;
}

TEST(TwoGames, AnnFindsFollowsVisitsAndLikesBobWhoFollowsHerBackAndVisits) {
    const fs::path work = fs::temp_directory_path() / ("isle-two-games-" + std::to_string(::getpid()));
    fs::remove_all(work);
    fs::create_directories(work);
    auto server = backend::cloud::StartInProcessCloud(work / "cloud.db", fs::path(ISLE_SOURCE_DIR) / "content" / "cloud",
                                                      frame::Constants::SpecialID::FRIEND_ID);
    ASSERT_NE(server, nullptr);
    ASSERT_TRUE(MakeReturningSave(work / "B", {.socialUnlocked = true}));
    ASSERT_TRUE(MakeReturningSave(work / "A", {.socialUnlocked = true}));

    // The third player: a client of its own.
    engine::MainThreadQueue queue;
    engine::HttpClient http{queue};
    SocialPeer cid(http, server->Root(), work / "cid", "Cid");
    auto drain = [&](const auto& r) {
        for (int i = 0; i < 30000 && !r.Ended(); ++i) {
            queue.Drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return r.IsCompleted();
    };
    auto in = cid.SignIn();
    ASSERT_TRUE(drain(in) && !in.Result().empty());
    ASSERT_TRUE(drain(cid.WriteMain("Cid", 6, "2")));

    ::testing::internal::CaptureStdout();
    {
        auto bob = std::make_unique<Player>(work / "B", server->Root(), "Bob");
        auto ann = std::make_unique<Player>(work / "A", server->Root(), "Ann");
        bob->Play(ScriptText("friends_bob_waits_for_ann.tap"));
        // What Bob's social tab shows him, read off his screen.
        std::string bobId;
        bob->everyFrame = [&] {
            if (!bobId.empty()) return;
            auto* go = bob->rt->FindGameObject("UI/FriendUI/Popup/Social/TextAccountId");
            auto* label = go ? go->GetComponent<engine::Text>() : nullptr;
            if (label && label->text.size() == 6) bobId = label->text;
        };
        std::string bobUid;
        std::optional<hosted::CloudResult<std::vector<hosted::DocumentSnapshot>>> find;
        std::optional<hosted::CloudResult<hosted::Done>> like;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(8);
        for (int frame = 0; frame < 240 * 60 && !(bob->done && ann->done); ++frame) {
            if (std::chrono::steady_clock::now() > deadline) break;
            bob->rt->Step(1.0f / 60);
            ann->rt->Step(1.0f / 60);
            queue.Drain();
            if (bobId.empty()) continue;
            // Bob's id known: the third player finds him and likes his farm, then Ann starts looking.
            if (bobUid.empty()) {
                if (!find || find->Ended()) {
                    if (find && find->IsCompleted() && !find->Result().empty()) bobUid = find->Result().front().id;
                    else find = cid.FindByAccountId(bobId);
                }
                continue;
            }
            if (!like) like = cid.Like(bobUid, 1767225600);
            if (like->IsCompleted() && !ann->script) {
                std::string text = ScriptText("friends_ann_follows_bob.tap");
                text.replace(text.find("@BOB_ID@"), 8, bobId);
                ann->Play(text);
            }
            if (like->Ended() && !like->IsCompleted()) ADD_FAILURE() << like->Error().message;
        }
        const bool bobDone = bob->done, annDone = ann->done;
        const bool bobFailed = bob->script && bob->script->failed(), annFailed = ann->script && ann->script->failed();
        ann.reset();
        bob.reset();
        // Bob's next start.
        bool againDone = false, againFailed = true;
        if (bobDone) {
            auto again = std::make_unique<Player>(work / "B", server->Root(), "Bob");
            again->Play(ScriptText("friends_bob_next_start.tap"));
            for (int frame = 0; frame < 120 * 60 && !again->done; ++frame) again->rt->Step(1.0f / 60);
            againDone = again->done;
            againFailed = again->script->failed();
        }
        const std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_TRUE(againDone && !againFailed) << out;
        ASSERT_FALSE(bobId.empty()) << out;
        EXPECT_TRUE(bobDone && annDone) << out;
        EXPECT_FALSE(bobFailed || annFailed) << out;
        EXPECT_NE(out.find("text UI/FriendUI/Popup/Social/TextAccountId \"" + bobId + "\""), std::string::npos) << out;
        for (const char* seen : {"read UI/FriendUI/SearchPopup/Popup/InfoFriend/TextName \"Bob\"", "toast seen You now follow Bob!",
                                 "read UI/UIPlay/panelTop/friendInfo/textNameFriend \"Bob\"", "toast seen You liked this farm!",
                                 "toast seen Only the owner can use Workshop.", "toast seen Ann followed you!",
                                 "toast seen Ann liked your farm!", "read UI/ProfilePanel/Popup/TextLikes \"2\"",
                                 "read UI/ProfilePanel/Popup/TextFollowers \"2\"",
                                 "read UI/FriendUI/Popup/Follower/List/Rows/Row1/TextName \"Ann\"",
                                 "toast seen You now follow Ann!", "read UI/UIPlay/panelTop/friendInfo/textNameFriend \"Ann\""})
            EXPECT_NE(out.find(seen), std::string::npos) << seen << "\n" << out;
        // The third player's like came first and raised no notice.
        EXPECT_EQ(out.find("Cid liked your farm"), std::string::npos) << out;

        // What isle-cloud holds, read by the third player over its API.
        auto bobFollows = cid.Read("Follows", bobUid);
        ASSERT_TRUE(drain(bobFollows));
        const auto& b = bobFollows.Result();
        std::string annUid;
        for (const auto& m : b.GetListOfMaps("follower").value_or(std::vector<Json>{}))
            if (m.value("username", "") == "Ann") annUid = m.value("userId", "");
        ASSERT_FALSE(annUid.empty()) << b.fields.dump();
        auto has = [](const std::vector<std::string>& ids, const std::string& id) {
            return std::find(ids.begin(), ids.end(), id) != ids.end();
        };
        EXPECT_TRUE(has(Ids(b, "following"), annUid)) << b.fields.dump();
        EXPECT_EQ(b.GetInt64("likes"), 2);
        auto recent = b.GetListOfMaps("recentLikes").value_or(std::vector<Json>{});
        ASSERT_FALSE(recent.empty());
        EXPECT_EQ(recent.front().value("userId", ""), annUid);
        auto annFollows = cid.Read("Follows", annUid);
        ASSERT_TRUE(drain(annFollows));
        const auto& a = annFollows.Result();
        EXPECT_TRUE(has(Ids(a, "following"), bobUid)) << a.fields.dump();
        EXPECT_TRUE(has(Ids(a, "follower"), bobUid)) << a.fields.dump();
        auto liked = a.GetListOfTexts("likedUsers").value_or(std::vector<std::string>{});
        EXPECT_TRUE(has(liked, bobUid)) << a.fields.dump();
        // Each Main names its own player: nothing of the visited island was pushed as one's own.
        for (const auto& [uid, name] : {std::pair{bobUid, "Bob"}, std::pair{annUid, "Ann"}}) {
            auto main = cid.Read("Main", uid);
            ASSERT_TRUE(drain(main));
            const auto data = engine::TryParseBoundedJson(main.Result().GetString("data").value_or(""));
            EXPECT_EQ(data.is_object() ? data.value("username", "") : "", name);
        }
        EXPECT_FALSE(HasFriendFiles(work / "A"));
        EXPECT_FALSE(HasFriendFiles(work / "B"));
    }
    server.reset();
    std::error_code ec;
    fs::remove_all(work, ec);
}

}  // namespace
}  // namespace isle::app
