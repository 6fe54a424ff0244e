// Crafting panel: list, details, drag-to-queue, time cuts and building stepping.
#include "panels/production/crafting_ui.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "data/config/config_wrapper_building.h"
#include "data/config/config_wrapper_item.h"
#include "data/wrappers/data_wrapper_building.h"
#include "data/wrappers/data_wrapper_item.h"
#include "data/wrappers/data_wrapper_tool.h"
#include "engine/input.h"
#include "engine/tween.h"
#include "frame/game_utils.h"
#include "frame/manager_extension.h"
#include "frame/utils.h"
#include "panels/panel_widgets.h"
#include "panels/trade/missing_items.h"

namespace isle::panels {
namespace {
using frame::QenMessageType;
using frame::GameUtils;
// One ad key for the cooldown check, the reward lookup and the logs, so that all of them speak of
// the same placement.
constexpr const char* REDUCE_TIME = REDUCE_TIME_AD;
// The panel fits the narrowest canvas a screen makes (942 x 1080 units): the tools' column at the left;
// at the right the queue level with the first tools, so that a tool pulled across to it moves more
// sideways than down (a steeper pull scrolls the list), the drop area under it, the chosen tool's card
// at the foot.
constexpr engine::Vec2 BODY_SIZE{920, 1040};
// The step leaves 12 units between plates of 120. Centres run from 330 down to 330 - 5 * 132 =
// -330 for the sixth tool, so the column lies evenly about the panel's middle.
constexpr float TOOL_SIDE = 120, TOOL_STEP = 132, LIST_X = -360, LIST_TOP = 330;
// A 600 wide card centred at 90 spans -210 to 390, clear of the tool plates, which end at -300.
constexpr float RIGHT_X = 90;
constexpr engine::Vec2 DETAIL_SIZE{600, 300};
}  // namespace

// ---- shared parts ----

bool OwnsAll(const std::vector<data::CountObject>& requirements) {
    // Stock equal to the required count is enough, and an empty list counts as owned.
    return std::all_of(requirements.begin(), requirements.end(),
                       [](const data::CountObject& r) { return data::DataWrapperItem::GetItem(r.id) >= r.countValue; });
}

// Offers the ad cut while the tool at the front of the queue still has time left and the shop can
// show a video right now. Just the front entry is looked at, so the order of the queue decides the
// answer. An empty queue hides the button.
void ShowReduceTimeButton(const engine::Ref<engine::GameObject>& button,
                          const std::vector<std::shared_ptr<data::ToolState>>& queue) {
    bool show = false;
    if (!queue.empty()) {
        auto& shop = PanelShopLinks::Get();
        show = data::DataWrapperTool::RemainingSeconds(*queue.front(), data::wrapper::Now()) > 0 &&
               shop.CanShow(REDUCE_TIME) && shop.Cooldown(REDUCE_TIME) <= 0 && shop.VideoReady();
    }
    SetShown(button, show);
    // Runs on each call that ends with the button shown, so a caller that refreshes more often
    // also logs more views.
    auto& cloud = PanelCloudLinks::Get();
    if (show && cloud.LogAdsShow) cloud.LogAdsShow(REDUCE_TIME);
}

std::string ReduceTimeLabel() {
    // The reward is held in seconds and the text takes minutes: 600 gives "10". Integer division
    // drops any remainder.
    return GameUtils::GetTranslateText("Reduce 10 minutes crafting", {std::to_string(GetAdsReward(REDUCE_TIME).intValue / 60)});
}

// The hint ref doubles as the guard: while it is set nothing is spawned, so a panel has at most
// one hint. Without a spawn link, or when the link returns null, hint stays empty and a later call
// can try again.
void SpawnDragHint(engine::Component& panel, engine::Ref<engine::GameObject>& hint) {
    auto& q = PanelQuestLinks::Get();
    if (hint || !q.SpawnPassiveTutorial) return;
    if (auto* h = q.SpawnPassiveTutorial(&panel.gameObject(), CraftingUI::PASSIVE_TUT_DRAG)) {
        h->transform().localPosition = {};
        h->transform().localScale = engine::Vec3::One();
        hint = h;
    }
}

void DestroyDragHint(engine::Ref<engine::GameObject>& hint) {
    if (auto* h = hint.get()) engine::GameObject::Destroy(h);
    // Emptied here so that SpawnDragHint, which returns early while the ref is set, can put up a
    // new hint.
    hint = {};
}

// Builds blank list cells and appends them to out. They carry no id or callbacks until
// ToolUI::Init binds them, and the panel reuses the same cells for every building it shows.
void BuildToolElements(engine::GameObject* list, const std::string& prefix, int count, float top,
                       std::vector<engine::Ref<ToolUI>>& out) {
    for (int i = 0; i < count; ++i) {
        // Cells go downwards from top: with top = 330, cell 2 is centred at 330 - 264 = 66.
        auto* plate = MakePlate(list, prefix + std::to_string(i), {TOOL_SIDE, TOOL_SIDE}, {0, top - TOOL_STEP * static_cast<float>(i)});
        auto* el = &plate->gameObject();
        auto* t = el->AddComponent<ToolUI>();
        // Under the icon, so the picture stays clear when lit.
        auto* lit = MakePlate(el, "Select", {TOOL_SIDE, TOOL_SIDE}, {}, {1, 0.85f, 0.3f, 0.45f});
        // The highlight covers the whole plate, so it must not take the pointer from it.
        lit->raycastTarget = false;
        t->select = &lit->gameObject();
        t->icon = MakeImage(el, "Icon", {80, 80});
        t->icon->transform().localPosition = {0, 14, 0};
        t->countText = MakeText(el, "TextCount", {TOOL_SIDE, 34}, 24);
        t->countText->transform().localPosition = {0, -44, 0};
        out.emplace_back(t);
    }
}

// ---- list element and details ----

void ToolUI::Init(const std::string& id, std::function<void(ToolUI*)> click,
                  std::function<void(const engine::PointerEventData&)> beginDrag,
                  std::function<void(ToolUI*, const engine::PointerEventData&)> drag,
                  std::function<void(const engine::PointerEventData&)> endDrag) {
    // Set before ChangeInventory() at the end, which does nothing while ID is empty. Cells are
    // rebound when the panel moves to another building, so everything the last tool left behind is
    // overwritten here.
    ID = id;
    onClick = std::move(click);
    onBeginDrag = std::move(beginDrag);
    onDrag = std::move(drag);
    onEndDrag = std::move(endDrag);
    PanelFrameLinks::Get().LoadIcon(id, icon.get());
    gameObject().SetActive(true);
    SetSelectionActive(false);
    ChangeInventory();
}

// A tool without a config row gets unlock level 0, so it is not held back by level.
bool ToolUI::IsLevelPlayerEnough() const {
    const data::ToolData* row = data::ConfigWrapperItem::GetToolData(ID);
    return data::DataWrapperInfo::Level() >= (row ? row->unlockLevel : 0);
}

void ToolUI::SetSelectionActive(bool on) const { SetShown(select, on); }

// Shows either the owned count or, below the unlock level, a grey icon with the level needed in
// place of the count.
void ToolUI::ChangeInventory() {
    // Cells that CraftingUI::Init leaves unused have an empty ID.
    if (ID.empty()) return;
    if (IsLevelPlayerEnough()) {
        // Has to be undone explicitly: the cell may have been grey for its previous tool, or
        // before the player levelled up.
        if (icon) icon->materialKey.clear();
        SetText(countText, "x" + std::to_string(data::DataWrapperItem::GetItem(ID)));
    } else {
        if (icon) icon->materialKey = grayMat;
        SetText(countText, GameUtils::GetTranslateText(
                               "unlock_at_level", {std::to_string(data::ConfigWrapperItem::GetItemUnlockLevel(ID))}));
    }
}

// The message's content is not read; any of the subscribed types leads to a fresh look at stock
// and level.
void ToolUI::Handle(const frame::Message&) { ChangeInventory(); }
void ToolUI::OnEnable() {
    Subscribe(this, {QenMessageType::OnMiningResource, QenMessageType::OnCollectToolCraft, QenMessageType::OnAlterCrafting}, true);
}
// The list must match the one in OnEnable, or a disabled cell would stay subscribed to the type
// left out.
void ToolUI::OnDisable() {
    Subscribe(this, {QenMessageType::OnMiningResource, QenMessageType::OnCollectToolCraft, QenMessageType::OnAlterCrafting}, false);
}

// Binds the row to one requirement and shows owned over needed, with the owned part coloured by
// whether it suffices. Owning 3 of 5 takes the first colour and reads 3/5; owning exactly 5
// already takes the second.
void MaterialUI::Init(const std::string& itemId, int count) {
    int owned = data::DataWrapperItem::GetItem(itemId);
    SetText(countText, std::string(owned < count ? "<color=#DA281D>" : "<color=#2E9C00>") + std::to_string(owned) +
                           "</color>/" + std::to_string(count));
    PanelFrameLinks::Get().LoadIcon(itemId, icon.get());
    id = itemId;
    gameObject().SetActive(true);
}

// Sends the player to where the item can be had. ss_000 opens the shop, and so does ss_001 when
// gemToShop is set; the panel stays open in that case. Other items are looked up on the map, and
// the panel closes to leave the view free.
void MaterialUI::Find() {
    if (id == "ss_000" || (gemToShop && id == "ss_001")) {
        PanelShopLinks::Get().ShowShop();
        return;
    }
    auto& map = PanelMapLinks::Get();
    if (map.FindSource) map.FindSource(id, true);
    if (closePanel) closePanel();
}

void ToolDetails::Init(const std::string& id) {
    ToolId = id;
    SetText(nameText, GameUtils::GetTranslateText("name_" + id));
    const data::ToolData* row = data::ConfigWrapperItem::GetToolData(id);
    SetText(timeText, frame::Utils::FormatTime(row ? row->craftTime : 0));
    // All rows are hidden first and MaterialUI::Init shows the ones in use, so a tool with one
    // requirement does not keep rows from a tool with three. Requirements beyond the number of
    // rows are not shown.
    for (auto& m : materialUI) SetShown(m, false);
    if (row)
        for (size_t k = 0; k < row->requirements.size() && k < materialUI.size(); ++k)
            if (auto* m = materialUI[k].get()) m->Init(row->requirements[k].id, row->requirements[k].countValue);
    gameObject().SetActive(true);
}

// Clears and hides the card until the next Init(), so a building with no tools does not show the
// previous building's tool.
void ToolDetails::Reset() {
    ToolId.clear();
    gameObject().SetActive(false);
}

ToolDetails* ToolDetails::Build(engine::GameObject* parent, std::function<void()> closePanel, bool gemToShop) {
    // The name and time over the materials' row, on a card of its own.
    auto* go = MakeNode(parent, "ToolDetail", DETAIL_SIZE);
    auto* d = go->AddComponent<ToolDetails>();
    d->bg = &MakePlate(go, "Bg", DETAIL_SIZE, {})->gameObject();
    d->nameText = MakeText(go, "TextName", {DETAIL_SIZE.x - 40, 52}, 38);
    d->nameText->transform().localPosition = {0, DETAIL_SIZE.y / 2 - 40, 0};
    d->timeText = MakeText(go, "TextTime", {DETAIL_SIZE.x - 40, 40}, 28);
    d->timeText->transform().localPosition = {0, DETAIL_SIZE.y / 2 - 90, 0};
    for (int k = 0; k < 3; ++k) {
        auto* row = MakeNode(go, "Material" + std::to_string(k), {160, 150});
        // k - 1 runs over -1, 0, 1, which puts the three rows at -180, 0 and 180.
        row->transform().localPosition = {180.0f * static_cast<float>(k - 1), -45, 0};
        auto* m = row->AddComponent<MaterialUI>();
        m->icon = MakeImage(row, "Icon", {90, 90});
        m->icon->transform().localPosition = {0, 25, 0};
        m->countText = MakeText(row, "TextCount", {160, 40}, 28);
        m->countText->transform().localPosition = {0, -45, 0};
        m->closePanel = closePanel;
        m->gemToShop = gemToShop;
        d->materialUI.emplace_back(m);
    }
    return d;
}

std::vector<std::string> GetSortedDataByUnlockLevel(const std::vector<std::string>& ids) {
    std::vector<std::string> out(ids);
    // Stable, so tools with the same unlock level keep their order from the config. Ids without a
    // row count as level 0 and come first.
    std::stable_sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) {
        auto level = [](const std::string& id) {
            const data::ToolData* r = data::ConfigWrapperItem::GetToolData(id);
            return r ? r->unlockLevel : 0;
        };
        return level(a) < level(b);
    });
    return out;
}

