// Account deletion from the privacy panel, over a fake of the cloud service's deletion that keeps its
// order: refused during a visit, and the local wipe (preferences, the save files at the top of the data
// folder, a new game, the log-out, a save and the "Reset" scene) only after the remote "Main" deletion
// ended without failure.
#include <filesystem>
#include <fstream>

#include "engine/log.h"
#include "ui/settings/settings_fixture.h"

namespace isle::ui {
namespace {

namespace fs = std::filesystem;

struct DeletionTest : testing::SettingsFixture {
    enum class Remote { Success, Failure, None } remote = Remote::None;
    bool resetLoaded = false;

    DeletionTest() {
        rt.scenes().RegisterBuilder("Reset", [this](engine::Scene&) { resetLoaded = true; });
        SettingsServices::Get().DeleteAccount = [this] {
            if (visiting) {
                engine::Log::Error("FirebaseServiceController",
                                   "DeleteAccount: Account deletion blocked - currently in visitor mode to prevent "
                                   "deleting friend's data");
                return;
            }
            if (remote == Remote::None) return;  // the "Main" deletion never ends
            if (remote == Remote::Failure) {
                engine::Log::Error("FirebaseServiceController", "can't delete data");
                return;
            }
            rt.prefs().DeleteAll();
            rt.prefs().Save();
            for (const auto& entry : fs::directory_iterator(rt.files().root()))
                if (entry.is_regular_file() && entry.path().filename().string().find(".dat") != std::string::npos)
                    fs::remove(entry.path());
            calls.insert(calls.end(), {"ResetData", "LogOut", "SaveData true"});
            rt.scenes().LoadScene("Reset");
        };
        fs::create_directories(rt.files().root() / "backup");
        for (const char* name : {"PLAYER.dat", "MAP_0.dat", "backup/PLAYER.dat", "notes.txt"})
            std::ofstream(rt.files().root() / name) << "x";
        rt.prefs().SetString("PlayerName", "Anna");
    }
    bool Exists(const char* name) { return fs::exists(rt.files().root() / name); }
    void PressDelete() {
        auto* privacy = PrivacySetting::Instance();
        privacy->Show();
        privacy->OnClickDelete();
        auto* button = engine::FindBelow(privacy->gameObject(), "PopupDelete/DeleteAccount");
        ASSERT_NE(button, nullptr);
        button->GetComponent<engine::Button>()->Press();
        Settle(0.1f);
    }
};

TEST_F(DeletionTest, RemoteSuccessWipesTheDeviceAndResets) {
    remote = Remote::Success;
    PressDelete();
    EXPECT_FALSE(Exists("PLAYER.dat"));
    EXPECT_FALSE(Exists("MAP_0.dat"));
    EXPECT_TRUE(Exists("backup/PLAYER.dat"));  // sub-folders are not the save's
    EXPECT_TRUE(Exists("notes.txt"));
    EXPECT_FALSE(rt.prefs().HasKey("PlayerName"));
    EXPECT_EQ(Take(), (Strings{"ResetData", "LogOut", "SaveData true"}));
    EXPECT_TRUE(resetLoaded);
}

TEST_F(DeletionTest, FailureNoAnswerOrAVisitLeaveEveryFileAndPreference) {
    for (auto [r, visit] : {std::pair{Remote::Failure, false}, {Remote::None, false}, {Remote::Success, true}}) {
        remote = r;
        visiting = visit;
        PressDelete();
        Settle(5);
        for (const char* name : {"PLAYER.dat", "MAP_0.dat", "backup/PLAYER.dat", "notes.txt"}) EXPECT_TRUE(Exists(name));
        EXPECT_EQ(rt.prefs().GetString("PlayerName", ""), "Anna");
        EXPECT_TRUE(Take().empty());
        EXPECT_FALSE(resetLoaded);
    }
}

}  // namespace
}  // namespace isle::ui
