// Fishing panel and its minigame.
#include "panels/fishing/fishing_ui.h"

#include <algorithm>
#include <cmath>

#include "data/config/config_wrapper_building.h"
#include "data/config/config_wrapper_item.h"
#include "data/wrappers/data_wrapper_item.h"
#include "data/wrappers/data_wrapper_seams.h"
#include "data/wrappers/data_wrapper_tutorial_dialog.h"
#include "engine/log.h"
#include "engine/tween.h"
#include "frame/game_utils.h"
#include "frame/player_pref_controller.h"
#include "panels/fishing/fishing_links.h"
#include "panels/panel_links.h"
#include "panels/panel_widgets.h"
#include "world/camera_controller.h"

namespace isle::panels {
namespace {
using frame::QenMessageType;
// FishingTutorialGuided in hook.cpp tests the same id, so the two must change together.
constexpr const char* FISHING_TUTORIAL = "tt0_1_17";
// Share of the catch bar lost per second: from the starting 0.5 an untouched bar empties in 0.5 /
// 0.03, about 16.7 seconds.
constexpr float DECAY_PER_SECOND = 0.03f;
const engine::Vec2Int WALK_BACK_CELL{-78, -109};
constexpr engine::Color HIT{0.4878877f, 0.9254902f, 0.2666667f, 1};
constexpr engine::Color MISS{0.8867924f, 0.1464044f, 0.1551151f, 1};
// White with zero alpha, so the flash image stays active but is not seen between taps.
constexpr engine::Color CLEAR{1, 1, 1, 0};

bool TutorialPlayed() { return data::DataWrapperTutorialDialog::IsCompleteTutorial(FISHING_TUTORIAL); }
float Dt() { return engine::Runtime::Current().time().deltaTime; }
void SetFill(const engine::Ref<engine::Image>& image, float v) {
    if (auto* i = image.get()) i->fillAmount = v;
}
// Returns a copy. An unknown building gives an empty list, which makes UpdateToolInfo hide every
// slot.
std::vector<std::string> Baits(const std::string& idBuilding) {
    const data::BuildingData* row = data::ConfigWrapperBuilding::GetMaxBuildingData(idBuilding);
    return row ? row->ingredient : std::vector<std::string>{};
}
// An earlier tween on the same object is killed first, or two of them would drive one scale. Close
// also reads the popup's scale to tell whether this animation has finished.
void PopIn(engine::GameObject& go, float delay) {
    engine::Tweens::Kill(&go);
    go.transform().localScale = {};
    engine::Tweens::Scale(go, 1, 0.5f).SetEase(engine::Ease::OutBack).SetDelay(delay);
}
}  // namespace

// Order matters. UpdateToolInfo gives the slots their ids and visibility, which Reset and
// SelectFirstOwned then read. Reset may keep a selection from the last visit and show its icon, so
// both are cleared afterwards and the choice starts again from the first slot.
void FishingUI::Init(const std::string& id) {
    idBuilding = id;
    gameObject().SetActive(true);
    PanelHudLinks::Get().HideHud();
    if (auto* body = popup.get()) PopIn(*body, 0);
    UpdateToolInfo();
    Reset();
    // Stays off while the tutorial is still to be played, because the tutorial's own dialogs would
    // otherwise hide the panel they explain.
    if (auto* h = hideOnOpenTut.get()) h->SetEnabled(TutorialPlayed() || frame::PlayerPrefController::SkipTutorial());
    slotSelected = nullptr;
    SetShown(toolIconSelected, false);
    SelectFirstOwned();
    auto& links = FishingLinks::Get();
    if (links.SetFlip) links.SetFlip(mainCharacter, true);
}

// Pairs bait i of the building with slot i, so the order of toolElements decides which bait
// appears where. Slots past the end of the list are hidden, and baits past the last slot are not
// shown. It runs on Init and again on each data change, so it has to be repeatable.
void FishingUI::UpdateToolInfo() {
    const auto baits = Baits(idBuilding);
    if (baits.size() < toolElements.size())
        engine::Log::Error("FishingUI", "building " + idBuilding + " lists " + std::to_string(baits.size()) +
                                            " baits for " + std::to_string(toolElements.size()) + " slots");
    engine::Ref<FishingUI> self(this);
    for (size_t i = 0; i < toolElements.size(); ++i) {
        auto* slot = toolElements[i].get();
        if (!slot) continue;
        slot->gameObject().SetActive(i < baits.size());
        if (i >= baits.size()) continue;
        // The listener holds a reference and looks the panel up on each click, so a click that
        // finds no panel does nothing.
        slot->Init(baits[i], [self](FishingSlot* s, bool detail) {
            if (auto* ui = self.get()) ui->OnClickElement(s, detail);
        });
        // Slots appear one after another, at 0, 0.1 and 0.2 seconds for three baits.
        PopIn(slot->gameObject(), 0.1f * static_cast<float>(i));
    }
}

// Picks the leftmost usable bait. With none owned the selection is left as it was, so callers
// clear slotSelected beforehand.
void FishingUI::SelectFirstOwned() {
    for (auto& s : toolElements)
        if (s && s->gameObject().activeSelf() && s->Owned() > 0) {
            OnClickElement(s.get(), false);
            return;
        }
}

bool FishingUI::HasBait() const {
    return std::any_of(toolElements.begin(), toolElements.end(),
                       [](const engine::Ref<FishingSlot>& s) { return s && s->gameObject().activeSelf() && s->Owned() > 0; });
}

// The description opens before the ownership check, so tapping a bait with none left explains it
// but leaves the current selection alone.
void FishingUI::OnClickElement(FishingSlot* slot, bool activeDetail) {
    if (!slot) return;
    PanelFrameLinks::Get().Play(clickClip);
    if (activeDetail)
        if (auto* d = toolDetail.get()) d->Init(*slot);
    if (slot->Owned() < 1) return;
    slotSelected = slot;
    ShowSelectedIcon();
}

void FishingUI::ShowSelectedIcon() {
    auto* slot = slotSelected.get();
    if (!slot) return;
    PanelFrameLinks::Get().LoadIcon(slot->ID, toolIconSelected.get());
    SetShown(toolIconSelected, true);
}

// One button drives the whole attempt, and the two flags choose the stage: neither set casts,
// releaseBait alone answers the bite, and both together make a tap on the zone. A bait must be
// selected at every stage.
void FishingUI::OnClickFishing() {
    if (!slotSelected) {
        PanelHudLinks::Get().Notify(frame::GameUtils::GetTranslateText("choose_your_bait"));
        return;
    }
    if (!gameObject().activeInHierarchy()) return;
    if (!releaseBait) Cast();
    else if (!startFishing) HookFish();
    else Tap();
}

// Starts an attempt that ends only in Reset. Until then releaseBait keeps Close from working, and
// the reel stays hidden until DelayFishing shows it at the bite, so the player cannot answer a
// bite that has not come.
void FishingUI::Cast() {
    auto& links = FishingLinks::Get();
    if (links.LogFishingStart) links.LogFishingStart();
    PanelFrameLinks::Get().Play(startFishingClip);
    releaseBait = true;
    SetShown(slotCrafting, false);
    SetShown(fishingbutton, false);
    SetShown(closeBtn, false);
    StartCoroutine(DelayFishing());
    links.Animate(mainCharacter, "FishingStart");
    // The id is copied because the attempt outlasts the selection: DelayEarnReward needs it
    // seconds later to find the catch list, whatever slot is selected by then.
    castBait_ = slotSelected->ID;
    data::DataWrapperItem::RemoveItem(castBait_, 1);
    // The bait is spent whatever the outcome; an unsaved cast would hand it back after a restart.
    SaveData();
}

// Turns the bite into the tapping game. The bar starts half full, so three hits win: 0.5, 0.7,
// 0.9, then 1.1 capped to 1.
void FishingUI::HookFish() {
    SetFill(progressFishingButton, 1);
    PanelFrameLinks::Get().Play(holderClip, true);
    progressValue = 0.5f;
    SetFill(progressFishing, progressValue);
    SetShown(fishingPopup, true);
    startFishing = true;
    if (auto* h = hook.get()) h->StartFishing();
    FishingLinks::Get().Animate(mainCharacter, "FishingLoop");
    // Without this the bite's countdown would run on and end the attempt as an escape while the
    // player is tapping.
    StopTask(reduceTask_);
    // Comes after startFishing is set, since the routine quits as soon as it sees the flag false.
    StartFishingProgressDecrease();
}

// The hit is judged before the zone moves, so the player is measured against the zone they saw. A
// miss never ends the attempt here: at 0.05 it drops the bar to 0, and ProgressDecreaseRoutine
// notices on its next frame and lets the fish go.
void FishingUI::Tap() {
    bool hit = hook && hook->IsHookInGreenZone();
    if (hit) {
        Flash(HIT);
        progressValue = std::min(progressValue + PROGRESS_STEP, 1.0f);
        PanelFrameLinks::Get().Play(fishingSuccessClip);
    } else {
        Flash(MISS);
        progressValue = std::max(progressValue - PROGRESS_MISS, 0.0f);
        PanelFrameLinks::Get().Play(fishingMissClip);
    }
    SetFill(progressFishing, progressValue);
    if (auto* cam = world::CameraController::Instance()) cam->FishingCameraEffect(0.3f);
    if (auto* h = hook.get()) h->RandomizeGreenZone();
    // The cap in the hit branch yields exactly 1, so the comparison is reliable despite the
    // rounding of repeated steps.
    if (progressValue >= 1) CompleteFishing();
}

// Fades to the colour and back in 0.4 seconds. A killed flash can stop at a half-way colour, so
// the image is cleared before the next one begins.
void FishingUI::Flash(engine::Color color) {
    auto* image = effectFishing.get();
    if (!image) return;
    engine::Tweens::Kill(image);
    image->color = CLEAR;
    auto s = engine::Tweens::NewSequence();
    s.Append(engine::Tweens::ColorTo(*image, color, 0.2f));
    s.Append(engine::Tweens::ColorTo(*image, CLEAR, 0.2f));
}

// Takes the id by reference and zeroes it, so stopping twice, or stopping a task that never ran,
// does nothing.
void FishingUI::StopTask(engine::TaskId& id) {
    if (id) StopCoroutine(id);
    id = 0;
}

// Waits for the bite, then shows the reel and starts its countdown. The wait is random between 2
// and 4 seconds once the tutorial has been played, and a fixed 2 seconds before that.
engine::Task FishingUI::DelayFishing() {
    float wait = TutorialPlayed() ? engine::Runtime::Current().random().Range(2.0f, 4.0f) : 2.0f;
    co_await engine::WaitSeconds{wait};
    SetShown(fishingbutton, true);
    FishingLinks::Get().Animate(mainCharacter, "FishingStruggle");
    reduceTask_ = StartCoroutine(ReduceFishingClick());
    if (TutorialPlayed() || frame::PlayerPrefController::SkipTutorial()) co_return;
    // With no active quest the tutorial is marked complete here and the countdown keeps running,
    // so this bite can be missed like any other.
    if (PanelQuestLinks::Get().Active().empty()) {
        data::DataWrapperTutorialDialog::CompleteTutorial(FISHING_TUTORIAL);
        co_return;
    }
    // The ring is seen to move before it freezes: half a second takes it from 1 to 0.875. If the
    // player has already pressed, HookFish has zeroed the id and the stop below does nothing.
    co_await engine::WaitSeconds{0.5f};
    // The guided first bite cannot be missed.
    StopTask(reduceTask_);
}

// Empties the ring while the bite waits for an answer, and lets the fish escape if none comes.
// HookFish stops it from outside, so reaching the end of the loop means the press was missed.
engine::Task FishingUI::ReduceFishingClick() {
    SetFill(progressFishingButton, 1);
    const float start = 1;
    float elapsed = 0;
    while (true) {
        co_await engine::NextFrame{};
        // Time is counted at half speed, so a duration of 2 gives the player 4 real seconds.
        elapsed += Dt() / 2;
        SetFill(progressFishingButton, start * (1 - std::clamp(elapsed / duration, 0.0f, 1.0f)));
        if (elapsed >= duration) break;
    }
    // The routine is about to end by itself, so its id is dropped and no later StopTask refers to
    // a finished task.
    reduceTask_ = 0;
    SetFill(progressFishingButton, 0);
    SetShown(fishingbutton, false);
    OnFillComplete();
}

// Any running routine is stopped first; two at once would drain the bar twice as fast.
void FishingUI::StartFishingProgressDecrease() {
    StopTask(decreaseTask_);
    decreaseTask_ = StartCoroutine(ProgressDecreaseRoutine());
}

// Drains the bar a little each frame and is the one place where an empty bar loses the fish. It
// also ends, without an escape, when the hook halts for the tutorial, and CompleteFishingTut then
// has to start it again.
engine::Task FishingUI::ProgressDecreaseRoutine() {
    while (true) {
        co_await engine::NextFrame{};
        if (!startFishing || (hook && hook->hasStoppedForTutorial)) break;
        progressValue = std::max(progressValue - DECAY_PER_SECOND * Dt(), 0.0f);
        SetFill(progressFishing, progressValue);
        if (progressValue <= 0) {
            // Cleared before OnFillComplete, which calls StopTask on this id and would otherwise
            // try to stop the very routine that is running.
            decreaseTask_ = 0;
            OnFillComplete();
            co_return;
        }
    }
    decreaseTask_ = 0;
}

// The bar is full. Only startFishing is cleared: releaseBait stays set, which keeps the panel
// locked until the reward is dealt with.
void FishingUI::CompleteFishing() {
    auto& frameLinks = PanelFrameLinks::Get();
    frameLinks.Stop(holderClip);
    SetShown(fishingPopup, false);
    // Hidden because releaseBait without startFishing means an unanswered bite, so a press now
    // would start the tapping game again.
    SetShown(fishingbutton, false);
    startFishing = false;
    StopTask(decreaseTask_);
    FishingLinks::Get().Animate(mainCharacter, "FishingEndWithFish");
    frameLinks.Play(completeFishingClip);
    StartCoroutine(DelayEarnReward());
}

// Looks up the spent bait after the reeling pause and offers one entry of its catch list in the
// gift popup. The panel is not reset here on success; that waits for the popup's callback.
engine::Task FishingUI::DelayEarnReward() {
    co_await engine::WaitRealtime{reelDelayTime};
    const data::ToolData* bait = data::ConfigWrapperItem::GetToolData(castBait_);
    if (!bait || bait->canCraft.empty()) {
        // Nothing to land: end as an escape rather than stay stuck with the panel locked.
        engine::Log::Error("FishingUI", "bait " + castBait_ + " has no catch list; the fish escapes");
        auto& links = FishingLinks::Get();
        if (links.LogFishingMiss) links.LogFishingMiss();
        links.Animate(mainCharacter, "FishingEndWithoutFish");
        Reset();
        co_return;
    }
    // Copied into a string of its own, since the popup's callback uses it after this coroutine has
    // ended. The check above guarantees at least one entry to pick from.
    const std::string fish =
        bait->canCraft[engine::Runtime::Current().random().Range(0, static_cast<int>(bait->canCraft.size()))];
    engine::Ref<FishingUI> self(this);
    auto& gift = PanelFrameLinks::Get().PopupGiftShow;
    if (gift)
        gift({data::CountObject(fish, 1)}, 3, "fishing", "Ingame",
             [self, fish] {
                 if (auto* ui = self.get()) ui->OnCompleteFishing(fish);
             },
             true, false);
    auto& links = FishingLinks::Get();
    if (links.LogFishingComplete) links.LogFishingComplete(fish);
}

// The catch leads the message: a fishing quest counts the fish it names.
void FishingUI::OnCompleteFishing(const std::string& fish) {
    data::wrapper::Send(frame::Message(QenMessageType::OnCompleteFishing, fish, 1, idBuilding));
    Reset();
}

// The fish escapes. Both ways of losing end here: the bite's ring ran out in ReduceFishingClick,
// or the catch bar fell to zero in ProgressDecreaseRoutine.
void FishingUI::OnFillComplete() {
    auto& frameLinks = PanelFrameLinks::Get();
    frameLinks.Play(completeFishingClip);
    frameLinks.Stop(holderClip);
    SetShown(fishingPopup, false);
    SetShown(fishingbutton, false);
    startFishing = false;
    StopTask(decreaseTask_);
    StartCoroutine(DelayCompleteFill());
}

// The miss is logged and the animation starts at once, while the controls come back only after
// reelDelayTime.
engine::Task FishingUI::DelayCompleteFill() {
    auto& links = FishingLinks::Get();
    if (links.LogFishingMiss) links.LogFishingMiss();
    links.Animate(mainCharacter, "FishingEndWithoutFish");
    co_await engine::WaitRealtime{reelDelayTime};
    Reset();
}

// Returns the panel to choosing a bait, after a catch, after an escape and on opening. Clearing
// releaseBait is what lets Close work again.
void FishingUI::Reset() {
    if (auto* e = effectFishing.get()) {
        engine::Tweens::Kill(e);
        e->color = CLEAR;
    }
    SetShown(toolIconSelected, false);
    SetShown(fishingPopup, false);
    SetShown(slotCrafting, true);
    SetShown(fishingbutton, true);
    SetShown(closeBtn, true);
    releaseBait = false;
    startFishing = false;
    progressValue = 0;
    castBait_.clear();
    SetFill(progressFishing, 0);
    SetFill(progressFishingButton, 0);
    if (auto* d = toolDetail.get()) d->Reset();
    // The last of this bait was spent, so the first one still owned takes over. With one t_b1 cast
    // and four t_b2 left, t_b2 becomes selected; with nothing left the selection stays empty and
    // the next press asks for a bait.
    if (slotSelected && slotSelected->Owned() < 1) {
        slotSelected = nullptr;
        SelectFirstOwned();
    }
    // The icon was hidden above, so a selection that did not change needs it shown again.
    ShowSelectedIcon();
}

// Refused from the cast until Reset, so a spent bait always gets its outcome.
void FishingUI::Close() {
    if (releaseBait) return;
    PanelFrameLinks::Get().Play(clickClip);
    PanelMapLinks::Get().Zoom(5, 1);
    auto* body = popup.get();
    // A scale away from 1, such as 0.6, means the popup is still opening or already closing, and a
    // second closing tween must not start.
    if (body && std::abs(body->transform().localScale.x - 1) > 0.02f) return;
    engine::Ref<FishingUI> self(this);
    // Runs after the shrink, so the panel stays active long enough to be seen closing. The panel
    // is looked up again because half a second has passed.
    auto finish = [self] {
        auto* ui = self.get();
        if (!ui) return;
        PanelHudLinks::Get().ShowHud();
        ui->gameObject().SetActive(false);
        auto& links = FishingLinks::Get();
        if (links.MoveTo) links.MoveTo(ui->mainCharacter, WALK_BACK_CELL);
    };
    if (!body) {
        finish();
        return;
    }
    engine::Tweens::Scale(*body, 0, 0.5f).SetEase(engine::Ease::InBack).OnComplete(finish);
}

// Closes the panel only when no visible slot has bait left.
void FishingUI::CloseStatic() {
    // Close refuses mid-cast too, so the last bait's attempt is never cut off.
    if (HasBait()) return;
    Close();
}

// A missing hook gives the zero vector, so the caller gets a position in every case.
engine::Vec3 FishingUI::HookPos() const {
    return hook && hook->hookRect ? hook->hookRect->transform().position() : engine::Vec3{};
}
engine::Vec3 FishingUI::ProgressFishingPos() const {
    return baseFishing ? baseFishing->transform().position() : engine::Vec3{};
}
// Opens the first bait's description too, and selects it only if at least one is owned.
void FishingUI::ClickBaitTut() {
    if (!toolElements.empty()) OnClickElement(toolElements[0].get(), true);
}
// Starts the hook alone; the panel's own startFishing flag and the catch bar are not touched.
void FishingUI::StartFishingTut() {
    if (auto* h = hook.get()) h->StartFishing();
}
// Moves the hook on with the zone where it is. Its hasStoppedForTutorial flag stays set, so it
// does not halt again and the bar does not drain.
void FishingUI::ContinueFishing() {
    if (auto* h = hook.get()) h->startFishing = true;
}
// The tutorial is marked complete first; otherwise the hook, still inside the zone's middle, would
// halt again once its flag is cleared. The drain ended at the halt and is started afresh.
void FishingUI::CompleteFishingTut() {
    data::DataWrapperTutorialDialog::CompleteTutorial(FISHING_TUTORIAL);
    if (auto* h = hook.get()) {
        h->hasStoppedForTutorial = false;
        h->startFishing = true;
    }
    StartFishingProgressDecrease();
}

void FishingUI::Update() {
    auto* point = pointRect.get();
    auto* bar = progressBarRect.get();
    if (!startFishing || !point || !bar || !progressFishing) return;
    // Keeps the point at the end of the fill. On the 800 wide bar a fill of 0 gives -400, 0.5
    // gives 0 and 1 gives 400.
    point->transform().localPosition.x = bar->sizeDelta.x * (progressFishing->fillAmount - 0.5f);
}

// A level-up during a cast does not close the panel, because Close refuses then.
void FishingUI::Handle(const frame::Message& m) {
    if (m.type == QenMessageType::OnLevelUp) Close();
    else if (m.type == QenMessageType::OnDataChange) UpdateToolInfo();
}

// Both calls must name the same message types, or a disabled panel would stay subscribed to the
// one left out.
void FishingUI::OnEnable() { Subscribe(this, {QenMessageType::OnDataChange, QenMessageType::OnLevelUp}, true); }
void FishingUI::OnDisable() { Subscribe(this, {QenMessageType::OnDataChange, QenMessageType::OnLevelUp}, false); }

// Laid out on the reference screen inside the narrowest canvas (942 x 1080): a board across the lower
// half, the catch bar on top of it, the baits under the bar and the reel under the baits.
namespace {
// Centred on BOARD_Y, the board spans -510 to 70. The bar takes -140 to -40, the slots -320 to
// -180 and the reel -495 to -335, so a change to one size has to be checked against its
// neighbours.
constexpr engine::Vec2 BOARD_SIZE{900, 580};
constexpr float BOARD_Y = -220, BAR_Y = -90, SLOTS_Y = -250, REEL_Y = -415, SLOT_STEP = 170, SLOT_SIDE = 140;
constexpr engine::Vec2 BAR_SIZE{800, 100};
}  // namespace

// Builds the node tree and wires every reference the panel uses. The methods above tolerate most
// missing widgets by skipping them, so a forgotten assignment shows up as a part that does nothing
// rather than as an error.
engine::GameObject* FishingUI::BuildTemplate(engine::GameObject* parent) {
    auto* root = MakeNode(parent, "FishingUI", {1080, 1920});
    root->AddComponent<engine::Canvas>();
    auto* ui = root->AddComponent<FishingUI>();
    engine::Ref<FishingUI> self(ui);
    ui->hideOnOpenTut = root->AddComponent<ui::HideOnOpenTut>();
    auto* body = MakeNode(root, "Popup", {1080, 1920});
    ui->popup = body;
    MakePlate(body, "Board", BOARD_SIZE, {0, BOARD_Y}, PANEL_PLATE)->raycastTarget = false;
    auto* row = MakeNode(body, "SlotCrafting", {3 * SLOT_STEP, SLOT_SIDE});
    Place(*row, {0, SLOTS_Y});
    ui->slotCrafting = row;
    for (int i = 0; i < 3; ++i) {
        // The three centres fall at -170, 0 and 170, leaving 30 between slots 140 wide.
        auto* plate = MakePlate(row, "Slot" + std::to_string(i), {SLOT_SIDE, SLOT_SIDE}, {SLOT_STEP * float(i - 1), 0});
        auto* go = &plate->gameObject();
        auto* s = go->AddComponent<FishingSlot>();
        s->icon = MakeImage(go, "Icon", {90, 90});
        s->icon->raycastTarget = false;
        Place(s->icon->gameObject(), {0, 14});
        s->textAmount = MakeText(go, "TextAmount", {SLOT_SIDE, 34}, 26);
        Place(s->textAmount->gameObject(), {0, -50});
        s->readyIcon = MakeNode(go, "ReadyIcon", {30, 30});
        Place(*s->readyIcon, {50, 50});
        auto* press = go->AddComponent<engine::Button>();
        press->targetGraphic = plate;
        press->onClick.AddListener([slot = engine::Ref<FishingSlot>(s)] {
            if (auto* p = slot.get()) p->OnClick();
        });
        // Added from left to right, the order in which baits are paired with slots and searched
        // for the first one owned.
        ui->toolElements.emplace_back(s);
    }
    // The bait's name and words, over the slot tapped; they take no touches.
    auto* details = MakeNode(body, "ToolDetail", {300, 160});
    auto* d = details->AddComponent<FishingToolDetails>();
    MakePlate(details, "Bg", {300, 160}, {}, ROW_PLATE)->raycastTarget = false;
    d->nameText = MakeText(details, "NameText", {280, 40}, 28);
    Place(d->nameText->gameObject(), {0, 45});
    d->descriptionText = MakeText(details, "DescriptionText", {280, 90}, 22);
    Place(d->descriptionText->gameObject(), {0, -25});
    details->SetActive(false);
    ui->toolDetail = d;
    // The reel: it casts, answers the bite and taps the hook on the zone; its ring runs down the bite's time.
    auto* reel = MakePlate(body, "FishingButton", {160, 160}, {0, REEL_Y}, {0.2f, 0.45f, 0.7f, 1});
    ui->fishingbutton = &reel->gameObject();
    // A child of the reel, so it is hidden with it, and it takes no touches, so presses reach the
    // button underneath.
    ui->progressFishingButton = MakeImage(&reel->gameObject(), "Ring", {160, 160});
    ui->progressFishingButton->color = {1, 1, 1, 0.35f};
    ui->progressFishingButton->raycastTarget = false;
    ui->toolIconSelected = MakeImage(&reel->gameObject(), "ToolIconSelected", {90, 90});
    ui->toolIconSelected->raycastTarget = false;
    auto* cast = reel->gameObject().AddComponent<engine::Button>();
    cast->targetGraphic = reel;
    cast->onClick.AddListener([self] {
        if (auto* p = self.get()) p->OnClickFishing();
    });
    auto* close = ShowPicture(*MakeNode(body, "CloseButton", {100, 100}), "btnClose");
    // Comes to 390, 10: 60 in from the board's right and top edges.
    Place(close->gameObject(), {BOARD_SIZE.x / 2 - 60, BOARD_Y + BOARD_SIZE.y / 2 - 60});
    close->gameObject().AddComponent<engine::Button>()->onClick.AddListener([self] {
        if (auto* p = self.get()) p->Close();
    });
    ui->closeBtn = &close->gameObject();
    auto* bar = MakeNode(body, "FishingPopup", BAR_SIZE);
    Place(*bar, {0, BAR_Y});
    ui->fishingPopup = bar;
    bar->SetActive(false);
    auto* base = MakePlate(bar, "BaseFishing", BAR_SIZE, {}, ROW_PLATE);
    base->raycastTarget = false;
    ui->baseFishing = &base->gameObject();
    // The point is placed by this width, so it must equal the width of ProgressFishing below; both
    // are BAR_SIZE.x.
    ui->progressBarRect = bar->GetComponent<engine::RectTransform>();
    ui->progressFishing = MakeImage(bar, "ProgressFishing", {BAR_SIZE.x, 24});
    // Sits at -66 from the bar's centre, in the gap between the bar and the slots.
    Place(ui->progressFishing->gameObject(), {0, -BAR_SIZE.y / 2 - 16});
    ui->progressFishing->color = {0.49f, 0.93f, 0.27f, 1};
    ui->progressFishing->raycastTarget = false;
    ui->effectFishing = MakeImage(bar, "EffectFishing", BAR_SIZE);
    ui->effectFishing->color = CLEAR;
    ui->effectFishing->raycastTarget = false;
    ui->pointRect = MakeNode(bar, "Point", {20, 24})->GetComponent<engine::RectTransform>();
    Place(ui->pointRect->gameObject(), {0, -BAR_SIZE.y / 2 - 16});
    auto* hookGo = MakeNode(bar, "Hook", BAR_SIZE);
    auto* h = hookGo->AddComponent<Hook>();
    ui->hook = h;
    auto* minPos = MakeNode(hookGo, "MinXPos", {1, 1});
    // The markers stand at -400 and 400 and bound both the hook's travel and the green zone; Hook
    // takes its own insets from them.
    minPos->transform().localPosition.x = -BAR_SIZE.x / 2;
    auto* maxPos = MakeNode(hookGo, "MaxXPos", {1, 1});
    maxPos->transform().localPosition.x = BAR_SIZE.x / 2;
    h->minXPos = minPos;
    h->maxXPos = maxPos;
    auto* zone = MakeImage(hookGo, "GreenZone", {120, BAR_SIZE.y});
    zone->color = HIT;
    zone->raycastTarget = false;
    h->greenZone = zone->gameObject().GetComponent<engine::RectTransform>();
    auto* tip = MakeImage(hookGo, "HookRect", {20, BAR_SIZE.y});
    tip->raycastTarget = false;
    // Starts at -370, which is the left end of the hook's travel: -400 plus the inset of 30 in
    // hook.cpp.
    tip->transform().localPosition.x = -BAR_SIZE.x / 2 + 30;
    h->hookRect = &tip->gameObject();
    return root;
}

}  // namespace isle::panels
