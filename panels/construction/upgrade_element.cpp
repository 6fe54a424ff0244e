// Requirement rows of the upgrade panels and the steps the panels share over them.
#include "panels/construction/upgrade_element.h"

#include <algorithm>

#include "data/wrappers/data_wrapper_item.h"
#include "data/wrappers/data_wrapper_seams.h"
#include "engine/tween.h"
#include "frame/game_utils.h"
#include "panels/panel_links.h"
#include "panels/panel_widgets.h"
#include "panels/trade/missing_items.h"

namespace isle::panels {
namespace {
using frame::QenMessageType;
constexpr const char* SHORT_PREFIX = "<color=#E42C26>";
// Ends the colour of the held amount and starts that of the needed one, so a short row shows two
// colours; a covered row uses one for both.
constexpr const char* SHORT_MIDDLE = "</color>/<color=#7A1916>";
constexpr const char* ENOUGH_PREFIX = "<color=#04951A>";
constexpr const char* COLOR_END = "</color>";
}  // namespace

// ---- row ----

bool UpgradeElement::HasEnoughItem() const { return data::DataWrapperItem::GetItem(id) >= requirement; }

// Fills the row for one requirement. id, requirement and isCompleted are set first because the
// helpers called below read them. A delivered row shows its tick in place of the amount and the
// use buttons.
void UpgradeElement::Init(const std::string& itemId, int required, bool delivered) {
    id = itemId;
    requirement = required;
    isCompleted = delivered;
    SetShown(tickComplete, delivered);
    SetShown(btnUse, !delivered);
    SetShown(btnUseGem, !delivered);
    SetShown(textQuantity, !delivered);
    SetText(textName, frame::GameUtils::GetTranslateText("name_" + id));
    SetText(textGem, std::to_string(MissingLinePrice(id, requirement - data::DataWrapperItem::GetItem(id))));
    PanelFrameLinks::Get().LoadIcon(id, icon.get());
    UpdateTextQuantity();
    ShowButtons();
    gameObject().SetActive(true);
}

void UpgradeElement::ShowButtons() {
    const bool enough = HasEnoughItem();
    SetShown(btnUse, !isCompleted && enough);
    SetShown(btnUseGem, !isCompleted && !enough);
}

void UpgradeElement::UpdateTextQuantity() {
    const int held = data::DataWrapperItem::GetItem(id);
    const std::string need = std::to_string(requirement);
    if (held < requirement) {
        SetText(textQuantity, SHORT_PREFIX + std::to_string(held) + SHORT_MIDDLE + need + COLOR_END);
        if (auto* gem = textGem.get()) {
            // Set twice so the label lays itself out again.
            gem->fontSize = 44;
            gem->fontSize = 45;
        }
    } else {
        SetText(textQuantity, ENOUGH_PREFIX + std::to_string(held) + "/" + need + COLOR_END);
    }
}

void UpgradeElement::OnClickUse() {
    PanelFrameLinks::Get().LoadIcon(id, icon.get());
    if (!HasEnoughItem()) return;
    data::DataWrapperItem::RemoveItem(id, requirement);
    ActivateUpgrade();
}

// Buys just the missing part and then delivers the whole requirement: with 1 held of 3, 2 are paid
// for and added, and 3 removed.
void UpgradeElement::OnClickUseGem() {
    const int missing = requirement - data::DataWrapperItem::GetItem(id);
    // Enough has come in since the gem button was shown: swap to the plain use button and charge
    // nothing.
    if (missing <= 0) {
        SetShown(btnUse, true);
        SetShown(btnUseGem, false);
        return;
    }
    // The unrounded price fits the whole gems exactly when its ceiling does.
    const int price = MissingLinePrice(id, missing);
    UpgradeTarget* panel = target ? target() : nullptr;
    if (!PayGems(price, "buy_item", spendPrefix + id, spendGroup, [panel] {
            if (panel) panel->OnClickClose();
        }))
        return;
    data::DataWrapperItem::AddItem(id, missing, false);
    data::DataWrapperItem::RemoveItem(id, requirement);
    ActivateUpgrade();
    PanelFrameLinks::Get().Play(finishGemClip);
    if (dataChangeAfterGemBuy) data::wrapper::Send(frame::Message(QenMessageType::OnDataChange));
}

void UpgradeElement::OnClickFindSource() {
    if (UpgradeTarget* panel = target ? target() : nullptr) panel->OnClickClose();
    auto& map = PanelMapLinks::Get();
    if (map.FindSource) map.FindSource(id, true);
    if (saveAfterFindSource) SaveData(true);
}

// Completes the row without asking for the full amount and takes whatever is held. A completed row
// is left alone, so its index is not entered twice.
void UpgradeElement::ForceUpgrade() {
    if (isCompleted) return;
    data::DataWrapperItem::RemoveItem(id, data::DataWrapperItem::GetItem(id));
    ActivateUpgrade();
}

// Shared end of the deliveries: records the row's index in the panel's saved list, turns the row
// to its tick, and levels up when the list is long enough. The caller must already have taken the
// items.
void UpgradeElement::ActivateUpgrade() {
    UpgradeTarget* panel = target ? target() : nullptr;
    std::vector<int>* delivered = panel ? panel->Delivered() : nullptr;
    if (!delivered) {
        engine::Log::Error("UpgradeElement", "no saved state to deliver " + id + " into");
        return;
    }
    // The list is judged by its size, so a row must go in once: with 3 requirements, {1, 0} plus 2
    // reaches 3 and calls LevelUp.
    delivered->push_back(elementIndex);
    isCompleted = true;
    SetShown(btnUseGem, false);
    SetShown(textQuantity, false);
    SetShown(btnUse, false);
    SetShown(tickComplete, true);
    if (delivered->size() >= panel->RequirementCount()) panel->LevelUp();
    // Sent after LevelUp, so listeners see the new level or unlock; the save below also keeps a
    // partial delivery.
    data::wrapper::Send(frame::Message(QenMessageType::OnDataChange));
    SaveData(true);
}

void UpgradeElement::Handle(const frame::Message& m) {
    // An empty id means Init has not filled this row yet, so there is no item to look up.
    if (m.type != QenMessageType::OnMiningResource || id.empty()) return;
    UpdateTextQuantity();
    ShowButtons();
}

void UpgradeElement::OnEnable() { Subscribe(this, {QenMessageType::OnMiningResource}, true); }
void UpgradeElement::OnDisable() { Subscribe(this, {QenMessageType::OnMiningResource}, false); }

// The owner is kept as a function and asked when a click needs it, so the row stores no pointer to
// the panel.
void UpgradeElement::BuildParts(UpgradeElement& row, int index, std::function<UpgradeTarget*()> owner) {
    engine::GameObject* go = &row.gameObject();
    go->AddComponent<engine::RectTransform>()->sizeDelta = ROW_SIZE;
    go->AddComponent<engine::Image>()->color = ROW_PLATE;
    row.elementIndex = index;
    row.target = std::move(owner);
    auto place = [](auto* part, engine::Vec2 at) {
        // Pictures and labels must not catch the pointer, or they would take clicks meant for the
        // button beneath them.
        part->raycastTarget = false;
        Place(part->gameObject(), at);
        return part;
    };
    row.icon = place(MakeImage(go, "Icon", {90, 90}), {0, 110});
    row.textName = place(MakeText(go, "TextName", {150, 36}, 24), {0, 45});
    row.textQuantity = place(MakeText(go, "TextQuantity", {150, 36}, 24), {0, 5});
    UpgradeElement* self = &row;
    // The click handlers hold this reference and test it, so a click that outlives the row does
    // nothing.
    engine::Ref<UpgradeElement> ref(self);
    auto button = [go](const std::string& name, float y, engine::Color color, std::function<void()> click) {
        auto* b = MakePlate(go, name, {140, 56}, {0, y}, color)->gameObject().AddComponent<engine::Button>();
        b->onClick.AddListener(std::move(click));
        return &b->gameObject();
    };
    auto mark = [&place](engine::GameObject* on, const char* key, engine::Vec2 at) {
        place(ShowPicture(*MakeNode(on, "Icon", {40, 40}), key), at);
    };
    // the search below the row's use buttons (one of which shows at a time), so neither covers the other
    row.btnUse = button("BtnUse", -60, {0.22f, 0.62f, 0.3f, 1}, [ref] {
        if (auto* r = ref.get()) r->OnClickUse();
    });
    mark(row.btnUse.get(), "BtnGive", {});
    row.btnUseGem = button("BtnUseGem", -60, {0.2f, 0.45f, 0.7f, 1}, [ref] {
        if (auto* r = ref.get()) r->OnClickUseGem();
    });
    row.textGem = place(MakeText(row.btnUseGem.get(), "TextGem", {80, 44}, 26), {-20, 0});
    mark(row.btnUseGem.get(), "gemIcon", {42, 0});
    row.btnUseGem->SetActive(false);  // one use button at a time from the start, until the row is filled
    // Positions -60 and -132 are 72 apart; with a height of 56 that leaves 16 between the buttons.
    row.btnSearch = button("BtnSearch", -132, {0.85f, 0.55f, 0.2f, 1}, [ref] {
        if (auto* r = ref.get()) r->OnClickFindSource();
    });
    mark(row.btnSearch.get(), "btnFind", {});
    row.tickComplete = &place(ShowPicture(*MakeNode(go, "TickComplete", {56, 56}), "IconTick"), {50, 140})->gameObject();
}

// ---- panel steps ----

bool StepDelivered(const std::vector<int>* delivered, size_t count) {
    // A step without requirements never counts as delivered: without the count test, an empty list
    // would pass as 0 >= 0 and the panel would level up on opening.
    return delivered && count > 0 && delivered->size() >= count;
}

// Pairs row j with requirement j. With 3 requirements, 5 rows and {1} delivered, row 1 gets its
// tick, rows 0 and 2 stay open, and rows 3 and 4 are hidden.
void FillRows(const std::vector<engine::Ref<UpgradeElement>>& rows, const std::vector<data::CountObject>& requirements,
              const std::vector<int>* delivered) {
    for (size_t j = 0; j < rows.size(); ++j) {
        UpgradeElement* row = rows[j].get();
        if (!row) continue;
        if (j >= requirements.size()) {
            row->gameObject().SetActive(false);
            continue;
        }
        const bool done = delivered && std::find(delivered->begin(), delivered->end(), static_cast<int>(j)) != delivered->end();
        row->Init(requirements[j].id, requirements[j].countValue, done);
    }
    if (requirements.size() > rows.size())
        engine::Log::Error("UpgradeElement", "the panel has " + std::to_string(rows.size()) + " rows for " +
                                                 std::to_string(requirements.size()) + " requirements");
}

// Adds the rows that can be paid now to the deliveries already made: 2 ready and 1 delivered meet
// a count of 3, while 1 ready and 1 delivered do not.
bool CanDeliverAll(const std::vector<engine::Ref<UpgradeElement>>& rows, const std::vector<int>* delivered, size_t count) {
    size_t ready = 0;
    for (auto& r : rows)
        if (r && r->gameObject().activeSelf() && r->CheckCanUpgrade()) ++ready;
    return ready + (delivered ? delivered->size() : 0) == count;
}

// Goes through the normal click, so a row short of items is passed over, and the last delivery
// calls LevelUp from inside the loop.
void DeliverAll(const std::vector<engine::Ref<UpgradeElement>>& rows) {
    for (auto& r : rows)
        if (auto* row = r.get(); row && row->gameObject().activeSelf() && !row->isCompleted) row->OnClickUse();
}

// Points at the search button of the first open row that lacks items; if none lacks any, at the
// use button of the first row that can be paid. With neither, an existing hint stays where it is.
void PlaceUpgradeHint(const std::vector<engine::Ref<UpgradeElement>>& rows, engine::Ref<engine::GameObject>& hint) {
    engine::GameObject* at = nullptr;
    for (auto& r : rows)
        if (auto* row = r.get(); row && row->gameObject().activeSelf() && !row->isCompleted && !row->HasEnoughItem()) {
            at = row->btnSearch.get();
            break;
        }
    if (!at)
        for (auto& r : rows)
            if (auto* row = r.get(); row && row->gameObject().activeSelf() && row->CheckCanUpgrade()) {
                at = row->btnUse.get();
                break;
            }
    if (!at) return;
    if (auto* h = hint.get()) {
        h->SetParent(at, false);
    } else {
        auto& q = PanelQuestLinks::Get();
        if (!q.SpawnPassiveTutorial) return;
        hint = q.SpawnPassiveTutorial(at, 0);
    }
    if (auto* h = hint.get()) {
        h->transform().localPosition = {};
        h->transform().localScale = {1, 1, 1};
    }
}

void DestroyHint(engine::Ref<engine::GameObject>& hint) {
    if (auto* h = hint.get()) engine::GameObject::Destroy(h);
    // Cleared at once, so the next PlaceUpgradeHint spawns a new hint instead of moving the
    // destroyed one.
    hint = {};
}

void ScaleIn(engine::GameObject* window) {
    if (!window) return;
    window->transform().localScale = {};
    engine::Tweens::Scale(*window, 1, 0.5f).SetEase(engine::Ease::OutBack);
}

void ScaleOutAndHide(engine::GameObject* window, engine::GameObject& panel) {
    // The callback runs 0.49 s later, when the panel may be gone, so it holds a reference it can
    // test.
    engine::Ref<engine::GameObject> p(&panel);
    if (!window) {
        panel.SetActive(false);
        return;
    }
    engine::Tweens::Scale(*window, 0, 0.49f).SetEase(engine::Ease::InBack).OnComplete([p] {
        if (auto* g = p.get()) g->SetActive(false);
    });
}

}  // namespace isle::panels
