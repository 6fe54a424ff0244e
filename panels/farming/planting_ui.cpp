/*
 * Drives a snapping list of seeds and turns a sideways drag on one into planting. Show wires the
 * PlantElement callbacks back to the overlay, places the tiles and preselects one; OnDragElement
 * then decides whether a drag scrolls the list or calls OnDragPlantElement, which sets
 * CurrentPlantId and shows plantImage. From there Update moves the image and watches for the
 * release, because the list may be hidden by then. Finish deactivates the object, OnDisable clears
 * CurrentPlantId, and only then can another seed be picked. PlantTutorialGuard changes the drag
 * and release rules along the way.
 */
#include "panels/farming/planting_ui.h"

#include <cmath>

#include "data/config/config_wrapper_plant.h"
#include "data/wrappers/data_wrapper_info.h"
#include "data/wrappers/data_wrapper_item.h"
#include "data/wrappers/data_wrapper_tutorial_dialog.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/tween.h"
#include "frame/game_utils.h"
#include "frame/utils.h"
#include "panels/panel_links.h"
#include "panels/panel_widgets.h"

namespace isle::panels {
namespace {
constexpr const char* PLANT_TUTORIAL = "tt0_1_11";
// The one seed that can be picked while PlantTutorialGuard holds.
constexpr const char* TUTORIAL_SEED = "p_01";
constexpr int PASSIVE_HINT = 9;
constexpr float SEED_LIST_X = -300;
constexpr float SEED_SIDE = 180;
// Three seeds of SEED_SIDE: the selected one in the middle and a whole one above and below.
constexpr float LIST_HEIGHT = 540;
constexpr float LIST_Y = -110;
constexpr engine::Color DIM{0, 0, 0, 0.3f};
constexpr engine::Color PLATE = PANEL_PLATE;
}  // namespace

bool PlantTutorialGuard() {
    return PanelQuestLinks::Get().Active() == PLANT_TUTORIAL &&
           engine::Runtime::Current().prefs().GetInt("count_plant", 0) < 4;
}

// ---- seeds --------------------------------------------------------------------------------------

void PlantElement::Init(std::function<void(PlantElement*)> click,
                        std::function<void(const engine::PointerEventData&)> beginDrag,
                        std::function<void(PlantElement*, const engine::PointerEventData&)> drag,
                        std::function<void(const engine::PointerEventData&)> endDrag) {
    // id must be set beforehand: the icon, the plant row and the lock state are looked up by it.
    onClick = std::move(click);
    onBeginDrag = std::move(beginDrag);
    onDragCallback = std::move(drag);
    onEndDrag = std::move(endDrag);
    PanelFrameLinks::Get().LoadIcon(id, icon.get());
    // Without a row the unlock level counts as 0 and the amount shown is 0.
    const data::PlantData* row = data::ConfigWrapperPlant::GetPlantData(id);
    if (!IsLevelPlayerEnough()) {
        if (auto* i = icon.get()) i->materialKey = grayMat;
        SetText(textAmount, frame::GameUtils::GetTranslateText("unlock_at_level", {std::to_string(row ? row->unlockLevel : 0)}));
    } else {
        // Show runs this again at every opening, so the key left from when the seed was locked has
        // to be cleared once the level suffices.
        if (auto* i = icon.get()) i->materialKey.clear();
        // The amount is looked up by the row's reward.id, not by the plant's own id.
        SetText(textAmount, std::to_string(row ? data::DataWrapperItem::GetItem(row->reward.id) : 0));
    }
    SetSelectionActive(false);
}

bool PlantElement::IsLevelPlayerEnough() const {
    const data::PlantData* row = data::ConfigWrapperPlant::GetPlantData(id);
    return data::DataWrapperInfo::Level() >= (row ? row->unlockLevel : 0);
}

void PlantDetail::Show(const std::string& plantId) {
    const data::PlantData* row = data::ConfigWrapperPlant::GetPlantData(plantId);
    SetText(textPlant, frame::GameUtils::GetTranslateText("name_" + plantId));
    SetText(textTime, frame::Utils::FormatTime(row ? row->harvestTime : 0));
    SetText(textCoin, std::to_string(row ? row->cost : 0));
    gameObject().SetActive(true);
}

// ---- the overlay --------------------------------------------------------------------------------

void PlantingUI::Show(engine::GameObject* farm, const std::string& idItem) {
    gameObject().SetActive(true);
    auto& map = PanelMapLinks::Get();
    if (map.CameraMoveTo && farm) map.CameraMoveTo(farm, {1, 1, 0}, 1);
    if (auto* box = popupSeed.get()) {
        // A closing tween still running would fight the opening one over the scale, and its end
        // calls Finish.
        engine::Tweens::Kill(box);
        box->transform().localScale = {};
        box->SetActive(true);
        engine::Tweens::Scale(*box, 1, 0.5f).SetEase(engine::Ease::OutBack);
    }
    SetShown(plantImage, false);
    // The callbacks hold a Ref and test it, so one that outlives the overlay does nothing.
    engine::Ref<PlantingUI> self(this);
    for (auto& e : plantElements) {
        if (!e) continue;
        e->Init([self](PlantElement* s) { if (auto* ui = self.get()) ui->OnClickPlantElement(s); },
                [self](const engine::PointerEventData& ev) { if (auto* ui = self.get()) ui->OnBeginDragElement(ev); },
                [self](PlantElement* s, const engine::PointerEventData& ev) { if (auto* ui = self.get()) ui->OnDragElement(s, ev); },
                [self](const engine::PointerEventData& ev) { if (auto* ui = self.get()) ui->OnEndDragElement(ev); });
    }
    PanelHudLinks::Get().HideHud();
    // An empty or unknown idItem leaves the first seed selected.
    int index = 0;
    for (size_t i = 0; !idItem.empty() && i < plantElements.size(); ++i)
        if (plantElements[i] && plantElements[i]->id == idItem) index = static_cast<int>(i);
    if (auto* sv = scrollView.get()) {
        sv->UpdateData(static_cast<int>(plantElements.size()));
        // A zero token means not yet subscribed; without these checks every reopening would add
        // another listener.
        if (!selectionToken_)
            selectionToken_ = sv->onSelectionChanged.AddListener([self](int i) {
                if (auto* ui = self.get()) ui->OnSelectionChanged(i);
            });
        if (auto* scroller = sv->GetScroller(); scroller && !scrollToken_)
            scrollToken_ = scroller->onValueChanged.AddListener([self](float) {
                if (auto* ui = self.get()) ui->PlaceSeeds();
            });
        sv->SelectCell(index, true);
    }
    // Comes after SelectCell because the tiles are placed from the scroller's position, and before
    // the arrows because SeedShown reads where the tiles are.
    PlaceSeeds();
    // Called directly so that the highlight and card are set whether or not SelectCell reported a
    // change.
    OnSelectionChanged(index);
    // A first answer for this frame, from the tiles' positions; CheckButtonUpDown replaces it a
    // frame later. With six seeds and index 0 the last tile sits at -900, far below the list's
    // edge at -270, so the down arrow shows.
    SetShown(arrowUp, !plantElements.empty() && !SeedShown(plantElements.front().get()));
    SetShown(arrowDown, !plantElements.empty() && !SeedShown(plantElements.back().get()));
    SetShown(background, true);
    StartCoroutine(DelayPassiveTutorial());
}

bool PlantingUI::IsPlanting() const { return Shown(plantImage); }

// The selected seed sits at the list's centre, the others a seed's height apart.
void PlantingUI::PlaceSeeds() {
    auto* scroller = scrollView ? scrollView->GetScroller() : nullptr;
    float position = scroller ? scroller->position() : 0;
    for (size_t i = 0; i < plantElements.size(); ++i)
        if (auto* seed = plantElements[i].get()) {
            auto* rt = seed->gameObject().GetComponent<engine::RectTransform>();
            float pitch = rt ? rt->size().y : 0;
            // At position 1 with 180-unit tiles, seed 0 lies at 180, seed 1 at 0 and seed 2 at
            // -180; a fractional position during scrolling shifts them together.
            seed->transform().localPosition = {0, (position - static_cast<float>(i)) * pitch, 0};
        }
}

// Judged in the list's own space, so the list's opening scale does not count: a seed is shown while
// some of it lies inside the list box, which clips the rest.
bool PlantingUI::SeedShown(PlantElement* seed) const {
    auto* box = popupSeed.get();
    if (!seed || !box || !seed->gameObject().activeSelf()) return false;
    auto* boxRect = box->GetComponent<engine::RectTransform>();
    auto* seedRect = seed->gameObject().GetComponent<engine::RectTransform>();
    if (!boxRect || !seedRect) return true;
    float y = seed->transform().localPosition.y;
    float half = seedRect->size().y / 2, boxHalf = boxRect->size().y / 2;
    // Touching the edge is not enough: a tile at -360 has its top at -270, level with the bottom
    // of a 540-unit list, and counts as hidden.
    return y - half < boxHalf && y + half > -boxHalf;
}

void PlantingUI::HighlightOnly(PlantElement* seed) {
    for (auto& e : plantElements)
        if (e) e->SetSelectionActive(e.get() == seed);
}

void PlantingUI::OnSelectionChanged(int index) {
    // A locked seed or an index out of range leaves the highlight and card as they were; the
    // arrows are refreshed either way.
    if (index >= 0 && index < static_cast<int>(plantElements.size()))
        if (auto* seed = plantElements[index].get(); seed && seed->IsLevelPlayerEnough()) {
            HighlightOnly(seed);
            OnClickPlantElement(seed);
        }
    StartCoroutine(CheckButtonUpDown());
}

engine::Task PlantingUI::CheckButtonUpDown() {
    co_await engine::NextFrame{};
    // Read after the wait and from the scroll view, not from the event, so it is the selection
    // that holds by then.
    int index = scrollView ? scrollView->selectedIndex() : 0;
    SetShown(arrowUp, index > 1);
    // The cast comes first so that a list shorter than three gives a negative number and not a
    // wrapped unsigned one. With six seeds the limit is 3: from index 4 on the last tile is in
    // view.
    SetShown(arrowDown, static_cast<int>(plantElements.size()) - 3 >= index);
}

void PlantingUI::OnClickPlantElement(PlantElement* seed) {
    if (!seed || !seed->IsLevelPlayerEnough()) return;
    for (size_t i = 0; i < plantElements.size(); ++i)
        if (plantElements[i].get() == seed && scrollView) scrollView->SelectCell(static_cast<int>(i));
    HighlightOnly(seed);
    if (auto* d = popupDetail.get()) d->Show(seed->id);
}

void PlantingUI::OnBeginDragElement(const engine::PointerEventData& e) {
    // Both values start afresh with the drag: OnDragElement measures its distances from this
    // position, and the flag allows one pick.
    hasTriggered = false;
    startDragPosition = e.position;
    if (auto* sv = scrollView.get()) sv->OnBeginDrag(e);
}

void PlantingUI::OnEndDragElement(const engine::PointerEventData& e) {
    if (auto* sv = scrollView.get()) sv->OnEndDrag(e);
}

void PlantingUI::OnDragElement(PlantElement* seed, const engine::PointerEventData& e) {
    if (!seed) return;
    auto* sv = scrollView.get();
    // Under the guard the thresholds are skipped: the first movement on TUTORIAL_SEED picks it,
    // and a drag on another seed neither picks nor scrolls.
    if (PlantTutorialGuard() && !IsPlanting()) {
        if (seed->id == TUTORIAL_SEED) {
            SetShown(plantImage, true);
            OnDragPlantElement(seed);
        }
        return;
    }
    // A locked seed can still be used to scroll the list, in whatever direction it is dragged.
    if (!seed->IsLevelPlayerEnough()) {
        if (sv) sv->OnDrag(e);
        return;
    }
    if (IsPlanting() || hasTriggered) return;
    float dx = std::fabs(e.position.x - startDragPosition.x);
    float dy = std::fabs(e.position.y - startDragPosition.y);
    // With the default thresholds a drag of (30, 60) scrolls, (160, 40) picks, and (70, 60) does
    // nothing, being sideways but short of 150. An even diagonal does nothing either.
    if (dy > yThreshold && dy > dx) {
        // While a tutorial is active, an upright drag on an unlocked seed leaves the list where it
        // is.
        if (PanelQuestLinks::Get().Active().empty() && sv) sv->OnDrag(e);
    } else if (dx > dy && dx > xThreshold) {
        hasTriggered = true;
        OnDragPlantElement(seed);
    }
}

void PlantingUI::OnDragPlantElement(PlantElement* seed) {
    // CurrentPlantId outlasts plantImage, so the first seed picked stays the current one until the
    // overlay is disabled.
    if (!seed || !CurrentPlantId.empty()) return;
    if (auto* img = plantImage.get()) {
        PanelFrameLinks::Get().LoadIcon(seed->id, img);
        img->gameObject().SetActive(true);
    }
    CurrentPlantId = seed->id;
    if (!PlantTutorialGuard()) {
        SetShown(popupSeed, false);
        SetShown(background, false);
    }
}

void PlantingUI::Update() {
    auto& input = engine::Input::Current();
    // A press dismisses the hint wherever it lands, so this comes before the planting check.
    if (input.GetPointerDown() && passiveTutObject) {
        engine::GameObject::Destroy(passiveTutObject.get());
        passiveTutObject = nullptr;
    }
    if (!IsPlanting()) return;
    engine::Vec2 finger = input.pointerPosition();
    auto& map = PanelMapLinks::Get();
    plantImage->transform().SetPosition(map.ScreenToOverlay ? map.ScreenToOverlay(finger) : engine::Vec3{finger.x, finger.y, 0});
    if (!input.GetPointerUp()) return;
    SetShown(plantImage, false);
    // The guard is asked at release, so a stroke that brings the count to four closes the overlay.
    if (!PlantTutorialGuard()) Finish();
}

void PlantingUI::Finish() {
    PanelHudLinks::Get().ShowHud();
    gameObject().SetActive(false);
}

void PlantingUI::OnDisable() { CurrentPlantId.clear(); }

void PlantingUI::OnClickClose() {
    auto* box = popupSeed.get();
    // With the list already hidden by a pick there is nothing to shrink.
    if (!box || !box->activeSelf()) {
        Finish();
        return;
    }
    engine::Ref<PlantingUI> self(this);
    engine::Tweens::Scale(*box, 0, 0.5f).SetEase(engine::Ease::InBack).OnComplete([self] {
        if (auto* ui = self.get()) ui->Finish();
    });
}

engine::Task PlantingUI::DelayPassiveTutorial() {
    co_await engine::WaitRealtime{3};
    CheckSpawnPassiveTutorial();
}

void PlantingUI::CheckSpawnPassiveTutorial() {
    // The state is read when the three seconds are over, so the seed selected by then counts;
    // passiveTutObject keeps a second Show from stacking another hint on one still up.
    if (data::DataWrapperTutorialDialog::IsPassiveTutorialCompleted(PASSIVE_HINT) || passiveTutObject) return;
    int index = scrollView ? scrollView->selectedIndex() : -1;
    if (index < 0 || index >= static_cast<int>(plantElements.size())) return;
    if (!plantElements[index] || !plantElements[index]->IsLevelPlayerEnough()) return;
    engine::Log::Info("PlantingUI", "Spawn passive tutorial");
    auto& quests = PanelQuestLinks::Get();
    if (!quests.SpawnPassiveTutorial) return;
    if (auto* hint = quests.SpawnPassiveTutorial(&gameObject(), PASSIVE_HINT)) {
        hint->transform().localPosition = {};
        hint->transform().localScale = engine::Vec3::One();
        passiveTutObject = hint;
    }
}

engine::GameObject* PlantingUI::BuildTemplate(engine::GameObject* parent) {
    auto* root = MakeNode(parent, "PlantingUI");
    Stretch(*root);
    root->AddComponent<engine::Canvas>();
    auto* ui = root->AddComponent<PlantingUI>();
    auto* background = MakeImage(root, "Background");
    Stretch(background->gameObject());
    background->color = DIM;
    // It dims, and lets the finger through: a seed pulled out of the list pans and plants the island.
    background->raycastTarget = false;
    ui->background = &background->gameObject();
    // The list stands left of the middle, where the camera brings the plot, with its card above it: a
    // seed pulled to the right leaves both behind. All of it fits the smallest canvas a screen makes
    // (942 x 1080 units).
    auto* list = MakeImage(root, "PopupSeed", {SEED_SIDE + 20, LIST_HEIGHT});
    list->color = PLATE;
    auto* box = &list->gameObject();
    box->transform().localPosition = {SEED_LIST_X, LIST_Y, 0};
    ui->popupSeed = box;
    box->AddComponent<engine::RectMask2D>();
    box->AddComponent<engine::Scroller>();
    ui->scrollView = box->AddComponent<engine::SnapScrollView>();
    // The seeds of the island's farm plots, in list order.
    for (const auto& row : data::ConfigWrapperPlant::GetAllPlants()) {
        auto* tile = MakeImage(box, "Plant_" + row.id, {SEED_SIDE, SEED_SIDE});
        tile->color = ROW_PLATE;
        auto* go = &tile->gameObject();
        // A seed's height apart from the first, as the list places them when it opens.
        go->transform().localPosition = {0, -SEED_SIDE * static_cast<float>(ui->plantElements.size()), 0};
        auto* seed = go->AddComponent<PlantElement>();
        seed->id = row.id;
        // Under the icon, so the picture stays clear when lit.
        auto* lit = MakeImage(go, "Selection", {SEED_SIDE, SEED_SIDE});
        lit->color = {1, 0.85f, 0.3f, 0.45f};
        // Selection and icon let touches through to the tile, which carries the Button and the
        // drag handlers.
        lit->raycastTarget = false;
        seed->selection = &lit->gameObject();
        seed->icon = MakeImage(go, "Icon", {120, 120});
        seed->icon->transform().localPosition = {0, 18, 0};
        seed->icon->raycastTarget = false;
        seed->textAmount = MakeText(go, "TextAmount", {SEED_SIDE, 44}, 28);
        seed->textAmount->transform().localPosition = {0, -62, 0};
        engine::Ref<PlantElement> ref(seed);
        go->AddComponent<engine::Button>()->onClick.AddListener([ref] {
            if (ref) ref->OnClick();
        });
        ui->plantElements.emplace_back(seed);
    }
    // These come to 160 and -380. The up arrow at 190 spans 170 to 210, between the list and the
    // card, whose lower edge is at 225.
    const float top = LIST_Y + LIST_HEIGHT / 2, bottom = LIST_Y - LIST_HEIGHT / 2;
    auto arrow = [&](const char* name, float y) {
        auto* a = MakeImage(root, name, {60, 40});
        a->sprite = engine::Sprite{std::string("UI/Popup/") + name, {}};
        a->raycastTarget = false;
        a->transform().localPosition = {SEED_LIST_X, y, 0};
        return &a->gameObject();
    };
    ui->arrowUp = arrow("ArrowUp", top + 30);
    ui->arrowDown = arrow("ArrowDown", bottom - 30);
    auto* card = MakeImage(root, "PopupDetail", {300, 190});
    card->color = PLATE;
    auto* detail = &card->gameObject();
    detail->transform().localPosition = {SEED_LIST_X, top + 160, 0};
    auto* d = detail->AddComponent<PlantDetail>();
    d->textPlant = MakeText(detail, "TextPlant", {280, 56}, 36);
    d->textPlant->transform().localPosition = {0, 55, 0};
    d->textTime = MakeText(detail, "TextTime", {280, 48}, 30);
    d->textCoin = MakeText(detail, "TextCoin", {280, 48}, 30);
    d->textCoin->transform().localPosition = {0, -55, 0};
    detail->SetActive(false);
    ui->popupDetail = d;
    // The close control beside the card.
    auto* close = MakeImage(root, "btnClose", {100, 100});
    close->sprite = engine::Sprite{"UI/Popup/btnClose", {}};
    close->transform().localPosition = {SEED_LIST_X + 230, top + 160, 0};
    engine::Ref<PlantingUI> self(ui);
    close->gameObject().AddComponent<engine::Button>()->onClick.AddListener([self] {
        if (auto* p = self.get()) p->OnClickClose();
    });
    ui->plantImage = MakeImage(root, "PlantImage", {120, 120});
    ui->plantImage->raycastTarget = false;
    // Must start hidden, since IsPlanting reads its visibility.
    ui->plantImage->gameObject().SetActive(false);
    return root;
}

}  // namespace isle::panels