// Picks the building step places away among those of the same kind that have been built, in the
// map's order and wrapping at both ends. The result is empty when there is no map link or no such
// building, and is current itself when it is the only one.
std::string NeighbourBuilding(const std::string& current, BuildingKind kind, int step) {
    auto& map = PanelMapLinks::Get();
    if (!map.GetAllBuildingOnMap) return {};
    std::vector<std::string> ids;
    for (auto& b : map.GetAllBuildingOnMap()) {
        if (b.kind != kind) continue;
        auto state = data::DataWrapperBuilding::GetBuildingState(b.id);
        if (state && state->level > 0) ids.push_back(b.id);
    }
    if (ids.empty()) return {};
    auto it = std::find(ids.begin(), ids.end(), current);
    // A current building that is not in the list counts as index 0, so a step of 1 then leads to
    // the second entry.
    long i = it == ids.end() ? 0 : static_cast<long>(it - ids.begin());
    long n = static_cast<long>(ids.size());
    // The remainder of a negative number is negative in C++, so n is added before the second one.
    // With three buildings, index 0 and step -1: -1 % 3 = -1, plus 3 is 2, the last building.
    return ids[static_cast<size_t>(((i + step) % n + n) % n)];
}

// ---- entry points ----

CraftingUI* CraftingUI::Existing() { return ExistingPopup<CraftingUI>(); }
// Looks for an existing panel and does not create one, so callbacks can call it without holding a
// panel pointer.
void CraftingUI::CloseStatic() {
    if (auto* ui = Existing()) ui->Close();
}

