// Renaming: refusals before any gem is taken, the cleaned name in every place it is kept, and the card
// coming back with it.
#include "ui/settings/rename_panel.h"

#include <algorithm>

#include "data/wrappers/data_wrapper_info.h"
#include "data/wrappers/data_wrapper_item.h"
#include "frame/player_pref_controller.h"
#include "ui/settings/player_name.h"
#include "ui/settings/settings_fixture.h"

namespace isle::ui {
namespace {

using Prefs = frame::PlayerPrefController;

struct RenameTest : testing::SettingsFixture {
    RenamePanel* panel = nullptr;
    // With 80 gems and a cost of 50, one rename goes through and leaves 30.
    RenameTest() {
        panel = RenamePanel::Instance();
        panel->renameCost = 50;
        data::DataWrapperItem::SetGem(80);
    }
    // Call it after Show, which empties the input field.
    void Confirm(const std::string& typed) {
        panel->inputFieldName->SetText(typed);
        panel->OnClickConfirm();
        Settle();
    }
};

TEST(PlayerNameTest, NamesAreCleanedBeforeTheyAreChargedOrStored) {
    auto repeat = [](const std::string& piece, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += piece;
        return out;
    };
    const std::string d = "\xC4\x90";  // a two-byte letter
    // Only the characters '|', '<' and '>' go, not whole tags, so "color=red" survives. The limit
    // is 20 letters, not bytes: 21 two-byte letters keep 20, or 40 bytes. Trimming also follows
    // the cut: "a", 19 spaces and "b" make 21 characters, the cut drops the "b", and the trailing
    // spaces then go, leaving "a".
    const struct {
        std::string typed, stored;
    } cases[] = {
        {"Ann|a", "Anna"},
        {"  <color=red>Bob</color>  ", "color=redBob/color"},
        {"Tab\there\n", "Tabhere"},
        {std::string(40, 'a'), std::string(20, 'a')},
        {repeat(d, 21), repeat(d, 20)},
        {"a" + std::string(19, ' ') + "b", "a"},
        {"|<>|", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(PlayerName::Clean(c.typed), c.stored) << c.typed;
}

TEST_F(RenameTest, EmptyOrBlankOrAllMarkupIsRefusedWithTheToast) {
    panel->Show();
    for (const char* typed : {"", "   ", "|<>|"}) {
        Confirm(typed);
        EXPECT_EQ(ToastText(), frame::GameUtils::GetTranslateText("des_rename_empty")) << typed;
        // Waits out the toast's whole life, so the next round sees a toast of its own and not the
        // last one's.
        Settle(Notify::APPEAR_SECONDS + Notify::STAY_SECONDS + Notify::HIDE_SECONDS);
        EXPECT_EQ(ToastText(), "");
    }
    EXPECT_EQ(data::DataWrapperItem::Gem(), 80);
    EXPECT_TRUE(panel->IsOpen());
    EXPECT_EQ(Prefs::PlayerName(), "Survivor");
}

TEST_F(RenameTest, TooFewGemsOpensTheGemShopAndTakesNothing) {
    // One gem more than the player owns, the closest case that must still be refused.
    panel->renameCost = 81;
    panel->Show();
    Confirm("Anna");
    EXPECT_EQ(Take(), Strings{"OnClickAddGem"});
    EXPECT_EQ(data::DataWrapperItem::Gem(), 80);
    EXPECT_TRUE(panel->IsOpen());
    EXPECT_EQ(Prefs::PlayerName(), "Survivor");
}

TEST_F(RenameTest, VisitingTakesNoGemsAndRenamesNothing) {
    visiting = true;
    panel->Show();
    Confirm("Anna");
    // Called directly as well, because OnClickConfirm already stops at its own check and would
    // never reach this one.
    panel->OnEndEditName("Anna");
    EXPECT_EQ(data::DataWrapperItem::Gem(), 80);
    EXPECT_EQ(Prefs::PlayerName(), "Survivor");
    // Neither the gem shop nor the SDK's user property was touched.
    EXPECT_TRUE(Take().empty());
}

TEST_F(RenameTest, ARenameReachesPreferencesRecordSdkBusAndSaveAndReplacesTheFacebookName) {
    Prefs::SetFBUserID("fb1");
    Prefs::SetFBUserName("From Facebook");
    panel->Show();
    // Only an increase is required below, so the test does not depend on how many saves a rename
    // causes.
    const int savesBefore = saves;
    Confirm(" Anna|Bell ");
    EXPECT_EQ(data::DataWrapperItem::Gem(), 30);
    // The outer spaces and the bar are gone, and the same cleaned form is expected in every place
    // that follows.
    EXPECT_EQ(Prefs::PlayerName(), "AnnaBell");
    EXPECT_TRUE(Prefs::HasUserEditedName());
    EXPECT_EQ(Prefs::FBUserName(), "AnnaBell");
    EXPECT_EQ(Prefs::GoogleUserName(), "");  // no Google sign-in
    EXPECT_EQ(Prefs::PreferredUsername(), "AnnaBell");
    EXPECT_EQ(data.username, "AnnaBell");
    EXPECT_EQ(Take(), Strings{"property 0 AnnaBell"});
    const auto heard = bus.Take();
    // The bus must carry the new name exactly once.
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "68 AnnaBell"), 1);
    EXPECT_GT(saves, savesBefore);
    EXPECT_FALSE(panel->IsOpen());
}

TEST_F(RenameTest, FromTheCardTheCardComesBackWithTheNewName) {
    auto* card = ProfilePanel::Instance();
    card->Show();
    card->OnClickEditName();
    Settle();
    EXPECT_FALSE(card->IsOpen());
    ASSERT_TRUE(panel->IsOpen());
    Confirm("Anna");
    // Confirming closes the rename panel, and the action queued by the card's edit button opens
    // the card again.
    EXPECT_TRUE(card->IsOpen());
    EXPECT_EQ(card->textName->text, "Anna");
    // The close action ran once and is gone.
    panel->Show();
    panel->OnClickClose();
    // A leftover action would run at the end of the rename panel's closing and bring the card
    // back, failing the last check.
    card->OnClickClose();
    Settle();
    EXPECT_FALSE(card->IsOpen());
}

}  // namespace
}  // namespace isle::ui
