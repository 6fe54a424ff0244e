/*
 * Builds the collection pages and keeps them in step with the achievement counters.
 * AddCollectionPages lays out one page per tier, SpawnItems fills it with cells and reward icons
 * once, and OnEnable refreshes the cells and the count each time the page is shown. The counters
 * are the shared state: a fish's counter decides whether its cell looks caught, and the page's own
 * counter records that its gift was taken. A tap on a cell opens the shared bubble, which offers
 * the way to a source of that fish.
 */
#include "panels/fishing/fish_collection.h"

#include <algorithm>
#include <set>

#include "data/config/config_wrapper_item.h"
#include "data/wrappers/data_wrapper_quest.h"
#include "frame/game_utils.h"
#include "panels/fishing/fish_info_bubble.h"
#include "panels/panel_links.h"
#include "panels/panel_widgets.h"

namespace isle::panels {
namespace {
// Returns a reference into the achievement, so an assignment through it, as in OnClickGiftInfo,
// changes the stored count.
int& Counter(data::AchievementType type, const std::string& id) {
    return data::DataWrapperQuest::GetAchievement(type, id)->count;
}
// A page is a row across the tab: its fish at the left, the count of those caught with its bar and the
// gift box at the right, what the gift holds under them. It fits the narrowest canvas (942 x 1080).
constexpr engine::Vec2 PAGE_SIZE{860, 250}, CELL_SIZE{150, 210};
// Cell centres fall at -340, -180 and -20. The third cell ends at 55, just before the slider,
// which starts at 70. Pages 250 high on a step of 280 leave a gap of 30.
constexpr float PAGE_STEP = 280, CELL_STEP = 160, CELLS_LEFT = -340;
constexpr int CELLS_ACROSS = 3;


FishCollectionElement* BuildCell(engine::GameObject* parent, const std::string& id, size_t index) {
    auto* plate = MakePlate(parent, "Fish_" + id, CELL_SIZE, {CELLS_LEFT + CELL_STEP * float(index % CELLS_ACROSS), 0});
    auto* cell = plate->gameObject().AddComponent<FishCollectionElement>();
    cell->icon = MakeIcon(&plate->gameObject(), "Icon", {96, 96}, {0, 45});
    cell->textLevel = MakeLabel(&plate->gameObject(), "TextLevel", {40, 28}, 20, {CELL_SIZE.x / 2 - 24, CELL_SIZE.y / 2 - 18});
    cell->textName = MakeLabel(&plate->gameObject(), "TextName", {CELL_SIZE.x - 6, 30}, 22, {0, -28});
    cell->textCaught = MakeLabel(&plate->gameObject(), "TextCaught", {CELL_SIZE.x - 6, 28}, 18, {0, -70});
    // A tap shows what the fish is and where it is caught.
    auto* press = plate->gameObject().AddComponent<engine::Button>();
    press->targetGraphic = plate;
    // The listener holds a checked reference, so a press after the cell is gone does nothing.
    press->onClick.AddListener([self = engine::Ref<FishCollectionElement>(cell)] {
        if (auto* c = self.get()) c->ShowInfo();
    });
    return cell;
}
}  // namespace

// Serves both the first fill and later refreshes; OnEnable passes the cell's own Id back in, which
// makes the assignment below harmless. The number shown is half the tier in whole numbers, so tier
// 4 shows 2.
void FishCollectionElement::Init(const std::string& id, int level) {
    gameObject().SetActive(true);
    Id = id;
    SetText(textLevel, std::to_string(level / 2));
    SetText(textName, frame::GameUtils::GetTranslateText("name_" + id));
    SetText(textCaught, frame::GameUtils::GetTranslateText(CheckUnlock() ? "fish_caught" : "fish_not_caught"));
    if (auto* i = icon.get()) {
        i->materialKey = CheckUnlock() ? "" : grayMat;
        // The picture is loaded once and kept across refreshes. This relies on a cell keeping the
        // same fish for life; a cell given another id would still show the first picture.
        if (i->spriteKey().empty()) PanelFrameLinks::Get().LoadIcon(id, i);
    }
}

// Reads the counter of received fish, not the stock, so selling the last one does not turn the
// cell grey again.
bool FishCollectionElement::CheckUnlock() const { return Counter(data::AchievementType::ReceiveItem, Id) > 0; }

void FishCollectionElement::ShowInfo() {
    engine::Vec3 p = transform().position();
    if (auto* bubble = InfoFishCollection::Instance()) bubble->Init(*this, p.x, p.y);
    PopFishWidget(gameObject());
}

// ---- cell bubble --------------------------------------------------------------------------------

void InfoFishCollection::Init(FishCollectionElement& cell, float x, float y) {
    id = cell.Id;
    SetText(nameText, frame::GameUtils::GetTranslateText("name_" + id));
    SetText(description, frame::GameUtils::GetTranslateText("des_" + id));
    // The id and texts are set before the bubble opens, and Find later uses the id kept here, not
    // the cell.
    OpenFishBubble(*this, popup.get(), x, y, closeTask_);
}

void InfoFishCollection::Find() { FindFishSource(*this, id, popup); }

void InfoFishCollection::Close() { CloseFishBubble(*this, popup, closeTask_); }

void InfoFishCollection::Update() {
    if (TouchClosesFishBubble(popup, {buttonFind.get()})) Close();
}

InfoFishCollection* AddCollectionBubble(engine::GameObject* parent) {
    auto* go = MakeNode(parent, "InfoFishCollection", {320, 240});
    auto* info = go->AddComponent<InfoFishCollection>();
    auto* body = &MakePlate(go, "Popup", {320, 240}, {}, ROW_PLATE)->gameObject();
    info->popup = body;
    info->nameText = MakeLabel(body, "NameText", {240, 40}, 28, {-30, 85});
    info->description = MakeLabel(body, "Description", {300, 110}, 22, {0, 0});
    auto* find = MakePlate(body, "ButtonFind", {60, 60}, {120, 85}, {0.2f, 0.45f, 0.7f, 1});
    ShowPicture(*MakeNode(&find->gameObject(), "Icon", {44, 44}), "IconFind")->raycastTarget = false;
    find->gameObject().AddComponent<engine::Button>()->onClick.AddListener([self = engine::Ref<InfoFishCollection>(info)] {
        if (auto* i = self.get()) i->Find();
    });
    info->buttonFind = &find->gameObject();
    // Just the body is hidden. The node that carries the component stays active, so its Update and
    // its close task can run.
    body->SetActive(false);
    return info;
}

// ---- pages --------------------------------------------------------------------------------------

void TabCollection::SpawnItems() {
    // Cells are made once; a second call must not add them again. Later changes reach them through
    // OnEnable.
    if (spawned_) return;
    spawned_ = true;
    const auto fish = data::ConfigWrapperItem::GetAllFishDataByLevel(level);
    // Keep a tier within CELLS_ACROSS fish: the quantity counts built cells and the total counts
    // table rows, so the two can meet only when each fish has a cell.
    if (fish.size() > size_t(CELLS_ACROSS))
        engine::Log::Warn("TabCollection", "page " + idCollection + " holds " + std::to_string(fish.size()) + " fish; " +
                                               std::to_string(CELLS_ACROSS) + " have room");
    for (size_t i = 0; i < fish.size() && i < size_t(CELLS_ACROSS); ++i) {
        auto* cell = BuildCell(elementHolder ? elementHolder.get() : &gameObject(), fish[i]->id, i);
        elements.emplace_back(cell);
        cell->Init(fish[i]->id, level);
    }
    auto* row = rewardRow.get();
    const data::FishCollectionRewardData* gift = data::ConfigWrapperItem::GetFishCollectionRewardData(idCollection);
    if (!row || !gift) return;
    // The row has room for two rewards, centred at -75 and 75, with the icon 30 to the left and
    // the count 25 to the right. OnClickGiftInfo still hands over the whole list.
    for (size_t i = 0; i < gift->rewards.size() && i < 2; ++i) {
        const data::CountObject& r = gift->rewards[i];
        const float x = -75 + 150 * float(i);
        auto* icon = MakeIcon(row, "RewardIcon" + std::to_string(i), {44, 44}, {x - 30, 0});
        PanelFrameLinks::Get().LoadIcon(r.id, icon);
        MakeLabel(row, "Reward" + std::to_string(i), {80, 34}, 24, {x + 25, 0})->SetText(std::to_string(r.countValue));
    }
}

void TabCollection::OnEnable() {
    SetShown(popupGiftInfo, false);
    // A counter of 1 means the gift was already taken, so the box stays away when the page is
    // shown again.
    SetShown(giftBox, Counter(data::AchievementType::Collection, idCollection) != 1);
    for (auto& e : elements)
        if (e) e->Init(e->Id, level);
    UpdateQuantity();
}

int TabCollection::GetUnlockedQuantity() const {
    int n = 0;
    for (auto& e : elements)
        if (e && e->CheckUnlock()) ++n;
    return n;
}

void TabCollection::UpdateQuantity() {
    quantity = GetUnlockedQuantity();
    int total = static_cast<int>(data::ConfigWrapperItem::GetAllFishDataByLevel(level).size());
    // The cast comes before the division, so 2 of 3 gives 0.67 and not 0; an empty tier gives 0
    // instead of dividing by zero.
    if (auto* s = sliderQuantity.get()) s->SetNormalizedValue(total ? static_cast<float>(quantity) / total : 0);
    if (auto* fill = fillQuantity.get()) fill->fillAmount = total ? static_cast<float>(quantity) / total : 0;
    SetText(textQuantity, std::to_string(quantity) + "/" + std::to_string(total));
    if (auto* a = giftAnimator.get()) a->Play(quantity == total ? "idle" : "idle4");
}

void TabCollection::OnClickGiftInfo(engine::GameObject* button) {
    int total = static_cast<int>(data::ConfigWrapperItem::GetAllFishDataByLevel(level).size());
    const data::FishCollectionRewardData* gift = data::ConfigWrapperItem::GetFishCollectionRewardData(idCollection);
    std::vector<data::CountObject> rewards = gift ? gift->rewards : std::vector<data::CountObject>{};
    auto& f = PanelFrameLinks::Get();
    if (quantity == total && Counter(data::AchievementType::Collection, idCollection) != 1) {
        // The gift is marked as taken before its popup opens, so another press cannot pay it
        // again. The quantity tested is the one from the last UpdateQuantity.
        Counter(data::AchievementType::Collection, idCollection) = 1;
        if (f.PopupGiftShow) f.PopupGiftShow(rewards, 1, "fish_collection_" + idCollection, "Ingame", nullptr, true, false);
        SetShown(giftBox, false);
        return;
    }
    if (auto* preview = popupGiftInfo.get()) {
        if (button) preview->transform().SetPosition(button->transform().position());
        preview->SetActive(true);
    }
    if (f.PopupGiftInfoInit) f.PopupGiftInfoInit(rewards);
}

void AddCollectionPages(engine::GameObject* tab) {
    std::set<int> tiers;
    for (auto* fish : data::ConfigWrapperItem::GetAllFishData()) tiers.insert(fish->energyPerOne);
    // Centres the column of pages on the tab: three tiers give a top of 280 and pages at 280, 0
    // and -280. The set has already dropped duplicates and put the tiers in ascending order.
    const float top = PAGE_STEP * (float(tiers.size()) - 1) / 2;
    int index = 0;
    for (int tier : tiers) {
        auto* plate = MakePlate(tab, "TabCollection" + std::to_string(tier), PAGE_SIZE, {0, top - PAGE_STEP * float(index++)},
                                {0.16f, 0.17f, 0.23f, 1});
        plate->raycastTarget = false;
        auto* go = &plate->gameObject();
        auto* page = go->AddComponent<TabCollection>();
        // OnEnable needs the tier and the id, which are set after the component is added;
        // BuildTemplate passes a tab that is already inactive.
        page->level = tier;
        page->idCollection = "fish_" + std::to_string(tier);
        page->elementHolder = MakeNode(go, "Content", {PAGE_SIZE.x, CELL_SIZE.y});
        page->textQuantity = MakeLabel(go, "TextQuantity", {120, 40}, 28, {150, 70});
        auto* track = MakeIcon(go, "SliderQuantity", {160, 16}, {150, 35});
        track->color = {0.1f, 0.1f, 0.14f, 1};
        page->sliderQuantity = track->gameObject().AddComponent<engine::Slider>();
        page->fillQuantity = MakeIcon(&track->gameObject(), "Fill", {160, 16}, {});
        page->fillQuantity->color = {0.35f, 0.75f, 0.3f, 1};
        page->rewardRow = MakeNode(go, "Rewards", {300, 50});
        Place(*page->rewardRow, {185, -70});
        page->popupGiftInfo = MakeNode(go, "PopupGiftInfo");
        // Tiers above 3 share the third box picture.
        auto* boxImage = ShowPicture(*MakeNode(go, "GiftBox", {100, 100}), "GiftBox_" + std::to_string(std::min(tier, 3)));
        Place(boxImage->gameObject(), {340, 40});
        auto* box = &boxImage->gameObject();
        page->giftBox = box;
        page->giftAnimator = box->AddComponent<engine::Animator>();
        // The box is the page's press: its gift, or the preview of it.
        auto* press = box->AddComponent<engine::Button>();
        press->targetGraphic = boxImage;
        press->onClick.AddListener([self = engine::Ref<TabCollection>(page), at = engine::Ref<engine::GameObject>(box)] {
            if (auto* p = self.get()) p->OnClickGiftInfo(at.get());
        });
    }
}

}  // namespace isle::panels