// One slot more than the building's limit is visible, so the player sees the next one to unlock. A
// limit of 2, also used when there is no state, shows 3 if MAX_SLOTS allows; a limit of 0 still
// shows 2, and MAX_SLOTS caps the count.
int CraftingUI::GetMaxVisibleSlots() const {
    auto state = data::DataWrapperBuilding::GetBuildingState(idBuilding);
    int limit = state ? state->craftingLimit : 2;
    return std::max(2, std::min(MAX_SLOTS, limit + 1));
}

// The list is fetched anew on each call, but its entries are shared with the data layer:
// ReduceTime() changes the live tools through them.
std::vector<std::shared_ptr<data::ToolState>> CraftingUI::Queue() const {
    return data::DataWrapperTool::GetCraftingToolsByBuildingId(idBuilding);
}

// Binds the whole panel to one building: tool list, details, slots, sound, ad button and hint
// timer. StepToBuilding also calls it on a panel that is already open, so each part has to be
// reset here and not just filled in. An idItem that is empty or not in the list selects the first
// tool.
void CraftingUI::Init(const std::string& buildingId, const std::string& idItem) {
    auto& frameLinks = PanelFrameLinks::Get();
    frameLinks.Play(appearClip);
    PanelHudLinks::Get().HideHud();
    // Sorted before Queue() is read below, because slots are bound in queue order and the ad
    // button looks at the front.
    data::DataWrapperTool::SortCraftToolByBuildingId(buildingId);
    gameObject().SetActive(true);
    if (auto* body = popup.get()) {
        auto* group = body->GetComponent<engine::CanvasGroup>();
        if (group) group->alpha = 0;
        // The popup grows from 0.6 to 1. Close() refuses to act until the scale is within 0.02 of
        // 1, so the panel cannot be closed in mid-opening.
        body->transform().localScale = engine::Vec3::One() * 0.6f;
        if (group) engine::Tweens::Fade(*group, 1, 0.3f);
        engine::Tweens::Scale(*body, 1, 0.3f).SetEase(engine::Ease::OutBack);
    }
    idBuilding = buildingId;
    if (auto* d = toolDetail.get()) d->Reset();

    // The top level's list sets quantityTool, while the cells get just the tools the current level
    // can craft. With 8 tools in total and 5 available, quantityTool is 8 and five cells are
    // bound.
    const data::BuildingData* top = data::ConfigWrapperBuilding::GetMaxBuildingData(buildingId);
    std::vector<std::string> ids = top ? top->canCraft : std::vector<std::string>{};
    quantityTool = static_cast<int>(ids.size());
    if (auto* sv = scrollView.get()) sv->UpdateData(quantityTool);
    ids = GetSortedDataByUnlockLevel(ids);
    const data::BuildingData* current = data::DataWrapperBuilding::GetCurrentBuildingData(buildingId);
    // Without data for the current level every id is dropped, and the panel opens with an empty
    // list.
    std::erase_if(ids, [current](const std::string& id) {
        return !current || std::find(current->canCraft.begin(), current->canCraft.end(), id) == current->canCraft.end();
    });
    for (size_t i = 0; i < toolElements.size(); ++i) {
        auto* el = toolElements[i].get();
        if (!el) continue;
        if (i < ids.size()) {
            el->Init(ids[i], [this](ToolUI* e) { OnClickElement(e); },
                     [this](const engine::PointerEventData& e) { OnBeginDragElement(e); },
                     [this](ToolUI* t, const engine::PointerEventData& e) { OnDragElement(t, e); },
                     [this](const engine::PointerEventData& e) { OnEndDragElement(e); });
        } else {
            // An empty ID makes inventory updates, selection and the hint check pass over the
            // cell.
            el->ID.clear();
            el->gameObject().SetActive(false);
        }
    }
    selectedIndex_ = 0;
    if (!idItem.empty())
        for (size_t i = 0; i < ids.size() && i < toolElements.size(); ++i)
            if (toolElements[i] && toolElements[i]->ID == idItem) selectedIndex_ = static_cast<int>(i);
    if (static_cast<size_t>(selectedIndex_) < ids.size() && toolElements.size() > static_cast<size_t>(selectedIndex_)) {
        if (auto* d = toolDetail.get()) d->Init(ids[static_cast<size_t>(selectedIndex_)]);
        toolElements[static_cast<size_t>(selectedIndex_)]->SetSelectionActive(true);
    }
    // True when cell i exists and is visible; an index outside the cells, such as -1 for a
    // building with no tools, gives false.
    auto activeAt = [this](int i) {
        return i >= 0 && static_cast<size_t>(i) < toolElements.size() && toolElements[static_cast<size_t>(i)] &&
               toolElements[static_cast<size_t>(i)]->gameObject().activeInHierarchy();
    };
    // A first setting of the arrows. The delayed OnSelectionChanged() at the end of Init replaces
    // both from the selected index.
    SetShown(arrowUp, !activeAt(0));
    SetShown(arrowDown, !activeAt(quantityTool - 1));

    // Comes before the slots are bound, so that the right number of them is active and their lock
    // state belongs to this building.
    ApplySlotCount();
    auto building = PanelMapLinks::Get().Building(buildingId);
    activeClip = building ? building->craftingClip : std::string();
    auto queue = Queue();
    bool working = false;
    int now = data::wrapper::Now();
    size_t bound = 0;
    for (; bound < queue.size() && bound < slot.size(); ++bound) {
        if (auto* s = slot[bound].get()) s->Init(queue[bound]);
        // Finished tools waiting for collection do not count, so the work sound plays only if
        // something is still being made.
        if (data::DataWrapperTool::RemainingSeconds(*queue[bound], now) > 0) working = true;
    }
    if (working) frameLinks.Play(activeClip);
    // Goes on where the binding loop stopped, clearing slots that may still show the previous
    // building's tools.
    for (size_t j = bound; j < slot.size(); ++j)
        if (auto* s = slot[j].get()) s->Hide();

    CheckBtnReduceTimeActive();
    SetText(textReduceTime, ReduceTimeLabel());
    // The drag hint is considered only after 3 s; closing the panel or queueing a tool cancels the
    // check.
    Invoke(HINT_CHECK, 3, [this] { CheckSpawnPassiveTutorial(); });
    engine::Ref<CraftingUI> self(this);
    int index = selectedIndex_;
    // The scroll position is set in a later call, after Init has returned. By then the panel may
    // be destroyed or closed, hence the ref and the IsOpen() test, and index is copied so that the
    // call does not depend on selectedIndex_.
    frame::ManagerExtension::DelayInvoke(engine::Ref<engine::Object>(this), [self, index] {
        auto* ui = self.get();
        if (!ui || !ui->IsOpen()) return;
        if (auto* sv = ui->scrollView.get()) sv->SelectCell(index, true);
        ui->OnSelectionChanged(index);
    }, 0, true);
}

