// Avatars: the photo tile only after a social sign-in, choosing without closing, and the HUD button's
// own and visited pictures, with a visited id that is not a plain number drawn as "avatar_1".
#include "ui/settings/avatar_panel.h"

#include "data/wrappers/data_wrapper_info.h"
#include "frame/player_pref_controller.h"
#include "ui/settings/settings_fixture.h"

namespace isle::ui {
namespace {

using Prefs = frame::PlayerPrefController;

struct AvatarTest : testing::SettingsFixture {
    SetAvatar* hud = nullptr;
    SetAvatar* MakeHud() {
        auto* go = engine::GameObject::Create("SetAvatar", uiRoot);
        // Kept inactive until both references are set, since Start draws into them; the Settle
        // below gives Start time to run.
        go->SetActive(false);
        hud = go->AddComponent<SetAvatar>();
        hud->avatarIcon = AddChildImage(*go);
        hud->iconEdit = engine::GameObject::Create("IconEdit", go);
        go->SetActive(true);
        Settle(0.1f);
        return hud;
    }
    static engine::Image* AddChildImage(engine::GameObject& go) {
        return engine::GameObject::Create("Icon", &go)->AddComponent<engine::Image>();
    }
};

TEST(AvatarIconTest, VisitedIdsThatAreNotPlainNumbersShowTheFirstPicture) {
    // Each refusal has its own cause: "0" is the photo's index, "-3", "../x" and "2 " contain a
    // non-digit, and the eleven nines exceed the six-digit limit.
    const std::pair<std::string, std::string> cases[] = {
        {"0", "avatar_1"}, {"", "avatar_1"},  {"7", "avatar_7"},         {"007", "avatar_7"},
        {"../x", "avatar_1"}, {"-3", "avatar_1"}, {"99999999999", "avatar_1"}, {"2 ", "avatar_1"},
    };
    for (const auto& [id, key] : cases) EXPECT_EQ(AvatarIcon::KeyOf(id), key) << id;
}

TEST_F(AvatarTest, WithoutASocialSignInThePhotoTileHidesAndAStoredZeroFallsBackToOne) {
    Prefs::SetAvatarIndex(0);
    data::DataWrapperInfo::SetAvatarId("0");
    auto* panel = PanelAvatar::Instance();
    panel->Show();
    EXPECT_FALSE(panel->elements[0]->gameObject().activeSelf());
    // Building the button is what repairs the stored zero: its Start finds no photo and writes 1
    // to the preferences and to the player data.
    MakeHud();
    EXPECT_EQ(Prefs::AvatarIndex(), 1);
    EXPECT_EQ(data::DataWrapperInfo::AvatarId(), "1");

    facebookPhoto = true;  // a sign-in since the panel was made
    panel->Show();
    EXPECT_TRUE(panel->elements[0]->gameObject().activeSelf());
    EXPECT_EQ(panel->elements[0]->icon->spriteKey(), "fb_photo");
    // The button has already replaced the first zero with 1, so it is stored again to show that a
    // photo lets it stand.
    Prefs::SetAvatarIndex(0);
    hud->UpdateAvatar();
    EXPECT_EQ(hud->avatarIcon->spriteKey(), "fb_photo");
    EXPECT_EQ(Prefs::AvatarIndex(), 0);
}

TEST_F(AvatarTest, ChoosingMovesTheTickReportsAndSavesAndThePanelStaysOpen) {
    auto* panel = PanelAvatar::Instance();
    panel->Show();
    Settle();
    // A baseline, because opening the panel may already have saved.
    const int savesBefore = saves;
    panel->elements[3]->OnClickSelected();
    Settle(0.1f);
    EXPECT_TRUE(panel->IsOpen());
    EXPECT_EQ(Prefs::AvatarIndex(), 3);
    EXPECT_EQ(data.avatarId, "3");
    // Starts at 1 to leave out the photo tile, which is hidden in this test.
    for (size_t i = 1; i < panel->elements.size(); ++i) {
        EXPECT_EQ(Shown(panel->elements[i]->tick), i == 3) << i;
        EXPECT_EQ(Shown(panel->elements[i]->highlight), i == 3) << i;
    }
    // One entry proves that the pick broadcasts once and that opening the panel directly
    // broadcasts nothing.
    EXPECT_EQ(bus.Take(), Strings{"40"});
    EXPECT_EQ(Take(), Strings{"property 1 3"});
    EXPECT_GT(saves, savesBefore);
}

TEST_F(AvatarTest, WhileVisitingTheHudShowsNoEditMarkAndATapOpensNothing) {
    visiting = true;
    visited = UserProfileData("friend123", "Bo", 1, "7");
    MakeHud();
    EXPECT_FALSE(Shown(hud->iconEdit));
    hud->OnClickOpenAvatarPanel();
    Settle(0.1f);
    // Instance makes the panel if the tap did not, so the check is on its being open, not on its
    // existence.
    EXPECT_FALSE(PanelAvatar::Instance()->IsOpen());
    // The tap returns before the broadcast as well as before Show.
    EXPECT_TRUE(bus.Take().empty());
    visiting = false;
    hud->OnClickOpenAvatarPanel();
    Settle(0.1f);
    EXPECT_TRUE(PanelAvatar::Instance()->IsOpen());
    // No one calls UpdateAvatar here: the mark returns through the message that the second tap
    // sends.
    EXPECT_TRUE(Shown(hud->iconEdit));
    EXPECT_EQ(bus.Take(), Strings{"40"});
}

}  // namespace
}  // namespace isle::ui
