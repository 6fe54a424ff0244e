// The energy popup's pack rows: one per energy pack, bought past the energy maximum, and short of gems a
// trip to the gem shop that costs nothing.
#include "panels/construction/energy_element.h"

#include "data/config/config_wrapper_level.h"
#include "data/wrappers/data_wrapper_info.h"
#include "data/wrappers/data_wrapper_item.h"
#include "engine/log.h"
#include "frame/player_pref_controller.h"
#include "panels/panel_fixture.h"
#include "ui/economy/energy_panel.h"

namespace isle::panels {
namespace {

using data::DataWrapperItem;

// The fixture is itself the subscriber to the buy message, so a purchase and what follows from it
// land in the one ordered list that Take hands out.
struct EnergyRows : testing::PanelFixture {
    ui::EnergyPanel* panel = nullptr;

    void SetUp() override {
        // The assets must be written before the pack wrapper loads them below. The bomb's row sits
        // between the two energy packs so that a missing filter would show up as a third row.
        tables->assets["Config/ConfigEnergyPacks"] = R"([
            {"id":"energy_1","gem":10,"energy":50},{"id":"bomb_1","gem":8,"range":1,"energy":20},
            {"id":"energy_2","gem":25,"energy":140}])";
        PanelFixture::SetUp();
        configs.push_back(std::make_unique<data::ConfigWrapperEnergyPack>());
        configs.back()->LoadConfig(data::MakeFakeSource(tables));
        frame::ManagerContainer::GetManager<frame::MessageManager>()->AddSubscriber(frame::QenMessageType::OnBuyEnergy, this);
        // A low maximum lets a single pack of 50 cross it.
        data::DataWrapperInfo::MaxEnergy() = 100;
        // The link must stand before the popup is made and shown, since the rows come from it.
        ui::EnergyPanelLinks::Get().BuildEnergyElements = &EnergyElement::BuildRows;
        panel = ui::EnergyPanel::Instance();
        panel->Show();
        Frames(0.5f);
        // Drops what opening the popup recorded, so each test starts from an empty list.
        Take();
    }
    std::vector<EnergyElement*> Rows() { return panel->gameObject().GetComponentsInChildren<EnergyElement>(true); }
    // Gives null for an id without a row; the tests dereference the result directly, so they may
    // ask only for ids of the table above.
    EnergyElement* Row(const std::string& id) {
        for (auto* r : Rows())
            if (r->id == id) return r;
        return nullptr;
    }
};

TEST_F(EnergyRows, OneRowPerEnergyPackShowsItsEnergyAndPriceAndScalesInAtEachShowing) {
    std::vector<std::string> ids;
    for (auto* r : Rows()) ids.push_back(r->id);
    EXPECT_EQ(ids, (std::vector<std::string>{"energy_1", "energy_2"}));  // the bomb's pack has a panel of its own
    EnergyElement* row = Row("energy_2");
    EXPECT_EQ(row->textQuantity->text, "140");
    EXPECT_EQ(row->textPrice->text, "25");
    EXPECT_EQ(row->transform().localScale.x, 1);

    panel->OnClickClose();
    // The close has to run out before the popup can be shown afresh.
    Frames(0.6f);
    panel->Show();
    // Read before a frame has run: the row starts at scale 0 and has grown to 1 after 0.3 seconds.
    EXPECT_EQ(row->transform().localScale.x, 0);
    Frames(0.3f);
    EXPECT_FLOAT_EQ(row->transform().localScale.x, 1);
}

TEST_F(EnergyRows, APackIsPaidInGemsAndAddsItsEnergyPastTheMaximum) {
    // 95 + 50 gives 145, well over the maximum of 100, and 12 - 10 leaves 2 gems.
    DataWrapperItem::SetEnergy(95);
    DataWrapperItem::SetGem(12);
    Take();
    Row("energy_1")->OnClick();
    EXPECT_EQ(DataWrapperItem::Energy(), 145);
    EXPECT_EQ(DataWrapperItem::Gem(), 2);
    // The comparison fixes the order too: the energy is given first, then the gems are taken, then
    // the save is asked for.
    EXPECT_EQ(Take(), (std::vector<std::string>{"earn energy 50 Shop_Energy", "LogRefillEnergy Shop_Energy",
                                                "spend gem 10 buy_energy_energy_1", "save map", "35 energy_1"}));
    EXPECT_TRUE(panel->gameObject().activeSelf());  // the popup stays for another pack
}

TEST_F(EnergyRows, ShortOfGemsThePopupClosesForTheGemShopAndNothingIsSpent) {
    DataWrapperItem::SetEnergy(20);
    // One gem short of the price of 25.
    DataWrapperItem::SetGem(24);
    Take();
    Row("energy_2")->OnClick();
    // The gem shop is the only entry, so no spend, gain or save took place.
    EXPECT_EQ(Take(), (std::vector<std::string>{"GemShop"}));
    EXPECT_EQ(frame::PlayerPrefController::DemandIAP(), EnergyElement::DEMAND);
    EXPECT_EQ(DataWrapperItem::Energy(), 20);
    EXPECT_EQ(DataWrapperItem::Gem(), 24);
    Frames(0.6f);
    EXPECT_FALSE(panel->gameObject().activeSelf());
}

TEST_F(EnergyRows, ARowWithoutItsPackIsLoggedAndGivesNothing) {
    DataWrapperItem::SetEnergy(20);
    DataWrapperItem::SetGem(0);
    Take();
    // The capture must exist before Build, because the missing pack is reported while the row is
    // built and not at the click.
    engine::LogCapture log;
    EnergyElement* row = EnergyElement::Build(*Row("energy_1")->gameObject().parent(), "energy_gone");
    EXPECT_TRUE(log.Contains("no energy pack energy_gone"));
    row->OnClick();
    EXPECT_EQ(DataWrapperItem::Energy(), 20);
    EXPECT_TRUE(Take().empty());
    EXPECT_TRUE(panel->gameObject().activeSelf());
}

}  // namespace
}  // namespace isle::panels