// Decides how many slots are active and hands each of them the building's limit, from which
// CheckUnlock works out its lock. It does not bind tools; SortSlot() does that.
void CraftingUI::ApplySlotCount() {
    auto state = data::DataWrapperBuilding::GetBuildingState(idBuilding);
    int limit = state ? state->craftingLimit : 2;
    int visible = GetMaxVisibleSlots();
    for (size_t j = 0; j < slot.size(); ++j) {
        auto* s = slot[j].get();
        if (!s) continue;
        bool on = static_cast<int>(j) < visible;
        s->gameObject().SetActive(on);
        if (on) s->CheckUnlock(limit, idBuilding);
    }
}

// Rebinds the slots to the queue's present order after any change to it. Visible slots beyond the
// queue's end are cleared, and those beyond the visible count are switched off.
void CraftingUI::SortSlot() {
    auto queue = Queue();
    size_t visible = static_cast<size_t>(GetMaxVisibleSlots());
    for (size_t i = 0; i < slot.size(); ++i) {
        auto* s = slot[i].get();
        if (!s) continue;
        if (i >= visible) s->gameObject().SetActive(false);
        else if (i < queue.size()) s->Init(queue[i]);
        else s->Hide();
    }
}

void CraftingUI::RefreshSlotsAfterUnlock() {
    // Activates the newly visible slot first, so that SortSlot() then fills or clears a slot that
    // is already on.
    ApplySlotCount();
    SortSlot();
}

