// Salvage panel and its queue slot.
#include "panels/production/salvage_ui.h"

#include <algorithm>
#include <cmath>

#include "data/config/config_wrapper_building.h"
#include "data/config/config_wrapper_item.h"
#include "data/config/config_wrapper_resource.h"
#include "data/wrappers/data_wrapper_building.h"
#include "data/wrappers/data_wrapper_item.h"
#include "data/wrappers/data_wrapper_quest.h"
#include "data/wrappers/data_wrapper_tool.h"
#include "engine/input.h"
#include "engine/tween.h"
#include "frame/game_utils.h"
#include "panels/construction/upgrade_house_ui.h"
#include "panels/panel_widgets.h"
#include "panels/production/production_rules.h"

namespace isle::panels {
namespace {
using frame::GameUtils;
using frame::QenMessageType;
// One key for the ad click log, the watched log, the reward lookup and the completion call, so
// they all refer to the same placement.
constexpr const char* REDUCE_TIME = REDUCE_TIME_AD;
constexpr const char* TUTORIAL_REWARD = "m_24";
}  // namespace

// ---- slot ----

std::vector<data::CountObject> SalvageSlotCrafting::CalculateReward(const data::ResourceData& resourceData) {
    // The namespace qualifier is required: the bare name would find this member first and call
    // itself without end.
    return panels::CalculateReward(resourceData);
}

// The finished slot shows the resource the recipe pays out, and falls back to the base class's
// icon when there is no config row or no rewardId.
std::string SalvageSlotCrafting::ReadyIconId() const {
    if (data && !data->rewardId.empty()) return data->rewardId;
    return SlotCrafting::ReadyIconId();
}

// Does nothing while the gift popup is up, which leaves the entry in the queue to be collected
// later. A recipe without a resource row is logged and still collected, with an empty reward.
void SalvageSlotCrafting::Harvest() {
    auto& f = PanelFrameLinks::Get();
    if (!IsComplete() || !ToolState || (f.IsPopupGiftShown && f.IsPopupGiftShown())) return;
    const data::ResourceData* row = data ? data::ConfigWrapperResource::GetResourceData(data->rewardId) : nullptr;
    if (!row) engine::Log::Error("SalvageSlotCrafting", "recipe " + ToolState->id + " names no resource row");
    Collect(row ? CalculateReward(*row) : std::vector<data::CountObject>{}, false);
}

// The tutorial's collect: it skips the popup check and the random roll and gives one fixed item,
// so the result is the same each time.
void SalvageSlotCrafting::HarvestOnTut() {
    if (!IsComplete() || !ToolState) return;
    Collect({data::CountObject(TUTORIAL_REWARD, 1)}, true);
}

// The shared end of both collects. Callers have already checked that the slot is complete and
// ToolState is set; nothing here checks again.
void SalvageSlotCrafting::Collect(const std::vector<data::CountObject>& reward, bool tutorial) {
    // A pointer of its own keeps the same entry through the steps below, even if SortSlot rebinds
    // this slot's ToolState on the way.
    auto entry = ToolState;
    if (auto* ui = SalvageUI::Existing()) ui->EarnReward(reward);
    SetShown(icon, false);
    SetShown(readyIcon, false);
    PanelFrameLinks::Get().Play(harvestClip);
    // Has to precede OnAlterCrafting, because SortSlot refills the slots from the data queue when
    // that message is handled.
    data::DataWrapperTool::HarvestSalvageTool(entry);
    if (data) data::DataWrapperInfo::AddExp(data->toExp);
    data::wrapper::Send(frame::Message(QenMessageType::OnCollectToolCraft, entry));
    data::wrapper::Send(frame::Message(QenMessageType::OnAlterCrafting));
    if (tutorial) data::DataWrapperQuest::GetAchievement(data::AchievementType::ReceiveItem, TUTORIAL_REWARD)->count += 1;
    SaveData();
}

SalvageSlotCrafting* SalvageSlotCrafting::Build(engine::GameObject* parent, int index) {
    auto* plate = MakePlate(parent, "Slot" + std::to_string(index), {140, 140}, {}, {0.16f, 0.17f, 0.23f, 1});
    auto* s = plate->gameObject().AddComponent<SalvageSlotCrafting>();
    BuildParts(*s, index, false);
    return s;
}

// ---- panel ----

SalvageUI* SalvageUI::Existing() { return ExistingPopup<SalvageUI>(); }

// Read afresh on each call and never cached, so callers see entries added or removed since the
// last one.
std::vector<std::shared_ptr<data::ToolState>> SalvageUI::Queue() const {
    return data::DataWrapperTool::GetCraftingToolsByBuildingId(idBuilding);
}

// Hands the slots over as base pointers for the queue helpers; a slot whose Ref is empty goes in
// as null.
std::vector<SlotCrafting*> SalvageUI::Slots() const {
    std::vector<SlotCrafting*> out;
    for (auto& s : slot) out.push_back(s.get());
    return out;
}

// Opens the panel on a building and runs again in full when the arrows step to another one, so
// everything tied to a building must be reset here.
void SalvageUI::Init(const std::string& buildingId) {
    // Sorted before SortSlot reads the queue, since slot i simply shows entry i.
    data::DataWrapperTool::SortCraftToolByBuildingId(buildingId);
    gameObject().SetActive(true);
    if (auto* body = popup.get()) {
        // Starts from zero scale and grows to 1. Close ignores calls until the scale is about 1,
        // so this tween must finish before the panel can be closed the normal way.
        body->transform().localScale = engine::Vec3{};
        engine::Tweens::Scale(*body, 1, 0.5f).SetEase(engine::Ease::OutBack);
    }
    idBuilding = buildingId;
    SetShown(toolDetail, false);

    // Starts from the recipes of the highest building level, ordered by unlock level, and then
    // filters them by what can be made now. Without a config row the list is empty.
    const data::BuildingData* top = data::ConfigWrapperBuilding::GetMaxBuildingData(buildingId);
    std::vector<std::string> ids = GetSortedDataByUnlockLevel(top ? top->canCraft : std::vector<std::string>{});
    // Drops a recipe when the building it is crafted from has no current data, or when that
    // building's present level does not list it. A recipe that names no source is checked against
    // this building.
    std::erase_if(ids, [&](const std::string& id) {
        std::string from = data::ConfigWrapperItem::GetToolCraftFrom(id).value_or(buildingId);
        const data::BuildingData* current = data::DataWrapperBuilding::GetCurrentBuildingData(from);
        return !current || std::find(current->canCraft.begin(), current->canCraft.end(), id) == current->canCraft.end();
    });
    for (size_t i = 0; i < toolElements.size(); ++i) {
        auto* el = toolElements[i].get();
        if (!el) continue;
        // The cells are fixed in number, so the spare ones are cleared and hidden; otherwise they
        // would keep recipes from the building shown before.
        if (i >= ids.size()) {
            el->ID.clear();
            el->gameObject().SetActive(false);
            continue;
        }
        el->Init(ids[i], [this](ToolUI* e) { OnClickElement(e); }, {},
                 [this](ToolUI* e, const engine::PointerEventData&) { OnDragElement(e); }, {});
        el->gameObject().transform().localScale = {};
        // Each cell starts 0.1 s after the one before, so the fourth begins at 0.3 s.
        engine::Tweens::Scale(el->gameObject(), 1, 0.5f).SetEase(engine::Ease::OutBack).SetDelay(0.1f * static_cast<float>(i));
    }
    SortSlot();
    CheckBtnReduceTimeActive();
    auto& hud = PanelHudLinks::Get();
    if (hud.UpgradeButtonInit) hud.UpgradeButtonInit(idBuilding, [] {
        if (auto* ui = Existing()) ui->Close();
    });
    if (auto* holder = slotCraftingHolder.get()) {
        holder->transform().localPosition = {0, -300, 0};
        engine::Tweens::LocalMoveY(*holder, 0, 0.5f).SetEase(engine::Ease::OutBack);
    }
    SetText(textReduceTime, ReduceTimeLabel());
    // Invoked under a name so that ConfirmCrafting can cancel it when the player queues something
    // before the hint appears.
    Invoke(HINT_CHECK, 3, [this] { CheckSpawnPassiveTutorial(); });
}

// Slot i takes entry i and the slots past the end of the queue are hidden, so a collected entry's
// successors move up by one.
void SalvageUI::SortSlot() {
    auto queue = Queue();
    for (size_t i = 0; i < slot.size(); ++i) {
        auto* s = slot[i].get();
        if (!s) continue;
        if (i < queue.size()) s->Init(queue[i]);
        else s->Hide();
    }
}

void SalvageUI::Handle(const frame::Message& m) {
    switch (m.type) {
        case QenMessageType::OnDataChange: {
            auto& hud = PanelHudLinks::Get();
            if (hud.UpgradeButtonInit) hud.UpgradeButtonInit(idBuilding, [] {
                if (auto* ui = Existing()) ui->Close();
            });
            break;
        }
        // Uses the ordinary Close, so a level-up during the opening tween does not close the
        // panel.
        case QenMessageType::OnLevelUp: Close(); break;
        case QenMessageType::OnAlterCrafting:
            SortSlot();
            CheckBtnReduceTimeActive();
            break;
        default: break;
    }
}

// The list must match the one in OnDisable; a type missing there would keep reaching the panel
// after it is switched off.
void SalvageUI::OnEnable() {
    Subscribe(this, {QenMessageType::OnAlterCrafting, QenMessageType::OnDataChange, QenMessageType::OnLevelUp}, true);
}
void SalvageUI::OnDisable() {
    Subscribe(this, {QenMessageType::OnAlterCrafting, QenMessageType::OnDataChange, QenMessageType::OnLevelUp}, false);
}

// The first tap selects a recipe and opens its card. A tap made while the card is already showing
// also queues the tapped recipe, so currentToolDrag is set before ConfirmCrafting can read it.
void SalvageUI::OnClickElement(ToolUI* element) {
    if (!element || !element->IsLevelPlayerEnough()) return;
    for (auto& e : toolElements)
        if (e) e->SetSelectionActive(false);
    element->SetSelectionActive(true);
    if (Shown(toolDetail)) {
        currentToolDrag = element->ID;
        QueueOnDrop(Slots(), [this] { ConfirmCrafting(); });
    }
    if (auto* d = toolDetail.get()) d->Init(element->ID);
}

// A drag begins only if no drag icon is out, the player's level suffices and the queue can take an
// entry. The recipe id is stored here because the drop is handled later, in Update.
void SalvageUI::OnDragElement(ToolUI* element) {
    if (!element || Shown(toolDrag) || !element->IsLevelPlayerEnough() || !QueueCanTake(Slots())) return;
    auto* img = toolDrag.get();
    if (!img) return;
    img->gameObject().transform().SetPosition(element->gameObject().transform().position());
    currentToolDrag = element->ID;
    PanelFrameLinks::Get().LoadIcon(element->ID, img);
    img->gameObject().transform().localScale = {1, 1, 0};
    img->gameObject().SetActive(true);
}

// While the missing-resources popup is shown the drag is not tracked, so a release over that popup
// cannot count as a drop.
void SalvageUI::Update() {
    auto& hud = PanelHudLinks::Get();
    if (hud.IsResourceMissingShown && hud.IsResourceMissingShown()) return;
    if (TrackDragRelease(toolDrag.get(), center.get(), slotCraftZone.get()))
        QueueOnDrop(Slots(), [this] { ConfirmCrafting(); });
}

// Queues the recipe in currentToolDrag, or offers to fill in what is missing. An unknown recipe or
// a full queue is logged and ends it before anything is spent.
void SalvageUI::ConfirmCrafting() {
    const data::ToolData* row = data::ConfigWrapperItem::GetToolData(currentToolDrag);
    if (!row) {
        engine::Log::Warn("SalvageUI", "no recipe row for " + currentToolDrag);
        return;
    }
    // A collect the reward popup refused leaves the queue full; a fifth entry would be paid and never shown.
    if (Queue().size() >= data::DataWrapperTool::MAX_QUEUE) {
        engine::Log::Warn("SalvageUI", "the salvage queue is full; " + currentToolDrag + " is not queued");
        return;
    }
    // A recipe whose StartCrafting count is still 0 is queued without looking at its requirements;
    // from then on OwnsAll decides.
    bool first = data::DataWrapperQuest::GetAchievement(data::AchievementType::StartCrafting, currentToolDrag)->count <= 0;
    if (first || OwnsAll(row->requirements)) {
        data::DataWrapperTool::CraftTool(currentToolDrag, idBuilding);
        Craft();
        CheckBtnReduceTimeActive();
        SaveData();
        // The player has found out how to queue, so both the hint on screen and the one still
        // pending are dropped.
        DestroyHint();
        CancelInvoke(HINT_CHECK);
        return;
    }
    auto& hud = PanelHudLinks::Get();
    std::vector<data::CountObject> missing;
    for (auto& r : row->requirements) {
        // These two ids are sent to the energy panel and the shop and never enter `missing`. For
        // the others n is the shortfall: 5 required with 3 owned adds 2.
        if (r.id == "ss_000") {
            if (hud.EnergyPanelShow) hud.EnergyPanelShow({});
        } else if (r.id == "ss_001") {
            PanelShopLinks::Get().ShowShop();
        } else if (int n = r.countValue - data::DataWrapperItem::GetItem(r.id); n > 0) {
            missing.emplace_back(r.id, n);
        }
    }
    // Copied because both members can change while the offer is open, through another tap or a
    // step to the next building; the callback must queue what was asked for.
    std::string recipe = currentToolDrag, building = idBuilding;
    OfferMissing<SalvageUI>(*this, missing, [recipe, building](SalvageUI& ui) {
        data::DataWrapperTool::CraftTool(recipe, building);
        ui.Craft();
    });
}

// Only the follow-up to a craft: it adds no entry, so DataWrapperTool::CraftTool must have run
// first. The queue is sorted before the message, whose handler redraws the slots in stored order.
void SalvageUI::Craft() {
    auto b = PanelMapLinks::Get().Building(idBuilding);
    if (b) PanelFrameLinks::Get().Play(b->craftingClip);
    data::DataWrapperTool::SortCraftToolByBuildingId(idBuilding);
    data::wrapper::Send(frame::Message(QenMessageType::OnAlterCrafting));
    SetShown(toolDrag, false);
    SetShown(toolDetail, false);
}

void SalvageUI::DestroyHint() { DestroyDragHint(passiveTutObject); }

// The hint is for players up to level 4 with every slot empty, and a hint that already exists is
// not spawned twice.
void SalvageUI::CheckSpawnPassiveTutorial() {
    if (data::DataWrapperInfo::Level() > 4 || passiveTutObject) return;
    for (auto& s : slot)
        if (s && s->ToolState) return;
    SpawnDragHint(*this, passiveTutObject);
}

void SalvageUI::CheckBtnReduceTimeActive() { ShowReduceTimeButton(btnReduceTime, Queue()); }

void SalvageUI::OnClickReduceTime() {
    auto& cloud = PanelCloudLinks::Get();
    if (cloud.LogAdsClick) cloud.LogAdsClick(REDUCE_TIME);
    auto& shop = PanelShopLinks::Get();
    if (!shop.ShowVideoReward) return;
    // The video can outlast the panel, so the callback holds a Ref and does nothing if the panel
    // is gone.
    engine::Ref<SalvageUI> self(this);
    shop.ShowVideoReward([self] {
        if (auto* ui = self.get()) ui->OnAdsReward();
    }, {});
}

void SalvageUI::OnAdsReward() {
    PanelCloudLinks::Get().LogWatched(REDUCE_TIME);
    auto queue = Queue();
    if (!queue.empty()) {
        // Capped at what the front entry has left, then taken off every start stamp alike, which
        // keeps the spacing between entries. With 200 s left and a reward of 1800, all move back
        // by 200: the front one finishes now and the next still has its whole wait.
        int cut = std::min(GetAdsReward(REDUCE_TIME).intValue,
                           data::DataWrapperTool::RemainingSeconds(*queue.front(), data::wrapper::Now()));
        for (auto& t : queue) t->timeStampCreate -= cut;
    }
    auto& shop = PanelShopLinks::Get();
    if (shop.OnWatchAdsCompleted) shop.OnWatchAdsCompleted(REDUCE_TIME);
    SaveData();
    data::wrapper::Send(frame::Message(QenMessageType::OnAlterCrafting));
}

void SalvageUI::OnClickGoToNextHouse() {
    StepToBuilding(idBuilding, BuildingKind::Salvage, 1, [this](const std::string& id) { Init(id); });
}
void SalvageUI::OnClickGoToPreviousHouse() {
    StepToBuilding(idBuilding, BuildingKind::Salvage, -1, [this](const std::string& id) { Init(id); });
}

// Nothing is added to the inventory here; the reward list is handed to the popup.
void SalvageUI::EarnReward(const std::vector<data::CountObject>& rewards) {
    auto& f = PanelFrameLinks::Get();
    if (f.PopupGiftShow) f.PopupGiftShow(rewards, 3, "salvage_craft", "Ingame", {}, true, false);
}

// Shows a reward when the panel was not open: the camera goes to the building, the panel opens,
// and the popup is requested last because it has to lie over the panel.
void SalvageUI::EarnRewardOutside(const std::vector<data::CountObject>& rewards) {
    auto& map = PanelMapLinks::Get();
    auto b = map.Building(SALVAGE_BUILDING);
    if (map.CameraMoveTo && b) map.CameraMoveTo(b->drawing.get(), {}, 1);
    map.Zoom(5, 1);
    Init(SALVAGE_BUILDING);
    EarnReward(rewards);
    // Set after Init so that the next Close switches the panel off at once, even if it is still
    // growing.
    forceClose = true;
}

// The forced path hides the panel immediately, without the tween or the zoom. The normal path acts
// only when the body is within 0.02 of full size, so calls made midway through opening or
// shrinking are ignored.
void SalvageUI::Close() {
    if (forceClose) {
        forceClose = false;
        gameObject().SetActive(false);
        return;
    }
    auto* body = popup.get();
    if (!body || std::fabs(body->transform().localScale.x - 1) > 0.02f) return;
    engine::Ref<SalvageUI> self(this);
    engine::Tweens::Scale(*body, 0, 0.5f).SetEase(engine::Ease::InBack).OnComplete([self] {
        if (auto* ui = self.get()) {
            // Clears a flag set while the panel was shrinking, so it cannot turn the next
            // opening's Close into a forced one.
            ui->forceClose = false;
            ui->gameObject().SetActive(false);
        }
    });
    PanelMapLinks::Get().Zoom(5, 1);
}

namespace {
// As the crafting panel: the recipes in a column at the left, the queue over the drop area, the chosen
// recipe's card at the foot, within the narrowest canvas a screen makes (942 x 1080 units).
constexpr engine::Vec2 BODY_SIZE{920, 1040};
constexpr engine::Vec2 DETAIL_SIZE{600, 300};
// The 600-wide column around x = 90 spans -210 to 390 and the 140-wide list around -360 spans -430
// to -290, so both fit within the plate's -460 to 460 without touching.
constexpr float RIGHT_X = 90, LIST_X = -360, QUEUE_Y = 300;
}  // namespace

engine::GameObject* SalvageUI::BuildTemplate(engine::GameObject* parent) {
    auto* root = MakeNode(parent, "SalvageUI", {1080, 1920});
    root->AddComponent<engine::Canvas>();
    auto* ui = root->AddComponent<SalvageUI>();
    auto* body = &MakePlate(root, "Popup", BODY_SIZE, {}, PANEL_PLATE)->gameObject();
    ui->popup = body;
    ui->toolDetail = ToolDetails::Build(body, [] {
        if (auto* s = Existing()) s->Close();
    }, true);
    // -520 + 150 + 20 = -350, which leaves 20 units between the card and the foot of the plate.
    Place(ui->toolDetail->gameObject(), {RIGHT_X, -BODY_SIZE.y / 2 + DETAIL_SIZE.y / 2 + 20});
    ui->center = &MakePlate(body, "Center", {DETAIL_SIZE.x, 200}, {RIGHT_X, 10}, {0.2f, 0.3f, 0.24f, 1})->gameObject();
    // The queue slides up to the middle of its place as the panel opens.
    auto* queue = MakeNode(body, "Queue", {DETAIL_SIZE.x, 200});
    Place(*queue, {RIGHT_X, QUEUE_Y});
    // A node of its own inside Queue, so Init can slide it from -300 to 0 in local units whatever
    // QUEUE_Y is.
    auto* holder = MakeNode(queue, "SlotHolder", {DETAIL_SIZE.x, 200});
    ui->slotCraftingHolder = holder;
    ui->slotCraftZone = &MakePlate(holder, "SlotCraftZone", {DETAIL_SIZE.x, 180}, {})->gameObject();
    for (size_t i = 0; i < SLOTS; ++i) {
        ui->slot.emplace_back(SalvageSlotCrafting::Build(holder, static_cast<int>(i)));
        // Centres fall at -225, -75, 75 and 225; slots 140 wide leave gaps of 10 and stay inside
        // the 600-wide zone.
        Place(ui->slot.back()->gameObject(), {150.0f * (static_cast<float>(i) - (SLOTS - 1) / 2.0f), 0});
    }
    auto* list = MakeNode(body, "List", {140, 4 * 132});
    Place(*list, {LIST_X, 0});
    // 1.5 * 132 = 198 is the centre of the top row when four rows of 132 are spread evenly about
    // the middle of the list.
    BuildToolElements(list, "Recipe", 4, 1.5f * 132, ui->toolElements);
    // Hangs from the root and not the body, so it is drawn over the plate and does not shrink or
    // grow with it.
    ui->toolDrag = MakeImage(root, "ToolDrag", {120, 120});
    // The icon follows the pointer, so it must not catch the pointer events meant for what lies
    // beneath.
    ui->toolDrag->raycastTarget = false;
    ui->toolDrag->gameObject().SetActive(false);
    // The ad's time cut, under the drop area.
    MakeReduceTimeBar(body, ui, {DETAIL_SIZE.x, 80}, {RIGHT_X, -150});
    auto* upgrade = UpgradeButton::Build(body);
    Place(upgrade->gameObject(), {RIGHT_X, BODY_SIZE.y / 2 - 60});
    if (auto* plate = upgrade->gameObject().GetComponent<engine::Image>()) plate->color = {0.22f, 0.62f, 0.3f, 1};
    if (auto* label = upgrade->label.get()) {
        // Lets a tap on the text through to the button plate under it.
        label->raycastTarget = false;
        label->fontSize = 26;
        Place(label->gameObject(), {}, {190, 76});
    }
    // the player's way out when nothing is queued
    auto* closeImage = ShowPicture(*MakeNode(body, "BtnClose", {100, 100}), "btnClose");
    Place(closeImage->gameObject(), {BODY_SIZE.x / 2 - 60, BODY_SIZE.y / 2 - 60});
    closeImage->gameObject().AddComponent<engine::Button>()->onClick.AddListener([self = engine::Ref<SalvageUI>(ui)] {
        if (auto* u = self.get()) u->Close();
    });
    return root;
}

}  // namespace isle::panels
