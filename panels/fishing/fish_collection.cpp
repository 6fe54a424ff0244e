#include "panels/fishing/fish_collection.h"

#include <set>

#include "data/config/config_wrapper_item.h"
#include "data/wrappers/data_wrapper_quest.h"
#include "frame/game_utils.h"
#include "panels/fishing/fish_info_bubble.h"
#include "panels/panel_links.h"
#include "panels/panel_widgets.h"

namespace isle::panels {
namespace {
int& Counter(data::AchievementType type, const std::string& id) {
    return data::DataWrapperQuest::GetAchievement(type, id)->count;
}
}  // namespace

void FishCollectionElement::Init(const std::string& id, int level) {
    gameObject().SetActive(true);
    Id = id;
    SetText(textLevel, std::to_string(level / 2));
    if (auto* i = icon.get()) {
        i->materialKey = CheckUnlock() ? "" : grayMat;
        if (i->spriteKey().empty()) PanelFrameLinks::Get().LoadIcon(id, i);
    }
}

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
    OpenFishBubble(*this, popup.get(), x, y, closeTask_);
}

void InfoFishCollection::Find() { FindFishSource(*this, id, popup); }

void InfoFishCollection::Close() { CloseFishBubble(*this, popup, closeTask_); }

void InfoFishCollection::Update() {
    if (TouchClosesFishBubble(popup, {buttonFind.get()})) Close();
}

InfoFishCollection* AddCollectionBubble(engine::GameObject* parent) {
    auto* go = MakeNode(parent, "InfoFishCollection", {300, 300});
    auto* info = go->AddComponent<InfoFishCollection>();
    auto* body = MakeNode(go, "Popup", {300, 300});
    info->popup = body;
    info->nameText = MakeText(body, "NameText");
    info->description = MakeText(body, "Description");
    info->buttonFind = &MakeImage(body, "ButtonFind", {60, 60})->gameObject();
    body->SetActive(false);
    return info;
}

// ---- pages --------------------------------------------------------------------------------------

void TabCollection::SpawnItems() {
    if (spawned_) return;
    spawned_ = true;
    for (auto* fish : data::ConfigWrapperItem::GetAllFishDataByLevel(level)) {
        auto* go = MakeNode(elementHolder ? elementHolder.get() : &gameObject(), "Fish_" + fish->id, {120, 120});
        auto* cell = go->AddComponent<FishCollectionElement>();
        cell->icon = MakeImage(go, "Icon");
        cell->textLevel = MakeText(go, "TextLevel");
        elements.emplace_back(cell);
        cell->Init(fish->id, level);
    }
}

void TabCollection::OnEnable() {
    SetShown(popupGiftInfo, false);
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
    if (auto* s = sliderQuantity.get()) s->SetNormalizedValue(total ? static_cast<float>(quantity) / total : 0);
    SetText(textQuantity, std::to_string(quantity) + "/" + std::to_string(total));
    if (auto* a = giftAnimator.get()) a->Play(quantity == total ? "idle" : "idle4");
}

void TabCollection::OnClickGiftInfo(engine::GameObject* button) {
    int total = static_cast<int>(data::ConfigWrapperItem::GetAllFishDataByLevel(level).size());
    const data::FishCollectionRewardData* gift = data::ConfigWrapperItem::GetFishCollectionRewardData(idCollection);
    std::vector<data::CountObject> rewards = gift ? gift->rewards : std::vector<data::CountObject>{};
    auto& f = PanelFrameLinks::Get();
    if (quantity == total && Counter(data::AchievementType::Collection, idCollection) != 1) {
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
    for (int tier : tiers) {
        auto* go = MakeNode(tab, "TabCollection" + std::to_string(tier), {1000, 300});
        auto* page = go->AddComponent<TabCollection>();
        page->level = tier;
        page->idCollection = "fish_" + std::to_string(tier);
        page->elementHolder = MakeNode(go, "Content", {1000, 200});
        page->textQuantity = MakeText(go, "TextQuantity");
        page->sliderQuantity = MakeNode(go, "SliderQuantity")->AddComponent<engine::Slider>();
        page->popupGiftInfo = MakeNode(go, "PopupGiftInfo");
        auto* boxImage = MakeImage(go, "GiftBox", {120, 120});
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