void CraftingUI::Handle(const frame::Message& m) {
    switch (m.type) {
        case QenMessageType::OnLevelUp:
        case QenMessageType::OnShowDialog: Close(); break;
        // Sent after queueing and after each time cut, and possibly by others; the slots and the
        // ad button are both rebuilt from the queue, so the message needs no details.
        case QenMessageType::OnAlterCrafting:
            SortSlot();
            CheckBtnReduceTimeActive();
            break;
        default: break;
    }
}

void CraftingUI::OnEnable() {
    Subscribe(this, {QenMessageType::OnAlterCrafting, QenMessageType::OnLevelUp, QenMessageType::OnShowDialog}, true);
}
void CraftingUI::OnDisable() {
    Subscribe(this, {QenMessageType::OnAlterCrafting, QenMessageType::OnLevelUp, QenMessageType::OnShowDialog}, false);
}

void CraftingUI::DestroyHint() { DestroyDragHint(passiveTutObject); }

// Plays the closing animation and switches the panel off when it ends. The hint and its timer go
// first, even if the closing itself is then refused.
void CraftingUI::Close() {
    DestroyHint();
    CancelInvoke(HINT_CHECK);
    auto* body = popup.get();
    // A scale away from 1 means the popup is still opening or already closing. Returning here
    // keeps a second call from starting a second animation and a second map zoom.
    if (!body || std::fabs(body->transform().localScale.x - 1) > 0.02f) return;
    if (auto* group = body->GetComponent<engine::CanvasGroup>()) engine::Tweens::Fade(*group, 0, 0.4f);
    engine::Ref<CraftingUI> self(this);
    // The HUD returns and the panel goes inactive only once the shrink is done. The ref covers a
    // panel destroyed in the meantime.
    engine::Tweens::Scale(*body, 0.5f, 0.4f).SetEase(engine::Ease::InBack).OnComplete([self] {
        auto* ui = self.get();
        if (!ui) return;
        if (auto* sv = ui->scrollView.get()) sv->SelectCell(0, true);
        PanelHudLinks::Get().ShowHud();
        ui->gameObject().SetActive(false);
    });
    PanelMapLinks::Get().Zoom(5, 1);
}

// Rebinds a panel to the neighbouring building through init, then moves the camera there. Taking
// init as a callback keeps it free of any one panel type.
void StepToBuilding(const std::string& current, BuildingKind kind, int step,
                    const std::function<void(const std::string&)>& init) {
    std::string next = NeighbourBuilding(current, kind, step);
    if (next.empty()) return;
    init(next);
    auto& map = PanelMapLinks::Get();
    auto b = map.Building(next);
    if (map.CameraMoveTo && b) map.CameraMoveTo(b->drawing.get(), {}, 1);
}

void CraftingUI::GoTo(int step) {
    StepToBuilding(idBuilding, BuildingKind::Crafting, step, [this](const std::string& id) { Init(id); });
}
void CraftingUI::OnClickGoToNextHouse() { GoTo(1); }
void CraftingUI::OnClickGoToPreviousHouse() { GoTo(-1); }

// ---- selection, drag and drop ----

void CraftingUI::OnSelectionChanged(int index) {
    // A cell that is missing, unbound or above the player's level leaves the highlight and the
    // details as they were. The arrows below still follow index, since the list has scrolled there
    // all the same.
    if (index >= 0 && static_cast<size_t>(index) < toolElements.size()) {
        auto* el = toolElements[static_cast<size_t>(index)].get();
        if (el && !el->ID.empty() && el->IsLevelPlayerEnough()) {
            for (auto& e : toolElements)
                if (e) e->SetSelectionActive(false);
            el->SetSelectionActive(true);
            if (auto* d = toolDetail.get()) d->Init(el->ID);
            selectedIndex_ = index;
        }
    }
    engine::Ref<CraftingUI> self(this);
    frame::ManagerExtension::DelayInvoke(engine::Ref<engine::Object>(this), [self, index] {
        auto* ui = self.get();
        if (!ui) return;
        // The up arrow needs index 2 or more. The down arrow goes off for the last two positions:
        // with 8 tools it shows at index 5, as 8 - 3 >= 5, and not at 6.
        SetShown(ui->arrowUp, index > 1);
        SetShown(ui->arrowDown, ui->quantityTool - 3 >= index);
    }, 0, true);
}

// Selects the clicked tool, scrolls to it and shows its details. A tool above the player's level
// does not react.
void CraftingUI::OnClickElement(ToolUI* element) {
    if (!element || !element->IsLevelPlayerEnough()) return;
    for (auto& e : toolElements)
        if (e) e->SetSelectionActive(false);
    element->SetSelectionActive(true);
    for (size_t i = 0; i < toolElements.size(); ++i)
        if (toolElements[i].get() == element) {
            selectedIndex_ = static_cast<int>(i);
            if (auto* sv = scrollView.get()) sv->SelectCell(selectedIndex_);
        }
    if (auto* d = toolDetail.get()) d->Init(element->ID);
}

