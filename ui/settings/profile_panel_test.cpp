// The profile card: own and visited values, the default friend's fixed numbers, a visit without a
// profile, and live updates while open.
#include "ui/settings/profile_panel.h"

#include "frame/constants.h"
#include "frame/player_pref_controller.h"
#include "ui/settings/settings_fixture.h"

namespace isle::ui {
namespace {

// Labels() lists the texts in a fixed order: name, decoration score, likes, followers, story
// progress, level. Every expected list below has to keep it.
struct ProfileTest : testing::SettingsFixture {
    ProfilePanel* card = ProfilePanel::Instance();
    Strings Labels() {
        return {card->textName->text,      card->textDecors->text,        card->textLikes->text,
                card->textFollowers->text, card->textStoryProgress->text, card->textLevel->text};
    }
};

TEST_F(ProfileTest, OwnCardShowsThePlayersValuesAndFollowsLikes) {
    frame::PlayerPrefController::SetPlayerName("Anna");
    // The numbers all differ, so two labels swapped by mistake would show up in the comparison.
    data.level = 7;
    data.decorScore = 120;
    data.storyProgress = 4;
    likes = 3;
    followers = 2;
    card->Show();
    EXPECT_TRUE(Shown(card->btnEdit));
    EXPECT_EQ(Labels(), (Strings{"Anna", "120", "3", "2", "4", "7"}));
    likes = 4;  // a like arrives while the card is open
    SettingsServices::Get().OnFollowDataUpdated.Invoke();
    EXPECT_EQ(card->textLikes->text, "4");
    card->OnClickClose();
    Settle();
    // The closed card must have stopped listening: the same event now comes with 9 likes, and the
    // label keeps its 4.
    likes = 9;
    SettingsServices::Get().OnFollowDataUpdated.Invoke();
    EXPECT_EQ(card->textLikes->text, "4");
}

TEST_F(ProfileTest, VisitedCards) {
    data.decorScore = 55;  // during a visit the loaded data is the friend's
    visiting = true;
    visitedFollowers = 12;
    struct Case {
        const char* trace;
        std::optional<UserProfileData> profile;
        std::string visitedId;
        Strings labels;
    };
    // In the first row 9, 21 and 5 are the profile's level, likes and story, while 55 comes from
    // the loaded data and 12 from visitedFollowers. A missing name becomes "Player" plus the first
    // six characters of the id. The default friend's 9999 and 16 replace the 12 and the profile's
    // 2.
    const Case cases[] = {
        {"named", UserProfileData("u1", "<b>Bo</b>", 9, "7", 21, "", 0, 5), "u1", {"bBo/b", "55", "21", "12", "5", "9"}},
        {"nameless", UserProfileData("abcdefgh", "", 2, "0", 1, "", 0, 1), "abcdefgh",
         {"Playerabcdef", "55", "1", "12", "1", "2"}},
        {"default friend", UserProfileData("df", "Reze", 30, "3", 8, "", 0, 2), frame::Constants::SpecialID::FRIEND_ID,
         {"Reze", "55", "8", "9999", "16", "30"}},
        {"no profile", std::nullopt, "x", {"Unknown User", "0", "0", "0", "0", "0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.trace);
        visited = c.profile;
        visitedUserId = c.visitedId;
        // The card is not closed between cases, so Show has to overwrite every label the previous
        // case left.
        card->Show();
        EXPECT_FALSE(Shown(card->btnEdit));
        EXPECT_EQ(Labels(), c.labels);
    }
}

}  // namespace
}  // namespace isle::ui
