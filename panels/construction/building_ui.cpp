// Build shop panel, its building and storage tabs and their rows.
#include "panels/construction/building_ui.h"

#include <algorithm>

#include "data/config/config_wrapper_building.h"
#include "data/config/config_wrapper_decoration.h"
#include "data/config/config_wrapper_level.h"
#include "data/wrappers/data_wrapper_decoration.h"
#include "data/wrappers/data_wrapper_info.h"
#include "data/wrappers/data_wrapper_item.h"
#include "data/wrappers/data_wrapper_plant.h"
#include "data/wrappers/data_wrapper_quest.h"
#include "engine/touch_input_gate.h"
#include "engine/tween.h"
#include "frame/game_utils.h"
#include "objects/decor/decoration.h"
#include "panels/construction/animal_tree_tabs.h"
#include "panels/construction/construction_links.h"
#include "panels/construction/decoration_tab.h"
#include "panels/construction/shop_placement.h"
#include "ui/storage/unlock_level_sort.h"
#include "panels/panel_links.h"
#include "panels/panel_widgets.h"
#include "world/map/map_manager.h"
#include "world/map_objects/building_object.h"
#include "world/isometric_path_finding.h"
#include "world/map_objects/farm.h"
#include "world/map_objects/map_object_links.h"

namespace isle::panels {
namespace {
using frame::GameUtils;
constexpr float ROW_STEP = 0.05f;
constexpr const char* COIN = "ss_003";
constexpr int TREE_TAB = NotiController::Tree;

std::string Translate(const std::string& key) { return GameUtils::GetTranslateText(key); }
std::string LevelLabel(int level) { return GameUtils::GetTranslateText("Level_", {std::to_string(level)}); }

// The unlock level a storage entry sorts by: its level-1 building or decoration row.
int StoredUnlockLevel(const data::StoreObject& entry) {
    if (entry.id.rfind('b', 0) == 0) {
        const data::BuildingData* row = data::ConfigWrapperBuilding::GetBuildingData(entry.id, 1);
        return row ? row->unlockLevel : 0;
    }
    const data::DecorationData* row = data::ConfigWrapperDecoration::GetDecorationData(entry.id, 1, "");
    return row ? row->unlockLevel : 0;
}
}  // namespace

// ---- rows ----

void ShopRow::Appear(float delay) {
    gameObject().transform().localScale = {};
    StartCoroutine(AppearRoutine(delay));
}

engine::Task ShopRow::AppearRoutine(float delay) {
    co_await engine::WaitSeconds{delay};
    // The row's tasks stop with it, so `this` outlives the wait; no handle lives in the frame.
    co_await engine::WaitUntil{[this] {
        return (!icon || icon->sprite.has_value()) && (!priceIcon || priceIcon->sprite.has_value());
    }};
    engine::Tweens::Scale(gameObject(), 1, 0.25f).SetEase(engine::Ease::OutBack);
}

void HouseElement::InitData(const data::BuildingData& buildingData) {
    Id = buildingData.baseID.empty() ? buildingData.id : buildingData.baseID;
    if (Id == FARM_PLOT && !subscribed_) {
        subscribed_ = true;
        frame::ManagerContainer::GetManager<frame::MessageManager>()->AddSubscriber(frame::QenMessageType::OnBuildHouse, this);
    }
    const int level = Id == FARM_PLOT ? 0 : data::ConfigWrapperBuilding::GetBuildingMaxLevel(Id);
    if (auto* img = icon.get()) img->SetSprite(std::nullopt);
    PanelFrameLinks::Get().LoadIcon(Id + "x" + std::to_string(level), icon.get());
}

bool HouseElement::AreAllQuestsCompleted(const std::vector<std::string>& questIds) {
    return std::all_of(questIds.begin(), questIds.end(),
                       [](const std::string& q) { return data::DataWrapperQuest::IsQuestCompleted(q); });
}

void HouseElement::Init(float& delay) {
    const data::BuildingData* entry = data::ConfigWrapperBuilding::GetBuildingData(Id, 0);
    SetText(nameText, Translate("name_" + Id));
    SetText(textPrice, std::to_string(entry ? entry->cost : 0));
    const int playerLevel = data::DataWrapperInfo::Level();
    bool unlocked = false;
    auto hide = [&] {
        gameObject().SetActive(false);
        delay -= ROW_STEP;
    };
    if (Id == FARM_PLOT) {
        auto& c = ConstructionLinks::Get();
        const int plots = c.GetFarmCount ? c.GetFarmCount() : 0;
        const data::LevelData* top = data::ConfigWrapperLevel::GetMaxLevelData();
        const data::LevelData* now = data::ConfigWrapperLevel::GetLevelData(playerLevel);
        if (top && plots >= top->maxFarm) return hide();
        unlocked = now && plots < now->maxFarm;
        if (!unlocked) SetText(required, LevelLabel(data::DataWrapperPlant::GetNextIncreaseFarmLevel()));
    } else {
        if (TabBuilding::HasBuildingOnMap(Id)) return hide();
        if (!entry) {
            engine::Log::Error("HouseElement", "no entry row for building " + Id);
            return hide();
        }
        if (playerLevel < entry->unlockLevel) SetText(required, LevelLabel(entry->unlockLevel));
        else if (AreAllQuestsCompleted(entry->unlockQuest)) unlocked = true;
        else SetText(required, Translate("Not unlocked"));
    }
    gameObject().SetActive(true);
    auto& prefs = engine::Runtime::Current().prefs();
    const std::string badge = "buildingUI_" + Id;
    if (unlocked) {
        if (prefs.HasKey(badge)) panels::SetShown(newNoti, prefs.GetInt(badge) == 1);
    } else {
        panels::SetShown(newNoti, false);
    }
    panels::SetShown(lockObj, !unlocked);
    panels::SetShown(bgUnlock, unlocked);
    if (auto* b = button.get()) b->SetInteractable(unlocked);
    Appear(delay);
}

void HouseElement::OnClick() {
    const data::BuildingData* entry = data::ConfigWrapperBuilding::GetBuildingData(Id, 0);
    const int cost = entry ? entry->cost : 0;
    if (data::DataWrapperItem::Coin() < cost) return ShopPlacement::SendToShop(true);
    auto price = ShopPlacement::Price(COIN, cost, "buy_building_" + Id, "HouseElement");
    if (Id == FARM_PLOT) SpawnFarm(std::nullopt, std::move(price));
    else SpawnBuilding(std::move(price));
}

void HouseElement::OnDestroy() {
    if (!subscribed_) return;
    if (auto* bus = frame::ManagerContainer::GetManager<frame::MessageManager>())
        bus->RemoveSubscriber(frame::QenMessageType::OnBuildHouse, this);
}

void HouseElement::Handle(const frame::Message& message) {
    if (message.type != frame::QenMessageType::OnBuildHouse || message.GetOr<std::string>(0, "") != FARM_PLOT) return;
    auto& c = ConstructionLinks::Get();
    const int plots = c.GetFarmCount ? c.GetFarmCount() : 0;
    const data::LevelData* now = data::ConfigWrapperLevel::GetLevelData(data::DataWrapperInfo::Level());
    if (!now || plots >= now->maxFarm) return;
    const auto* placed = message.Get<engine::Ref<world::Farm>>(2);
    world::Farm* plot = placed ? placed->get() : nullptr;
    if (!plot) return;
    const world::Cell origin = plot->CurrentCellPos();
    const engine::Vec2Int size = plot->area->size;
    std::optional<world::Cell> preferred;
    if (auto* finder = world::IsometricPathFinding::Instance())
        for (world::Cell side : {world::Cell{origin.x + size.x, origin.y}, world::Cell{origin.x - size.x, origin.y},
                                 world::Cell{origin.x, origin.y - size.y}, world::Cell{origin.x, origin.y + size.y}})
            if (finder->IsPositionEmpty(side, size)) {
                preferred = side;
                break;
            }
    // The shop is closed by now; the placed plot carries the call to the next frame, when the last
    // plot's price has been taken. The next is paid like one from the row, so it needs the coins.
    plot->Invoke("SpawnFarm", 0, [preferred] {
        const data::BuildingData* entry = data::ConfigWrapperBuilding::GetBuildingData(FARM_PLOT, 0);
        const int cost = entry ? entry->cost : 0;
        if (data::DataWrapperItem::Coin() < cost) return;
        SpawnFarm(preferred, ShopPlacement::Price(COIN, cost, "buy_building_" + std::string(FARM_PLOT), "HouseElement"));
    });
}

void HouseElement::SpawnBuilding(std::function<void()> onConfirm) {
    ShopPlacement{Id, world::BuildingObject::TYPE_NAME, std::nullopt, engine::Vec3{0, 1.5f, 0}, {},
                  std::move(onConfirm)}
        .Start();
    if (auto* ui = BuildingUI::Existing()) ui->Close(false);
}

void HouseElement::SpawnFarm(std::optional<world::Cell> preferSpawnPos, std::function<void()> onConfirm) {
    ShopPlacement place{std::string(FARM_PLOT), world::Farm::TYPE_NAME, preferSpawnPos};
    place.onConfirm = std::move(onConfirm);
    place.Start();
    if (auto* ui = BuildingUI::Existing()) ui->Close(false);
}

HouseElement* HouseElement::Build(engine::GameObject* parent) {
    auto* go = MakeNode(parent, "HouseElement", {200, 300});
    auto* row = go->AddComponent<HouseElement>();
    row->icon = MakeImage(go, "Icon");
    row->nameText = MakeText(go, "NameText");
    row->required = MakeText(go, "Required");
    row->textPrice = MakeText(go, "TextPrice");
    row->lockObj = MakeNode(go, "LockObj");
    row->bgUnlock = MakeNode(go, "BgUnlock");
    row->newNoti = MakeNode(go, "NewNoti");
    row->button = go->AddComponent<engine::Button>();
    engine::Ref<HouseElement> self(row);
    row->button->onClick.AddListener([self] {
        if (auto* r = self.get()) r->OnClick();
    });
    return row;
}

void StorageElement::InitData(const std::string& objectId, int quantity, const std::vector<std::string>& currentIDs,
                              float delay) {
    if (quantity <= 0) {
        gameObject().SetActive(false);
        return;
    }
    gameObject().SetActive(true);
    id = objectId;
    currentID = currentIDs.empty() ? std::string() : currentIDs.front();
    if (currentID.empty()) engine::Log::Warn("StorageElement", "stored " + id + " has no instance to place");
    SetText(textName, Translate("name_" + id));
    if (auto* img = icon.get()) {
        img->SetSprite(std::nullopt);
        img->gameObject().SetActive(false);
        engine::Ref<engine::Image> target(img);
        auto& f = PanelFrameLinks::Get();
        if (f.GetIconSprite)
            f.GetIconSprite(id, [target](std::optional<engine::Sprite> s) {
                if (auto* i = target.get()) {
                    i->SetSprite(std::move(s));
                    i->gameObject().SetActive(true);
                }
            });
    }
    SetText(textQuantity, std::to_string(quantity));
    Appear(delay);
}

void StorageElement::OnClick() {
    if (currentID.empty()) return engine::Log::Warn("StorageElement", "stored " + id + " has no instance to place");
    const std::string instance = currentID, type = id;
    if (!data::DataWrapperDecoration::GetDecorationStateByCurrentID(instance))
        return engine::Log::Error("StorageElement", "stored " + instance + " has no saved state; nothing placed");
    auto placed = std::make_shared<engine::Ref<objects::Decoration>>();
    ShopPlacement place = DecorationPlacement(type, [instance, placed](objects::Decoration& d) {
        *placed = &d;
        d.currentID = instance;
        d.state = data::DataWrapperDecoration::GetDecorationStateByCurrentID(instance);
        d.ActivateSkin(d.state ? d.state->level : 0);
    });
    place.cameraOffset = engine::Vec3{0, 1.5f, 0};
    place.onConfirm = [type, instance, placed] {
        if (objects::Decoration* d = placed->get()) {
            d->setUnlocked = true;
            d->Init(d->CurrentCellPos());
        }
        data::DataWrapperStorage::RemoveObjectFromStorage(type, instance, 1);
    };
    place.Start();
    if (auto* ui = BuildingUI::Existing()) ui->Close(false);
}

StorageElement* StorageElement::Build(engine::GameObject* parent) {
    auto* go = MakeNode(parent, "StorageElement", {200, 300});
    auto* row = go->AddComponent<StorageElement>();
    row->icon = MakeImage(go, "Icon");
    row->textName = MakeText(go, "TextName");
    row->textQuantity = MakeText(go, "TextQuantity");
    auto* button = go->AddComponent<engine::Button>();
    engine::Ref<StorageElement> self(row);
    button->onClick.AddListener([self] {
        if (auto* r = self.get()) r->OnClick();
    });
    return row;
}

// ---- tabs ----

bool TabBuilding::HasBuildingOnMap(const std::string& id) { return PanelMapLinks::Get().Building(id).has_value(); }

HouseElement* TabBuilding::Row(const std::string& id) const {
    for (auto& [rowId, row] : elements)
        if (rowId == id) return row.get();
    return nullptr;
}

void TabBuilding::SpawnRows() {
    std::vector<const data::BuildingData*> rows;
    for (auto& r : data::ConfigWrapperBuilding::GetAllBuildings()) rows.push_back(&r);
    rows = ui::SortByUnlockLevel(rows, [](const data::BuildingData* r) { return r->unlockLevel; });
    for (const data::BuildingData* r : rows) {
        const bool plot = r->id == HouseElement::FARM_PLOT;
        if (!plot && (Row(r->id) || HasBuildingOnMap(r->id) || !r->buildable)) continue;
        HouseElement* row = Row(r->id);
        if (!row) {
            row = HouseElement::Build(elementHolder ? elementHolder.get() : &gameObject());
            elements.emplace_back(r->id, row);
            spawnIds.push_back(r->id);
        }
        row->InitData(*r);
    }
    SetShown(handTut, false);
}

void TabBuilding::OnEnable() {
    if (!spawned_) {
        spawned_ = true;
        SpawnRows();
    }
    if (auto* s = scrollRect.get()) s->SetHorizontalNormalizedPosition(0);
    float delay = 0.1f;
    for (auto& [id, row] : elements)
        if (auto* r = row.get()) {
            r->Init(delay);
            delay += ROW_STEP;
        }
}

void TabBuilding::OnDisable() { SetShown(handTut, false); }

void TabBuilding::ShowHandAtBuilding(const std::string& id) {
    HouseElement* row = Row(id);
    auto* hand = handTut.get();
    if (!row || !hand) return;
    engine::Ref<HouseElement> target(row);
    Invoke("ScrollToElement", 0.1f, [this, target] {
        if (auto* r = target.get()) ScrollToElement(r);
    });
    hand->SetParent(&row->gameObject(), false);
    hand->transform().localPosition = {};
    hand->transform().localScale = {1, 1, 1};
    hand->SetActive(true);
}

void TabBuilding::ScrollToElement(HouseElement* row) {
    auto* scroll = scrollRect.get();
    auto* rect = row ? row->gameObject().GetComponent<engine::RectTransform>() : nullptr;
    auto* content = scroll ? scroll->content.get() : nullptr;
    if (!scroll || !rect || !content) return;
    auto* view = scroll->viewport ? scroll->viewport.get() : scroll->gameObject().GetComponent<engine::RectTransform>();
    const float viewWidth = view ? view->size().x : 0;
    const float span = content->size().x - viewWidth;
    // Content no wider than the view has nowhere to scroll (and would divide by zero or less).
    if (span <= 0) {
        scroll->SetHorizontalNormalizedPosition(0);
        return;
    }
    scroll->SetHorizontalNormalizedPosition(std::clamp((rect->anchoredPosition().x - viewWidth / 2) / span, 0.0f, 1.0f));
}

void TabStorage::OnEnable() {
    std::vector<data::StoreObject> entries;
    for (auto& e : data::DataWrapperStorage::GetAllObjectsInStorage())
        if (e.countValue > 0) entries.push_back(e);
    entries = ui::SortByUnlockLevel(entries, StoredUnlockLevel);
    while (elements.size() < entries.size())
        elements.emplace_back(StorageElement::Build(elementHolder ? elementHolder.get() : &gameObject()));
    for (size_t i = 0; i < elements.size(); ++i) {
        StorageElement* row = elements[i].get();
        if (!row) continue;
        if (i < entries.size())
            row->InitData(entries[i].id, entries[i].countValue, entries[i].currentIDs, 0.3f + ROW_STEP * static_cast<float>(i));
        else
            row->gameObject().SetActive(false);
    }
    SetShown(textEmpty, entries.empty());
}

// ---- panel ----

BuildingUI* BuildingUI::Existing() { return ExistingPopup<BuildingUI>(); }

void BuildingUI::Initialize() {
    if (world::MapManager::CurrentMapId() == 0) return;
    for (size_t i = 0; i < uiGroups.size(); ++i)
        if (static_cast<int>(i) != TREE_TAB) SetShown(uiGroups[i].layoutTab, false);
}

void BuildingUI::Show(int tab) {
    PanelFrameLinks::Get().Play(appearClip);
    gameObject().SetActive(true);
    if (auto* info = panelInfo.get()) {
        info->transform().localPosition = {0, 300, 0};
        engine::Tweens::LocalMoveY(*info, 0, 0.5f).SetEase(engine::Ease::OutBack, 1.2f);
    }
    if (auto* a = all.get()) {
        a->transform().localScale = {1, 0, 1};
        if (auto* g = a->GetComponent<engine::CanvasGroup>()) g->alpha = 1;
        engine::Tweens::ScaleY(*a, 1, 0.5f).SetEase(engine::Ease::OutBack);
    }
    Tab(world::MapManager::CurrentMapId() != 0 ? TREE_TAB : tab);
    if (auto& bar = world::MapObjectLinks::Get().moveObjectUI) bar->No();
    SetText(textGem, std::to_string(data::DataWrapperItem::Gem()));
    SetText(textCoin, std::to_string(data::DataWrapperItem::Coin()));
    PanelHudLinks::Get().HideHud();
    // The animal and tree badges as those tabs last counted; the others are the badges' own.
    if (uiGroups.size() > static_cast<size_t>(TREE_TAB)) {
        auto* trees = TabOf<TabTree>(TREE_TAB);
        auto* animals = TabOf<TabAnimal>(NotiController::Animal);
        SetShown(uiGroups[TREE_TAB].noti, trees && trees->CanBuyTree());
        SetShown(uiGroups[NotiController::Animal].noti, animals && animals->CanBuyAnimal());
    }
}

void BuildingUI::Tab(int index) {
    const bool tutorial = !PanelQuestLinks::Get().Active().empty();
    for (size_t i = 0; i < uiGroups.size(); ++i) {
        auto& g = uiGroups[i];
        if (static_cast<int>(i) == index) {
            SetShown(g.tab, true);
            if (auto* t = g.tab.get(); t && tutorial)
                if (auto* s = t->GetComponentInChildren<engine::ScrollRect>(true)) s->SetHorizontalNormalizedPosition(0);
            if (auto* icon = g.icon.get()) {
                engine::Tweens::NewSequence()
                    .Append(engine::Tweens::Scale(*icon, 0.8f, 0.1f).SetEase(engine::Ease::InBack))
                    .Append(engine::Tweens::Scale(*icon, 1, 0.15f).SetEase(engine::Ease::OutBack))
                    .SetTarget(icon);
            }
            SetShown(g.header, true);
        } else {
            SetShown(g.tab, false);
            if (auto* icon = g.icon.get()) icon->transform().localScale = {0.85f, 0.85f, 1};
            SetShown(g.header, false);
        }
    }
    data::BaseDataWrapper::SendMessage(frame::Message(frame::QenMessageType::OnShowTab, index));
}

void BuildingUI::TabStatic(int index) {
    if (auto* ui = Existing()) ui->Tab(index);
}

void BuildingUI::Close(bool isShowUI) {
    PanelFrameLinks::Get().Play(dissappearClip);
    for (auto& h : handsTut) SetShown(h, false);
    engine::GameObject* a = all.get();
    if (!a) {
        gameObject().SetActive(false);
        return;
    }
    if (auto* g = a->GetComponent<engine::CanvasGroup>()) engine::Tweens::Fade(*g, 0, 0.5f);
    if (auto* info = panelInfo.get()) engine::Tweens::LocalMoveY(*info, 300, 0.5f).SetEase(engine::Ease::InBack, 0.8f);
    engine::Ref<engine::GameObject> self(&gameObject());
    engine::Tweens::ScaleY(*a, 0.3f, 0.5f).SetEase(engine::Ease::InBack).OnComplete([self, isShowUI] {
        NotiController::CheckNotiActiveStatic();
        if (auto* g = self.get()) g->SetActive(false);
        if (isShowUI) PanelHudLinks::Get().ShowHud();
    });
}

void BuildingUI::CloseStatic() {
    if (auto* ui = Existing()) ui->Close(true);
}

void BuildingUI::EnableEnergyButton() {
    if (auto* ui = Existing(); ui && ui->uiGroups.size() > static_cast<size_t>(TREE_TAB))
        SetShown(ui->uiGroups[TREE_TAB].icon, true);
}

void BuildingUI::OnPointerEnter(const engine::PointerEventData&) { engine::TouchInputGate::Current().AddBlocker(this); }
void BuildingUI::OnPointerExit(const engine::PointerEventData&) { engine::TouchInputGate::Current().RemoveBlocker(this); }

engine::GameObject* BuildingUI::BuildTemplate(engine::GameObject* parent) {
    auto* root = MakeNode(parent, "BuildingUI", {1080, 1920});
    root->AddComponent<engine::Canvas>();
    auto* ui = root->AddComponent<BuildingUI>();
    auto* a = MakeNode(root, "All", {1080, 700});
    a->AddComponent<engine::CanvasGroup>();
    ui->all = a;
    ui->panelInfo = MakeNode(a, "PanelInfo", {1080, 120});
    ui->textGem = MakeText(ui->panelInfo.get(), "TextGem");
    ui->textCoin = MakeText(ui->panelInfo.get(), "TextCoin");
    static constexpr const char* NAMES[NotiController::TAB_COUNT] = {"Building", "Animal", "Tree", "BuyDecor",
                                                                      "DecorStorage"};
    for (int i = 0; i < NotiController::TAB_COUNT; ++i) {
        BuildingUIGroup g;
        auto* content = MakeNode(a, std::string("Tab") + NAMES[i], {1080, 500});
        content->SetActive(false);  // a tab makes its rows at its first showing, not here
        auto* scroll = content->AddComponent<engine::ScrollRect>();
        auto* holder = MakeNode(content, "Content", {1080, 500});
        scroll->content = holder->GetComponent<engine::RectTransform>();
        // the rows side by side, not all on one spot where the front one takes every tap; the list grows
        // to the right from the tab's left edge, so its first rows stand on screen
        if (auto* rect = holder->GetComponent<engine::RectTransform>()) {
            rect->anchorMin = rect->anchorMax = {0, 0.5f};
            rect->pivot = {0, 0.5f};
            rect->SetAnchoredPosition({0, 0});
        }
        auto* rowLayout = holder->AddComponent<engine::HorizontalLayoutGroup>();
        rowLayout->spacing = 20;
        rowLayout->padding = {20, 20, 0, 0};
        holder->AddComponent<engine::ContentSizeFitter>()->horizontalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
        // The building, animal and tree tabs each scroll and carry a tutorial hand.
        auto withHand = [&](auto* t) {
            t->elementHolder = holder;
            t->scrollRect = scroll;
            t->handTut = MakeNode(holder, "HandTut");
            t->handTut->SetActive(false);
            ui->handsTut.push_back(t->handTut);
        };
        if (i == NotiController::Building) {
            withHand(content->AddComponent<TabBuilding>());
        } else if (i == NotiController::Animal) {
            withHand(content->AddComponent<TabAnimal>());
        } else if (i == NotiController::Tree) {
            withHand(content->AddComponent<TabTree>());
        } else if (i == NotiController::BuyDecor) {
            auto* t = content->AddComponent<TabDecoration>();
            t->elementHolder = holder;
            t->scrollRect = scroll;
        } else if (i == NotiController::DecorStorage) {
            auto* t = content->AddComponent<TabStorage>();
            t->elementHolder = holder;
            t->textEmpty = &MakeText(content, "TextEmpty")->gameObject();
        }
        g.tab = content;
        g.layoutTab = &MakeImage(a, std::string("LayoutTab") + NAMES[i], {150, 100})->gameObject();
        g.layoutTab->transform().localPosition = {-440.0f + 165.0f * float(i), 300, 0};
        engine::Ref<BuildingUI> self(ui);
        g.layoutTab->AddComponent<engine::Button>()->onClick.AddListener([self, i] {
            if (auto* shop = self.get()) shop->Tab(i);
        });
        g.icon = MakeNode(g.layoutTab.get(), "Icon");
        g.header = MakeNode(a, std::string("Header") + NAMES[i]);
        g.noti = MakeNode(g.layoutTab.get(), "Noti");
        ui->uiGroups.push_back(g);
    }
    // the player's way out when nothing is bought
    auto* close = MakeImage(a, "BtnClose", {100, 100})->gameObject().AddComponent<engine::Button>();
    close->transform().localPosition = {470, 300, 0};
    close->onClick.AddListener([] { CloseStatic(); });
    return root;
}

}  // namespace isle::panels