void CraftingUI::OnBeginDragElement(const engine::PointerEventData& e) {
    // Opens the way for one lift per drag; OnDragElement sets it again when a tool is picked up.
    hasTriggered = false;
    startDragPosition = e.position;
    if (auto* sv = scrollView.get()) sv->OnBeginDrag(e);
}

// Turns a pull on a cell into either a scroll or a lifted tool. A mostly vertical pull scrolls, a
// mostly sideways one lifts the tool, and a locked tool can only scroll. While a tutorial is
// active the list does not scroll.
void CraftingUI::OnDragElement(ToolUI* element, const engine::PointerEventData& e) {
    if (!element) return;
    bool tutorial = !PanelQuestLinks::Get().Active().empty();
    auto* sv = scrollView.get();
    if (!element->IsLevelPlayerEnough()) {
        if (!tutorial && sv) sv->OnDrag(e);
        return;
    }
    // Once the tool is lifted, Update() moves its image, so further drag events are ignored until
    // the next drag begins.
    if (Shown(toolDrag) || hasTriggered) return;
    float dx = std::fabs(e.position.x - startDragPosition.x);
    float dy = std::fabs(e.position.y - startDragPosition.y);
    // An exact diagonal, say 40 by 40, meets neither this test nor the sideways one, and the
    // choice waits for more movement.
    if (dy > yThreshold && dy > dx) {
        if (!tutorial && sv) sv->OnDrag(e);
        return;
    }
    // Nothing is lifted when the queue has no free slot and no finished tool to collect, so every
    // lifted tool has somewhere to go.
    if (dy < dx && dx > xThreshold && QueueCanTake(VisibleSlots())) {
        hasTriggered = true;
        currentToolDrag = element->ID;
        if (auto* img = toolDrag.get()) {
            img->gameObject().transform().SetPosition(element->gameObject().transform().position());
            PanelFrameLinks::Get().LoadIcon(element->ID, img);
            img->gameObject().transform().localScale = {1, 1, 0};
            img->gameObject().SetActive(true);
        }
        // Lights the free slot the tool would take. There is none when a finished tool has to be
        // collected first.
        if (auto* s = GetSelectedSlot()) s->SetSelected(true);
    }
}

// Ends the scroll and the slot highlight only. The drop itself is handled in Update() through
// TrackDragRelease().
void CraftingUI::OnEndDragElement(const engine::PointerEventData& e) {
    if (auto* sv = scrollView.get()) sv->OnEndDrag(e);
    if (auto* s = GetSelectedSlot()) s->SetSelected(false);
}

// The first visible slot that is unlocked and empty, or null when there is none.
SlotCrafting* CraftingUI::GetSelectedSlot() const {
    for (auto* s : VisibleSlots())
        if (s && s->IsUnlock() && !s->ToolState) return s;
    return nullptr;
}

// Keeps the lifted image under the pointer and returns true in the one frame where it is released
// over either zone. The image is hidden on any release, which also makes the next call return
// false at the first test.
bool TrackDragRelease(engine::Image* dragImage, engine::GameObject* zoneA, engine::GameObject* zoneB) {
    if (!dragImage || !dragImage->gameObject().activeSelf()) return false;
    auto& input = engine::Input::Current();
    if (input.GetPointer()) {
        auto& map = PanelMapLinks::Get();
        engine::Vec2 p = input.pointerPosition();
        // Without a conversion link the raw screen position is used.
        engine::Vec3 at = map.ScreenToOverlay ? map.ScreenToOverlay(p) : engine::Vec3{p.x, p.y, 0};
        dragImage->gameObject().transform().SetPosition(at);
    }
    if (!input.GetPointerUp()) return false;
    dragImage->gameObject().SetActive(false);
    // Goes through all hits under the pointer, not just the topmost, so slots drawn over a zone do
    // not hide it.
    for (auto* hit : engine::UiRaycastAll(input.pointerPosition()))
        if (hit && (hit == zoneA || hit == zoneB)) return true;
    return false;
}

// A finished tool counts as room because QueueOnDrop collects it to free its place. The two
// functions must agree on this, or a tool could be lifted with nowhere to drop it.
bool QueueCanTake(const std::vector<SlotCrafting*>& slots) {
    for (auto* s : slots)
        if (s && ((s->IsUnlock() && !s->ToolState) || s->IsComplete())) return true;
    return false;
}

// Calls confirm at most once. A free unlocked slot is preferred, and nothing is collected as long
// as there is one.
void QueueOnDrop(const std::vector<SlotCrafting*>& slots, const std::function<void()>& confirm) {
    for (auto* s : slots)
        if (s && s->IsUnlock() && !s->ToolState) {
            confirm();
            return;
        }
    // Searches from the back, so with slots finished, finished, running it is the second that is
    // harvested. The harvest comes before confirm, since the new tool needs the place it frees.
    for (auto it = slots.rbegin(); it != slots.rend(); ++it)
        if (*it && (*it)->IsComplete()) {
            (*it)->Harvest();
            confirm();
            return;
        }
}

// The slots that count for the present limit, including the locked one at the end. Entries can be
// null, so callers test each one.
std::vector<SlotCrafting*> CraftingUI::VisibleSlots() const {
    std::vector<SlotCrafting*> out;
    int visible = GetMaxVisibleSlots();
    for (int i = 0; i < visible && static_cast<size_t>(i) < slot.size(); ++i) out.push_back(slot[static_cast<size_t>(i)].get());
    return out;
}

