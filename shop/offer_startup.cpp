// Wiring of the timed offers into the started game: the sale collection's template with the shipped
// groups, the scene components of the HUD's offers, and the seams of the HUD and the map objects.
#include "shop/offer_startup.h"

#include <vector>

#include "engine/animator.h"
#include "engine/scene.h"
#include "objects/objects_links.h"
#include "shop/bank_controller.h"
#include "shop/chain_pack.h"
#include "shop/custom_pack.h"
#include "shop/flash_sale.h"
#include "shop/sale_collection.h"
#include "shop/sale_kinds.h"
#include "shop/shop_panel.h"
#include "shop/starter_pack.h"
#include "ui/hud/hud_seams.h"
#include "ui/settings/panel_motion.h"

namespace isle::shop {
namespace {
using engine::GameObject;

// The shipped groups with their store pages; the first also carries the pages of the gem sale and the
// energy sale.
struct ShippedGroup {
    const char* id;
    std::vector<const char*> pages;
};
// BuildTemplate and IsSalePagePack both read this table, so a page added here is built and
// recognised together. Group id and page joined by an underscore form the pack name, such as
// sale_group_1_3.
const ShippedGroup SHIPPED_GROUPS[] = {{"sale_group_1", {"1", "2", "3"}}, {"sale_group_2", {"1", "2"}}};
constexpr size_t CELLS = 4;
constexpr float PAGE_CLIP_SECONDS = 0.25f;

GameObject* Rect(const std::string& name, GameObject& parent, engine::Vec2 size, engine::Vec2 at = {0, 0}) {
    auto* go = GameObject::Create(name, &parent);
    auto* rt = go->AddComponent<engine::RectTransform>();
    rt->SetSize(size);
    rt->SetAnchoredPosition(at);
    return go;
}

// Lays out one reward cell and returns its component; the icon and the amount are left without
// content here.
SaleElement* AddCell(GameObject& parent, const std::string& name, engine::Vec2 at) {
    auto* go = Rect(name, parent, {150, 150}, at);
    auto* cell = go->AddComponent<SaleElement>();
    cell->icon = Rect("icon", *go, {120, 120})->AddComponent<engine::Image>();
    cell->textAmount = Rect("textAmount", *go, {150, 40}, {0, -90})->AddComponent<engine::Text>();
    return cell;
}

// A pack button: a tap buys the pack it is set up with through the purchase road.
CustomPack* AddBuyButton(GameObject& parent, const std::string& name) {
    auto* go = Rect(name, parent, {300, 110}, {0, -330});
    go->AddComponent<engine::Image>();
    go->AddComponent<engine::Button>();
    // The price text is attached through iapButton right away, so PackButtonOn has to return a
    // pack that already has one.
    CustomPack& pack = PackButtonOn(*go);
    pack.iapButton->priceTextTMP = Rect("priceText", *go, {280, 60})->AddComponent<engine::Text>();
    return &pack;
}

SalePack* AddPage(GameObject& group, const std::string& id, const std::string& suffix) {
    auto* go = Rect("page_" + suffix, group, {800, 800});
    go->AddComponent<engine::Image>();
    auto* animator = go->AddComponent<engine::Animator>();
    animator->controller = "SalePage";
    // Idle is added without a length, while the appear and disappear states each get a quarter of
    // a second.
    animator->AddState("SaleIdle");
    animator->AddState("SaleAppear", PAGE_CLIP_SECONDS);
    animator->AddState("SaleDisappear", PAGE_CLIP_SECONDS);
    auto* page = go->AddComponent<SalePack>();
    page->packID = id;
    page->textSale = Rect("textSale", *go, {220, 120}, {-280, 300})->AddComponent<engine::Text>();
    page->textCountDown = Rect("textCountDown", *go, {300, 60}, {0, 330})->AddComponent<engine::Text>();
    auto* cells = Rect("cells", *go, {800, 400});
    // Four cells, 180 apart and centred on the page: their x positions are -270, -90, 90 and 270.
    for (size_t i = 0; i < CELLS; ++i)
        page->sideElements.emplace_back(AddCell(*cells, "cell" + std::to_string(i), {-270.0f + 180.0f * static_cast<float>(i), 0}));
    CustomPack* pack = AddBuyButton(*go, "btnBuySale" + suffix);
    // AddBuyButton returns the pack, so the button is fetched from the same object. The click
    // listener added next only has the page log the tap; the purchase itself belongs to the pack.
    page->buttonBuy = pack->gameObject().GetComponent<engine::Button>();
    page->buttonBuy->onClick.AddListener(ui::OnPanel(page, &SalePack::LogClickBuy));
    return page;
}

// A page of a timed sale kind: the main currency in the large cell, the rest beside it.
template <class Sale>
Sale* AddSalePage(GameObject& group, const std::string& suffix) {
    // Starts from an ordinary page with an empty pack id and puts the sale component on the same
    // object, sharing its text, button and cells. BuildTemplate depends on the two sitting
    // together when it looks up the SalePack of a sale.
    SalePack* page = AddPage(group, "", suffix);
    auto* sale = page->gameObject().AddComponent<Sale>();
    sale->textSale = page->textSale;
    sale->buttonBuy = page->buttonBuy;
    for (auto& cell : page->sideElements) sale->sideElements.push_back(cell);
    // Sits above the row of side cells and is kept out of sideElements, so the sale can tell it
    // from the rest.
    sale->mainElement = AddCell(page->gameObject(), "mainCell", {0, 180});
    // A bought sale ends: its page drops out of the collection.
    page->buttonBuy->gameObject().GetComponent<CustomPack>()->onPurchaseCompleted.AddListener(
        [ref = engine::Ref<Sale>(sale)](const std::string&) {
            // The listener holds a Ref and does nothing if the sale is gone by the time the
            // purchase completes.
            if (auto* s = ref.get()) s->Hide();
        });
    return sale;
}

// The exists and can-show links ask through this lookup, while the links that open the panel go
// through SaleCollectionPanel::Instance.
SaleCollectionPanel* Panel() { return ExistingPopup<SaleCollectionPanel>(); }

// Every link looks its target up when it is called and stores no pointer, so the links can be
// filled before the offers exist. While a target is absent, the questions answer false and the
// actions do nothing.
void FillSeams() {
    auto& offers = ui::OfferLinks::Get();
    offers.StarterPackExists = [] { return StarterPack::Exists(); };
    // Exists is tested first because the result of Instance is dereferenced without a test of its
    // own.
    offers.StarterPackCanShowPopup = [] { return StarterPack::Exists() && StarterPack::Instance()->CanShowPopup(); };
    offers.StarterPackCheckSpawn = [] { return StarterPack::Exists() && StarterPack::Instance()->CheckSpawn(); };
    offers.StarterPackCheckIconActive = [] {
        if (auto* s = StarterPack::Instance()) s->CheckIconActive();
    };
    offers.StarterPackUpdateTimestamp = [](int64_t now) {
        if (auto* s = StarterPack::Instance()) s->UpdateTimestamp(now);
    };
    offers.StarterPackShowPopup = [] {
        if (auto* s = StarterPack::Instance()) s->ShowPopup();
    };
    offers.SaleCollectionExists = [] { return SaleCollectionController::Find() && Panel(); };
    offers.SaleCollectionCheckIconActive = [] {
        if (auto* icon = SaleCollectionController::Find()) icon->CheckIconActive();
    };
    offers.SaleCollectionCanShowPopup = [] { return Panel() && Panel()->CanShowPopup(); };
    // One function serves both the HUD's offer link and the panel link, so both open the panel the
    // same way.
    auto show = [] {
        if (auto* panel = SaleCollectionPanel::Instance()) panel->Show();
    };
    offers.SaleCollectionShow = show;
    ui::PanelLinks::Get().SaleCollectionPanelShow = show;

    auto& objects = objects::ObjectsLinks::Get();
    objects.FlashSaleCheckSpawn = [] {
        if (auto* sale = FlashSale::Instance()) sale->CheckSpawn();
    };
    objects.FlashSaleIsActive = [] { return FlashSale::Exists() && FlashSale::Instance()->IsActive(); };
    // Answers false when either the panel or its gem sale is missing; otherwise the sale itself
    // decides.
    objects.SaleGemCheckActivate = [] {
        auto* panel = SaleCollectionPanel::Instance();
        auto* sale = panel ? panel->GetSale<SaleGem>() : nullptr;
        return sale && sale->CheckActivate();
    };
    objects.SaleCollectionPanelShowSaleGem = [] {
        if (auto* panel = SaleCollectionPanel::Instance()) panel->Show<SaleGem>({});
    };
}
}  // namespace

engine::GameObject* SaleCollectionPanel::BuildTemplate(engine::GameObject* parent) {
    auto* panel = ui::BuildPanel<SaleCollectionPanel>(parent, "SaleCollectionPanel");
    // Closed while it is built: its pages show their packs when it opens.
    panel->gameObject().SetActive(false);
    panel->gameObject().GetComponent<engine::RectTransform>()->SetSize({4000, 4000});
    panel->gameObject().AddComponent<engine::Image>();
    GameObject& popup = *panel->popup;
    popup.AddComponent<engine::RectTransform>()->SetSize({900, 1000});
    for (const ShippedGroup& shipped : SHIPPED_GROUPS) {
        auto* groupObject = Rect(shipped.id, popup, {900, 900});
        auto* group = groupObject->AddComponent<SalePackGroup>();
        group->groupPackID = shipped.id;
        // Page names stay unique across the groups: the first group's are bare.
        const std::string prefix = panel->salePackGroups.empty() ? "" : std::string(shipped.id) + "_";
        // Only object names take the prefix, while the pack id stays the bare page number. The
        // first group gives page_1, the second page_sale_group_2_1.
        for (const char* id : shipped.pages) group->packs.emplace_back(AddPage(*groupObject, id, prefix + id));
        // Runs before the gem and energy pages join the group, so only the store pages get
        // HideAfterBuy. The other two already have their own Hide listener from AddSalePage.
        for (auto& page : group->packs)
            page->buttonBuy->gameObject().GetComponent<CustomPack>()->onPurchaseCompleted.AddListener(
                [ref = page](const std::string&) {
                    if (auto* p = ref.get()) p->HideAfterBuy();
                });
        // True in the first pass alone, because a group is appended at the end of its pass. The
        // prefix above relies on the same order, so the append must stay last.
        if (panel->salePackGroups.empty()) {
            auto* gem = AddSalePage<SaleGem>(*groupObject, "Gem");
            auto* energy = AddSalePage<SaleEnergy>(*groupObject, "Energy");
            energy->packNames = {"sale_energy"};
            // The two sales differ in type, so both are viewed through their common base. What
            // joins the group is the SalePack on the same object, placed after the store pages.
            for (BaseSalePopup* sale : {static_cast<BaseSalePopup*>(gem), static_cast<BaseSalePopup*>(energy)})
                group->packs.emplace_back(sale->gameObject().GetComponent<SalePack>());
        }
        panel->salePackGroups.emplace_back(group);
    }
    panel->buttonPrevious = ui::AddButton(popup, "btnPreviousSale", ui::OnPanel(panel, &SaleCollectionPanel::PreviousPack));
    panel->buttonNext = ui::AddButton(popup, "btnNextSale", ui::OnPanel(panel, &SaleCollectionPanel::NextPack));
    auto* close = ui::AddButton(popup, "btnCloseSale", ui::OnPanel(panel, &SaleCollectionPanel::OnClickClose));
    // Gives the three buttons their size, position and image in one place: the arrows at the left
    // and right edges, the close button at the upper right.
    for (auto [button, at] : {std::pair{&panel->buttonPrevious->gameObject(), engine::Vec2{-420, 0}},
                              std::pair{&panel->buttonNext->gameObject(), engine::Vec2{420, 0}},
                              std::pair{&close->gameObject(), engine::Vec2{400, 450}}}) {
        auto* rt = button->AddComponent<engine::RectTransform>();
        rt->SetSize({90, 90});
        rt->SetAnchoredPosition(at);
        button->AddComponent<engine::Image>();
    }
    return &panel->gameObject();
}

// Only an exact name matches: sale_group_1_3 is a page, sale_group_2_3 is not, since the second
// group has two. The gem and energy sales are not in the table and answer false, so
// OfferGrants::Record writes no purchased mark for them.
bool IsSalePagePack(const std::string& packName) {
    for (const ShippedGroup& group : SHIPPED_GROUPS)
        for (const char* page : group.pages)
            if (packName == std::string(group.id) + "_" + page) return true;
    return false;
}

void InstallOffers() {
    engine::ComponentRegistry::Register<StarterPack>("StarterPack");
    engine::ComponentRegistry::Register<FlashSale>("FlashSale");
    engine::ComponentRegistry::Register<SaleCollectionController>("SaleCollectionController");
    engine::ComponentRegistry::Register<SaleElement>("SaleElement");
    // Hands over the building function itself, not a finished panel.
    SaleCollectionPanel::AssignPrefab(&SaleCollectionPanel::BuildTemplate);
    InstallBanks();
    InstallChainPack();
    FillSeams();
}

}  // namespace isle::shop
