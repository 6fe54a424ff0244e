// The language choice over a two-locale table: a fresh install ticks the table's own choice, OK applies
// a known locale once, and an unknown name only closes.
#include "ui/settings/language_panel.h"

#include <map>

#include "engine/string_table.h"
#include "frame/game_utils.h"
#include "frame/player_pref_controller.h"
#include "ui/settings/settings_fixture.h"

namespace isle::ui {
namespace {

// Puts a two-locale table, served from memory, into the shared Localization before the panel is
// asked for, because the panel's rows are made from the table's locales.
struct LanguageTest : testing::SettingsFixture {
    LanguagePanel* panel = nullptr;
    LanguageTest() {
        const std::map<std::string, std::string> files = {
            {"strings/locales.json",
             R"({"default":"en","locales":[{"code":"en","name":"English"},{"code":"vi","name":"Tiếng Việt"}]})"},
            {"strings/string_table_collection.en.json", R"({"title_setting":"Settings"})"},
            {"strings/string_table_collection.vi.json", R"({"title_setting":"Cài đặt"})"},
        };
        auto& loc = frame::Localization::Get();
        // The loader captures `files` by value, as the table outlives this constructor's local
        // map. A path outside the map yields nullopt.
        loc.table = std::make_unique<engine::StringTable>([files](const std::string& path) -> std::optional<std::string> {
            auto it = files.find(path);
            if (it == files.end()) return std::nullopt;
            return it->second;
        });
        loc.table->Load();
        panel = LanguagePanel::Instance();
    }
    // Joins the names of all ticked rows, so comparing with one name fails both when no row is
    // ticked and when two are.
    std::string Ticked() {
        std::string on;
        for (auto& [name, toggle] : panel->items)
            if (toggle->isOn()) on += name;
        return on;
    }
};

// With no stored preference, the tick comes from the table's selected locale, here its default
// "en". The expected name carries the code as well: "English (en)".
TEST_F(LanguageTest, FreshInstallTicksTheTablesOwnChoice) {
    panel->Show();
    EXPECT_EQ(panel->items.size(), 2u);
    EXPECT_EQ(Ticked(), "English (en)");
}

TEST_F(LanguageTest, OkAppliesStoresAndAnnouncesOnceWhileTheSdkGetsTheCode) {
    panel->Show();
    // SetIsOn notifies, so the choice passes through the row's listener, unlike the silent setter
    // in Tick.
    panel->items["Tiếng Việt (vi)"]->SetIsOn(true);
    EXPECT_EQ(Ticked(), "Tiếng Việt (vi)");
    EXPECT_EQ(frame::GameUtils::GetTranslateText("title_setting"), "Settings");  // nothing applied yet
    panel->OnClickOK();
    // The panel goes inactive only when its shrink ends, so the animation must run out before
    // IsOpen is checked.
    Settle();
    EXPECT_FALSE(panel->IsOpen());
    EXPECT_EQ(frame::GameUtils::GetTranslateText("title_setting"), "Cài đặt");
    EXPECT_EQ(frame::PlayerPrefController::CurrentLanguage(), "Tiếng Việt (vi)");
    // The single entry shows that the change was announced once. The preference holds the full
    // name, while the property below carries just the code "vi".
    EXPECT_EQ(bus.Take(), Strings{"28"});
    EXPECT_EQ(Take(), Strings{"property 5 vi"});
    panel->Show();
    EXPECT_EQ(Ticked(), "Tiếng Việt (vi)");
}

TEST_F(LanguageTest, AnUnknownNameOnlyCloses) {
    panel->Show();
    // Calls the handler directly, since no row carries this name. The table refuses it, so
    // OnClickOK skips storing and announcing and goes straight to closing.
    panel->OnClickChangeLanguage("Klingon (tlh)");
    panel->OnClickOK();
    Settle();
    EXPECT_FALSE(panel->IsOpen());
    EXPECT_EQ(frame::PlayerPrefController::CurrentLanguage(), "");
    EXPECT_TRUE(bus.Take().empty());
    EXPECT_TRUE(Take().empty());
}

TEST_F(LanguageTest, HideOnOpenTutHidesAtTheFirstTutorialStepAndStaysHidden) {
    auto* go = engine::GameObject::Create("Badge", uiRoot);
    go->AddComponent<HideOnOpenTut>();
    auto* bus = frame::ManagerContainer::GetManager<frame::MessageManager>();
    bus->SendMessage(frame::Message(frame::QenMessageType::OnOpenTutorial));
    Settle(0.1f);
    EXPECT_FALSE(go->activeSelf());
    // A second announcement must neither fail nor bring the object back.
    bus->SendMessage(frame::Message(frame::QenMessageType::OnOpenTutorial));
    Settle(0.1f);
    EXPECT_FALSE(go->activeSelf());
}

}  // namespace
}  // namespace isle::ui