void CraftingUI::Update() {
    // Any press removes the hint, wherever it lands.
    if (engine::Input::Current().GetPointerDown()) DestroyHint();
    auto& hud = PanelHudLinks::Get();
    // While the missing-items popup is up, dragging stands still and a release is not taken as a
    // drop on the panel behind it.
    if (hud.IsResourceMissingShown && hud.IsResourceMissingShown()) return;
    if (TrackDragRelease(toolDrag.get(), center.get(), slotCraftZone.get()))
        QueueOnDrop(VisibleSlots(), [this] { ConfirmCrafting(); });
}

// ---- queueing ----

void CraftingUI::ConfirmCrafting() {
    const data::ToolData* row = data::ConfigWrapperItem::GetToolData(currentToolDrag);
    if (!row) {
        engine::Log::Warn("CraftingUI", "no tool row for " + currentToolDrag);
        return;
    }
    // With all materials at hand the tool is queued and saved at once, and the drag hint has done
    // its work.
    if (OwnsAll(row->requirements)) {
        Craft(data::DataWrapperTool::CraftTool(currentToolDrag, idBuilding));
        CheckBtnReduceTimeActive();
        SaveData();
        DestroyHint();
        CancelInvoke(HINT_CHECK);
        return;
    }
    // Copied because the offer may be accepted later, when another tool has been dragged or the
    // panel shows another building.
    std::string tool = currentToolDrag, building = idBuilding;
    OfferMissing<CraftingUI>(*this, MissingLines(row->requirements), [tool, building](CraftingUI& ui) {
        ui.Craft(data::DataWrapperTool::CraftTool(tool, building));
    });
}

// Brings the panel up to date after a tool was queued, both from a direct drop and from an
// accepted offer. The refresh runs even for a null toolState, which only leaves the details card
// unchanged.
void CraftingUI::Craft(const std::shared_ptr<data::ToolState>& toolState) {
    auto& f = PanelFrameLinks::Get();
    f.Play(activeClip);
    f.Play(craftingClip);
    // Must come before the message: its handler, SortSlot(), binds the slots in the order it
    // finds.
    data::DataWrapperTool::SortCraftToolByBuildingId(idBuilding);
    data::wrapper::Send(frame::Message(QenMessageType::OnAlterCrafting));
    SetShown(toolDrag, false);
    if (toolState)
        if (auto* d = toolDetail.get()) d->Init(toolState->id);
}

// Shows the drag hint to players up to level 4 who have nothing in the visible slots, and only for
// a selected tool they can already craft.
void CraftingUI::CheckSpawnPassiveTutorial() {
    if (data::DataWrapperInfo::Level() > 4 || passiveTutObject) return;
    for (auto* s : VisibleSlots())
        if (s && s->ToolState) return;
    int index = scrollView ? scrollView->selectedIndex() : selectedIndex_;
    if (index < 0 || static_cast<size_t>(index) >= toolElements.size()) return;
    auto* el = toolElements[static_cast<size_t>(index)].get();
    if (!el || el->ID.empty() || !el->IsLevelPlayerEnough()) return;
    SpawnDragHint(*this, passiveTutObject);
}

// ---- time cuts ----

void CraftingUI::CheckBtnReduceTimeActive() { ShowReduceTimeButton(btnReduceTime, Queue()); }

// Each reason for not showing the ad gets its own notice. The click is logged only after both
// checks have passed, so refused taps do not appear as clicks.
void CraftingUI::OnClickReduceTime() {
    auto& shop = PanelShopLinks::Get();
    auto& hud = PanelHudLinks::Get();
    if (!shop.CanShow(REDUCE_TIME)) {
        hud.Notify(GameUtils::GetTranslateText("ad_cooldown"));
        return;
    }
    if (!shop.VideoReady()) {
        hud.Notify(GameUtils::GetTranslateText("ad_not_downloaded"));
        return;
    }
    auto& cloud = PanelCloudLinks::Get();
    if (cloud.LogAdsClick) cloud.LogAdsClick(REDUCE_TIME);
    if (!shop.ShowVideoReward) return;
    // The reward arrives when the video ends, by which time the panel may be gone; the ref is then
    // null and nothing is called.
    engine::Ref<CraftingUI> self(this);
    shop.ShowVideoReward([self] {
        if (auto* ui = self.get()) ui->OnAdsReward();
    }, {});
}

void CraftingUI::OnAdsReward() {
    PanelCloudLinks::Get().LogWatched(REDUCE_TIME);
    // The queue may have been emptied while the video ran. The cut is skipped then, but the
    // finished ad is still reported and the game saved.
    if (!Queue().empty()) {
        reduceTime = GetAdsReward(REDUCE_TIME).intValue;
        RunCutLoop();
    }
    auto& shop = PanelShopLinks::Get();
    if (shop.OnWatchAdsCompleted) shop.OnWatchAdsCompleted(REDUCE_TIME);
    SaveData();
}

// Spends one clock item to cut crafting time. With none owned it logs a warning and changes
// nothing.
void CraftingUI::OnClickUseClockItem(const std::string& clockId) {
    if (data::DataWrapperItem::GetItem(clockId) <= 0) {
        engine::Log::Warn("CraftingUI", "a clock use of " + clockId + " with none owned is ignored");
        return;
    }
    const data::ToolData* row = data::ConfigWrapperItem::GetToolData(clockId);
    data::DataWrapperItem::RemoveItem(clockId, 1);
    // reducedTime is in minutes and the cut works in seconds, so 5 becomes 300.
    reduceTime = row ? row->reducedTime * 60 : 0;
    RunCutLoop();
}

// Spends reduceTime along the visible queue, each step finishing one more tool. With 600 s to
// spend and tools at 200 and 500 s, the first step takes 200 off both, the second takes the
// remaining 300 off both, and 100 s find no use.
void CraftingUI::RunCutLoop() {
    // A snapshot: each cut re-sorts the island's list behind our back.
    auto queue = Queue();
    int visible = GetMaxVisibleSlots();
    for (size_t i = 0; i < queue.size() && static_cast<int>(i) < visible; ++i) {
        if (reduceTime <= 0) break;
        // Read again on each pass, since the earlier cuts have already shortened this tool as
        // well.
        int remaining = data::DataWrapperTool::RemainingSeconds(*queue[i], data::wrapper::Now());
        ReduceTime(std::min(reduceTime, remaining));
    }
}

// Moves the start of every visible queued tool back by the same amount, as if that time had passed
// for all of them, and takes it off the budget once.
void CraftingUI::ReduceTime(int seconds) {
    auto queue = Queue();
    int visible = GetMaxVisibleSlots();
    for (size_t i = 0; i < queue.size() && static_cast<int>(i) < visible; ++i) queue[i]->timeStampCreate -= seconds;
    reduceTime -= seconds;
    SaveData();
    // Sent last, so that the slots and the ad button are redrawn from the shifted times.
    data::wrapper::Send(frame::Message(QenMessageType::OnAlterCrafting));
}

// ---- template ----

engine::GameObject* CraftingUI::BuildTemplate(engine::GameObject* parent) {
    auto* root = MakeNode(parent, "CraftingUI", {1080, 1920});
    root->AddComponent<engine::Canvas>();
    auto* ui = root->AddComponent<CraftingUI>();
    auto* body = &MakePlate(root, "Popup", BODY_SIZE, {}, PANEL_PLATE)->gameObject();
    body->AddComponent<engine::CanvasGroup>();
    ui->popup = body;
    // The callback captures nothing and finds the panel when called, so copies of this tree do not
    // point back at the panel built here.
    auto* detail = ToolDetails::Build(body, [] { CloseStatic(); }, false);
    // -520 + 150 + 20 puts the card's centre at -350 and leaves 20 units under it.
    detail->transform().localPosition = {RIGHT_X, -BODY_SIZE.y / 2 + DETAIL_SIZE.y / 2 + 20, 0};
    ui->toolDetail = detail;
    // Where a tool is dropped: the middle area, or the queue under it.
    auto* centerImg = MakePlate(body, "Center", {DETAIL_SIZE.x, 200}, {RIGHT_X, 10}, {0.2f, 0.3f, 0.24f, 1});
    ui->center = &centerImg->gameObject();
    auto* holder = MakeNode(body, "SlotHolder", {DETAIL_SIZE.x, 200});
    holder->transform().localPosition = {RIGHT_X, LIST_TOP - 30, 0};
    ui->slotCraftingHolder = holder;
    auto* zoneImg = MakePlate(holder, "SlotCraftZone", {DETAIL_SIZE.x, 180}, {});
    ui->slotCraftZone = &zoneImg->gameObject();
    for (int i = 0; i < MAX_SLOTS; ++i) {
        ui->slot.emplace_back(SlotCrafting::Build(holder, i));
        // Offsets count from the middle of the row, so it stays centred for any MAX_SLOTS;
        // neighbours are 150 apart.
        ui->slot.back()->transform().localPosition = {150.0f * (static_cast<float>(i) - (MAX_SLOTS - 1) / 2.0f), 0, 0};
    }
    auto* list = MakeNode(body, "ScrollView", {TOOL_SIDE + 20, 6 * TOOL_STEP});
    list->transform().localPosition = {LIST_X, 0, 0};
    list->AddComponent<engine::Scroller>();
    ui->scrollView = list->AddComponent<engine::SnapScrollView>();
    BuildToolElements(list, "Tool", 6, LIST_TOP, ui->toolElements);
    ui->toolDrag = MakeImage(root, "ToolDrag", {TOOL_SIDE, TOOL_SIDE});
    // The image hangs under the pointer for the whole drag and must not catch the pointer itself.
    // It belongs to the root, not the popup, so the popup's scaling does not affect it.
    ui->toolDrag->raycastTarget = false;
    ui->toolDrag->gameObject().SetActive(false);
    // The ad's time cut, under the drop area.
    MakeReduceTimeBar(body, ui, {DETAIL_SIZE.x, 80}, {RIGHT_X, -150});
    auto arrow = [&](const char* name, float y) {
        auto* a = ShowPicture(*MakeNode(body, name, {60, 40}));
        a->raycastTarget = false;
        a->transform().localPosition = {LIST_X, y, 0};
        return &a->gameObject();
    };
    // 330 + 60 + 30 = 420; the down arrow comes to 330 - 660 - 60 - 30 = -420, the same distance
    // below the middle.
    ui->arrowUp = arrow("ArrowUp", LIST_TOP + TOOL_SIDE / 2 + 30);
    ui->arrowDown = arrow("ArrowDown", LIST_TOP - 5 * TOOL_STEP - TOOL_SIDE / 2 - 30);
    // the player's way out: the panel would otherwise stay up until a collect or a dialog closes it
    auto* closeImage = ShowPicture(*MakeNode(body, "BtnClose", {100, 100}), "btnClose");
    // 60 units in from the right and top edges, at (400, 460).
    closeImage->transform().localPosition = {BODY_SIZE.x / 2 - 60, BODY_SIZE.y / 2 - 60, 0};
    closeImage->gameObject().AddComponent<engine::Button>()->onClick.AddListener([] { CloseStatic(); });
    return root;
}

}  // namespace isle::panels
