// The open-chest panel, its rows and bubbles, the reveal and the panel's template.
#include "objects/chest/open_chest_panel.h"

#include <algorithm>

#include "data/config/config_wrapper_resource.h"
#include "data/data_links.h"
#include "data/wrappers/data_wrapper_item.h"
#include "engine/log.h"
#include "engine/input.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/tween.h"
#include "frame/game_utils.h"
#include "frame/manager_container.h"
#include "frame/sprites/sprite_controller.h"
#include "objects/harvest_helpers.h"
#include "objects/objects_links.h"
#include "objects/panel_layout.h"
#include "ui/settings/panel_motion.h"

namespace isle::objects {
namespace {
constexpr const char* CLS = "OpenChestPanel";
constexpr const char* ENERGY = "ss_000";
// The index in this array is the box number: BoxOf returns it, spriteFx is read with it and
// BuildTemplate creates the reveal's states in this order. Reordering one means reordering the
// others, along with the box comparisons in InitPanel.
constexpr const char* KINDS[3] = {"r_002", "r_003", "r_004"};

double Now() { return engine::Runtime::Current().time().time; }

// The sprite comes through a callback that may run after the image is gone, so the lambda holds
// the Ref itself and tests it again. Without a sprite manager the image stays as it was.
void LoadIcon(const engine::Ref<engine::Image>& image, const std::string& id) {
    auto* sprites = frame::ManagerContainer::GetManager<frame::SpriteController>();
    if (!sprites || !image) return;
    sprites->GetIconSprite(id, [image](std::optional<engine::Sprite> s) {
        if (image) image->SetSprite(std::move(s));
    });
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}

// Within the narrowest canvas a screen makes.
constexpr engine::Vec2 BODY_SIZE{900, 1100};
}  // namespace

// ---- rows and bubbles ----------------------------------------------------------------------------

void ChestElement::InitData(const data::CountObject& item, int randomRate) {
    LoadIcon(iconItem, item.id);
    SetText(rateText, std::to_string(randomRate) + "%");
    SetText(quantityText, std::to_string(item.countValue));
    SetText(nameText, frame::GameUtils::GetTranslateText("name_" + item.id));
}

void BubbleChest::InitData(const data::CountObject& item) {
    LoadIcon(bubbleIcon, item.id);
    SetText(quantityText, std::to_string(item.countValue));
}

// ---- the panel -----------------------------------------------------------------------------------

void OpenChestPanel::Initialize() {
    // Entry i is the rest position of bubble i, one for each of the SETS bubbles. Show puts the
    // bubbles back here, because the floating stops wherever it happens to be when the panel
    // closes.
    startPos = {engine::Vec3{-272.7f, 253.3f, 0}, {271.5f, 253.2f, 0}, {-174.3f, 103.8f, 0}, {171.4f, 104.5f, 0},
                {-326.6f, 36.0f, 0},  {-1.9f, 43.0f, 0},   {322.2f, 36.9f, 0},   {-134.0f, -63.7f, 0},
                {128.5f, -64.2f, 0}};
}

std::vector<ChestRow> OpenChestPanel::Rows(const data::ResourceData& row) {
    std::vector<ChestRow> rows;
    if (row.randomRewards.empty()) {
        for (const data::CountObject& item : row.rewards) rows.push_back({item, 100});
        return rows;
    }
    int previous = 0;
    for (size_t i = 0; i < row.randomRewards.size(); ++i) {
        const bool last = i + 1 == row.randomRewards.size();
        // The last set, and a set without a threshold, reaches 100. Clamping to the previous
        // threshold keeps a falling table from giving a negative share: {30, 20} over three sets
        // becomes 30, 30, 100, shown as 30, 0 and 70. The clamp's bounds stay in order because
        // previous starts at 0 and never passes 100.
        const int threshold = !last && i < row.randomRates.size() ? std::clamp(row.randomRates[i], previous, 100) : 100;
        const auto& set = row.randomRewards[i].array;
        rows.push_back({set.empty() ? data::CountObject{} : set.front(), threshold - previous});
        previous = threshold;
    }
    return rows;
}

int OpenChestPanel::BoxOf(const std::string& chestId) {
    for (int k = 0; k < 3; ++k)
        if (chestId == KINDS[k]) return k;
    return -1;
}

void OpenChestPanel::HideArtwork() {
    ui::SetShown(chest2, false);
    ui::SetShown(chest3, false);
    ui::SetShown(chest4, false);
}

void OpenChestPanel::Show(const std::string& chestId, std::function<void()> onOpen) {
    gameObject().SetActive(true);
    HideArtwork();
    // If a reveal is still up, switching it off runs its OnDisable, which grants rewards not yet
    // taken.
    if (popupOpen) popupOpen->gameObject().SetActive(false);
    openChest = std::move(onOpen);
    // Must come before the loop: it decides which bubbles are active and shrinks them to zero for
    // the tween to grow.
    InitPanel(chestId);
    for (size_t i = 0; i < bubbles.size(); ++i) {
        BubbleChest* b = bubbles[i].get();
        if (!b || !b->gameObject().activeSelf()) continue;
        b->transform().localPosition = i < startPos.size() ? startPos[i] : engine::Vec3{};
        // The duration grows with the index, so bubble 0 is there at once and bubble 8 takes 0.8
        // s.
        engine::Tweens::Scale(b->gameObject(), 1.f, BUBBLE_STEP * float(i));
        StartCoroutine(DelayOnMove(i));
    }
}

// Fills the panel for one chest without starting any motion. An unknown kind shows no box; a
// missing resource row is logged and leaves the tiles and bubbles hidden.
void OpenChestPanel::InitPanel(const std::string& chestId) {
    id = chestId;
    const int box = BoxOf(chestId);
    ui::SetShown(chest2, box == 0);
    ui::SetShown(chest3, box == 1);
    ui::SetShown(chest4, box == 2);
    if (fxChest) {
        fxChest->gameObject().SetActive(box >= 0);
        if (box >= 0) LoadIcon(fxChest, spriteFx[size_t(box)]);
    }
    ui::SetShown(popupInfo, false);
    const data::ResourceData* row = data::ConfigWrapperResource::GetResourceData(chestId);
    if (!row) engine::Log::Error(CLS, "no resource row for the chest " + chestId + "; the panel shows no rewards");
    const std::vector<ChestRow> rows = row ? Rows(*row) : std::vector<ChestRow>{};
    // The template makes SETS tiles and bubbles, so sets beyond them are left out. The shares
    // shown are still parts of the full hundred: with ten sets, the nine visible ones can add up
    // to less than 100.
    if (rows.size() > elements.size() || rows.size() > bubbles.size())
        engine::Log::Warn(CLS, "the chest " + chestId + " has " + std::to_string(rows.size()) +
                                   " reward sets; the panel shows the first " +
                                   std::to_string(std::min(elements.size(), bubbles.size())));
    for (size_t i = 0; i < elements.size(); ++i)
        if (ChestElement* e = elements[i].get()) {
            e->gameObject().SetActive(i < rows.size());
            if (i < rows.size()) e->InitData(rows[i].item, rows[i].rate);
        }
    for (size_t i = 0; i < bubbles.size(); ++i)
        if (BubbleChest* b = bubbles[i].get()) {
            b->gameObject().SetActive(i < rows.size());
            b->transform().localScale = {0, 0, 0};
            if (i < rows.size()) b->InitData(rows[i].item);
        }
    if (row) {
        LoadIcon(iconBtn, row->cost.id);
        SetText(quantityBtnText, std::to_string(row->cost.countValue));
    }
}

// Floats bubble i up or down by at most FLOAT_HEIGHT and back, with a new distance and duration
// each round. The loop ends by itself only if the bubble is gone; otherwise Close or PopupGiftInit
// stops it.
engine::Task OpenChestPanel::DelayOnMove(size_t i) {
    // Waits out the growing tween, which takes at most 0.8 s, before the first move.
    co_await engine::WaitRealtime{FLOAT_START};
    auto& random = engine::Runtime::Current().random();
    while (true) {
        BubbleChest* b = i < bubbles.size() ? bubbles[i].get() : nullptr;
        if (!b) co_return;
        const float d = random.Range(1.f, 2.f), y = random.Range(-FLOAT_HEIGHT, FLOAT_HEIGHT);
        const engine::Vec3 at = b->transform().localPosition;
        engine::Tweens::LocalMove(b->gameObject(), at + engine::Vec3{0, y, 0}, d);
        co_await engine::WaitRealtime{d};
        if (!(b = bubbles[i].get())) co_return;
        engine::Tweens::LocalMove(b->gameObject(), at, d);
        co_await engine::WaitRealtime{d};
    }
}

void OpenChestPanel::OnClickOpen() {
    // Calls a copy, so the running function survives if it leads to Show, which overwrites
    // openChest. The handler stays set after a click: a retry after a shortage needs it, and the
    // chest's own opened flag keeps a second click from paying again.
    if (auto open = openChest) open();
}

void OpenChestPanel::ShowInfo() {
    if (popupInfo) popupInfo->SetActive(!popupInfo->activeSelf());
}

void OpenChestPanel::PopupGiftInit(const std::string& chestId, const std::vector<data::CountObject>& rewards) {
    id = chestId;
    // A chest cleared by a bomb gets here with the panel closed, and the reveal, its child, could
    // not show under an inactive parent.
    if (!gameObject().activeSelf()) gameObject().SetActive(true);
    StopAllCoroutines();
    HideArtwork();
    if (fxChest) fxChest->gameObject().SetActive(false);
    PlaySfx(openClip);
    const int box = BoxOf(id);
    // The reveal is what grants the rewards, so a chest kind that opens here needs its entry in
    // KINDS.
    if (box < 0) return engine::Log::Warn(CLS, "the chest " + id + " has no box to reveal its rewards in");
    if (popupOpen) popupOpen->Init(rewards, box, SOURCE);
}

void OpenChestPanel::Close() {
    StopAllCoroutines();
    for (auto& b : bubbles)
        if (b) engine::Tweens::Kill(&b->gameObject());
    // Also disables a reveal that is still up, and its OnDisable grants what is pending.
    gameObject().SetActive(false);
}

// ---- the reveal ----------------------------------------------------------------------------------

void OpenChest::Init(std::vector<data::CountObject> list, int boxId, const std::string& src) {
    rewards = std::move(list);
    source = src;
    // Tiles are kept between reveals and only added: with one tile from before, a list of three
    // makes two more. The break matters, because without a template the size would never reach the
    // count.
    while (elements.size() < rewards.size()) {
        frame::PopupGiftElement* tpl = elementTemplate.get();
        engine::GameObject* holder = elementHolder.get();
        if (!tpl || !holder) {
            engine::Log::Error("OpenChest", "the reveal has no reward tile or no place for one");
            break;
        }
        engine::GameObject* copy = engine::Runtime::Current().scenes().Instantiate(tpl->gameObject(), holder);
        // A failed copy still adds an empty Ref, which lets the loop end and keeps tile k paired
        // with reward k; the later uses test for it.
        elements.emplace_back(copy ? copy->GetComponent<frame::PopupGiftElement>() : nullptr);
    }
    for (size_t k = 0; k < elements.size(); ++k)
        if (frame::PopupGiftElement* e = elements[k].get()) {
            e->gameObject().SetActive(k < rewards.size());
            if (k < rewards.size()) e->Init(rewards[k].id, rewards[k].countValue);
        }
    gameObject().SetActive(true);
    if (title) title->color.a = 0;
    ui::SetShown(continueText, false);
    ui::SetShown(congratulationPanel, false);
    if (engine::ChildStateMachine* group = boxGroup.get()) {
        group->gameObject().SetActive(true);
        group->ChangeState(boxId);
        engine::GameObject* state = group->Current();
        boxReward = state ? state->GetComponentInChildren<engine::SkeletonGraphic>(true) : nullptr;
    }
    if (engine::SkeletonGraphic* box = boxReward.get()) {
        box->color = {1, 1, 1, 1};
        box->SetAnimation(0, "idle", false);
        box->AddAnimation(0, "open", false, 0);
    }
    // A sequence left from an earlier reveal would show the congratulation too early in this one.
    StopAllCoroutines();
    StartCoroutine(OpenCongratulation());
    appearTimeStamp = Now();
    // From here the rewards are pending, and a tap, a pause or a disable grants them, whichever
    // comes first.
    hasRewarded = false;
}

// Runs beside the tap check in Update, not ahead of it: the congratulation appears at 3.333 s and
// the continue text a second later, at about 4.33 s, while a tap is taken from just after 4 s.
engine::Task OpenChest::OpenCongratulation() {
    co_await engine::WaitSeconds{CONGRATULATION_DELAY};
    ui::SetShown(congratulationPanel, true);
    if (title) engine::Tweens::Fade(*title, 1, 1);
    for (size_t k = 0; k < elements.size(); ++k)
        if (frame::PopupGiftElement* e = elements[k].get()) {
            e->transform().localScale = {0, 0, 0};
            // Each tile takes 0.2 s longer than the one before: tile 0 pops up in 1 s, tile 2 in
            // 1.4 s.
            engine::Tweens::Scale(e->gameObject(), 1.f, 1 + 0.2f * float(k)).SetEase(engine::Ease::OutBack);
        }
    PlaySfx(openClip);
    co_await engine::WaitRealtime{1};
    ui::SetShown(continueText, true);
}

void OpenChest::Update() {
    // On the lift, not the press: closed at the press, the reveal would let the lift fall to the island.
    if (!engine::Input::Current().GetPointerUp() || Now() - appearTimeStamp <= TAP_DELAY) return;
    if (!hasRewarded) {
        Grant(true);
        PlaySfx(rewardClip);
    }
    // Must follow the grant: the other way round, OnDisable would grant first and the fly-outs
    // would be lost.
    gameObject().SetActive(false);
    OnClickContinue.Invoke();
}

void OpenChest::Grant(bool withFlyouts) {
    if (hasRewarded) return;
    // Set before the loop, so a pause or disable set off by the calls below finds the grant
    // already made.
    hasRewarded = true;
    auto& links = ObjectsLinks::Get();
    for (size_t k = 0; k < rewards.size(); ++k) {
        const data::CountObject& r = rewards[k];
        frame::GameUtils::LogCurrencyEarn(r.id, source, r.countValue, SUB_SOURCE);
        if (r.id == ENERGY)
            if (auto& refill = data::DataLinks::Get().logRefillEnergy) refill(SUB_SOURCE);
        frame::PopupGiftElement* tile = k < elements.size() ? elements[k].get() : nullptr;
        if (withFlyouts && links.ItemPropSpawn && tile) links.ItemPropSpawn({r}, tile->gameObject(), true);
        data::DataWrapperItem::AddItem(r.id, r.countValue, false);
    }
    // One request after the loop, so the save holds the full list rather than part of it.
    if (auto& save = data::DataLinks::Get().SaveData) save(true);
}

void OpenChest::OnApplicationPause(bool paused) {
    // A paused app may never resume, so the rewards are taken now. The empty list is skipped
    // because a reveal that was never filled has nothing to grant or save.
    if (paused && !rewards.empty()) Grant(false);
}

// Runs after a tap too, where Grant returns at once because the flag is set. The box goes back to
// idle and the group leaves its state, so the next reveal starts afresh.
void OpenChest::OnDisable() {
    if (!rewards.empty()) Grant(false);
    if (engine::SkeletonGraphic* box = boxReward.get()) box->SetAnimation(0, "idle", false);
    if (engine::ChildStateMachine* group = boxGroup.get()) group->Exit();
}

// ---- template ------------------------------------------------------------------------------------

engine::GameObject* OpenChestPanel::BuildTemplate(engine::GameObject* parent) {
    // Builds the hierarchy in code and wires the fields the methods above rely on. Element i and
    // bubble i are created together, so one index serves the reward row, its tile and its bubble.
    auto* panel = ui::BuildPanel<OpenChestPanel>(parent, "OpenChestPanel");
    engine::GameObject& p = *panel->popup;
    panel->openClip = "sfx_chest_open";
    Dim(panel->gameObject());
    Lay(p, BODY_SIZE);
    Plate(p, PANEL_PLATE);
    panel->chest2 = engine::GameObject::Create("chest2", &p);
    panel->chest3 = engine::GameObject::Create("chest3", &p);
    panel->chest4 = engine::GameObject::Create("chest4", &p);
    panel->fxChest = ui::AddChild<engine::Image>(p, "fxChest");
    panel->popupInfo = engine::GameObject::Create("popupInfo", &p);
    engine::GameObject* rows = engine::GameObject::Create("elements", &p);
    engine::GameObject* floats = engine::GameObject::Create("bubbles", &p);
    for (int i = 0; i < SETS; ++i) {
        auto* e = ui::AddChild<ChestElement>(*rows, "element" + std::to_string(i));
        e->background = ui::AddChild<engine::Image>(e->gameObject(), "background");
        e->iconItem = ui::AddChild<engine::Image>(e->gameObject(), "iconItem");
        e->rateText = ui::AddChild<engine::Text>(e->gameObject(), "rateText");
        e->quantityText = ui::AddChild<engine::Text>(e->gameObject(), "quantityText");
        e->nameText = ui::AddChild<engine::Text>(e->gameObject(), "nameText");
        panel->elements.emplace_back(e);
        auto* b = ui::AddChild<BubbleChest>(*floats, "bubble" + std::to_string(i));
        b->bubbleIcon = ui::AddChild<engine::Image>(b->gameObject(), "bubbleIcon");
        b->quantityText = ui::AddChild<engine::Text>(b->gameObject(), "quantityText");
        panel->bubbles.emplace_back(b);
        // the sets' table in three rows of three at the foot; the bubbles float over the chest above it
        const engine::Vec2 cell{float(i % 3 - 1) * 280, -120 - float(i / 3) * 130};
        // For i = 5 the cell is in the right column of the middle row: x = (5 % 3 - 1) * 280 = 280
        // and y = -120 - 1 * 130 = -250.
        Lay(e->gameObject(), {260, 120}, cell);
        Plate(e->gameObject(), PANEL_ROW);
        Lay(e->iconItem->gameObject(), {80, 80}, {-80, 0});
        Label(e->rateText, {120, 40}, {60, 30}, 30);
        Label(e->quantityText, {120, 40}, {60, -15}, 28);
        Label(e->nameText, {240, 30}, {0, -45}, 20);
        Lay(e->background->gameObject(), {260, 120});
        e->background->raycastTarget = false;
        // No position is given: Show takes it from startPos, relative to the floats object.
        Lay(b->gameObject(), {110, 110});
        Lay(b->bubbleIcon->gameObject(), {80, 80});
        Label(b->quantityText, {100, 36}, {0, -40}, 26);
    }
    Lay(*rows, {BODY_SIZE.x, 400});
    Lay(*floats, {BODY_SIZE.x, 500}, {0, 150});
    for (engine::GameObject* art : {panel->chest2.get(), panel->chest3.get(), panel->chest4.get()}) Lay(*art, {260, 260}, {0, 250});
    Lay(panel->fxChest->gameObject(), {320, 320}, {0, 250});
    panel->fxChest->raycastTarget = false;
    Lay(*panel->popupInfo, {700, 200}, {0, 440});
    Plate(*panel->popupInfo, PANEL_ROW);
    panel->openChestBtn = &ui::AddButton(p, "openChestBtn", ui::OnPanel(panel, &OpenChestPanel::OnClickOpen))->gameObject();
    Lay(*panel->openChestBtn, {320, 120}, {0, -BODY_SIZE.y / 2 + 90});
    Plate(*panel->openChestBtn, PANEL_BUTTON);
    panel->iconBtn = ui::AddChild<engine::Image>(*panel->openChestBtn, "iconBtn");
    Lay(panel->iconBtn->gameObject(), {70, 70}, {-70, 0});
    panel->iconBtn->raycastTarget = false;
    panel->quantityBtnText = ui::AddChild<engine::Text>(*panel->openChestBtn, "quantityBtnText");
    Label(panel->quantityBtnText, {120, 60}, {50, 0}, 40);
    Lay(ui::AddButton(p, "Info", ui::OnPanel(panel, &OpenChestPanel::ShowInfo))->gameObject(), {80, 80},
        {-BODY_SIZE.x / 2 + 60, BODY_SIZE.y / 2 - 60});
    Plate(*p.Find("Info"), PANEL_ROW);
    Lay(ui::AddButton(p, "Close", ui::OnPanel(panel, &OpenChestPanel::Close))->gameObject(), {100, 100},
        {BODY_SIZE.x / 2 - 60, BODY_SIZE.y / 2 - 60});
    Plate(*p.Find("Close"), PANEL_CLOSE);

    auto* reveal = ui::AddChild<OpenChest>(panel->gameObject(), "popupOpen");
    panel->popupOpen = reveal;
    // the reveal covers the whole screen: the tap that takes the rewards lands anywhere on it
    Stretch(reveal->gameObject());
    Plate(reveal->gameObject(), PANEL_DIM);
    reveal->openClip = "sfx_chest_reveal";
    reveal->rewardClip = "sfx_reward";
    reveal->elementHolder = engine::GameObject::Create("elementHolder", &reveal->gameObject());
    engine::GameObject* templates = engine::GameObject::Create("templates", &reveal->gameObject());
    // The parent stays inactive, so the model tile never shows; Init copies it into elementHolder
    // and switches the copies on.
    templates->SetActive(false);
    reveal->elementTemplate = frame::PopupGiftElement::Create(templates);
    Lay(*reveal->elementHolder, {BODY_SIZE.x, 300}, {0, -150});
    reveal->congratulationPanel = engine::GameObject::Create("congratulationPanel", &reveal->gameObject());
    Lay(*reveal->congratulationPanel, {BODY_SIZE.x, 500}, {0, -100});
    reveal->continueText = engine::GameObject::Create("continueText", &reveal->gameObject());
    Lay(*reveal->continueText, {600, 60}, {0, -520});
    reveal->continueText->AddComponent<engine::Text>()->raycastTarget = false;
    reveal->title = ui::AddChild<engine::Text>(reveal->gameObject(), "title");
    Label(reveal->title, {700, 100}, {0, 420}, 56);
    reveal->boxGroup = ui::AddChild<engine::ChildStateMachine>(reveal->gameObject(), "boxGroup");
    Lay(reveal->boxGroup->gameObject(), {400, 400}, {0, 150});
    for (const char* kind : KINDS) {
        engine::GameObject* state = engine::GameObject::Create(std::string("box_") + kind, &reveal->boxGroup->gameObject());
        state->AddComponent<engine::SkeletonGraphic>()->skeleton = "GiftBox";
        state->SetActive(false);
    }
    reveal->gameObject().SetActive(false);
    // Leaving the reveal closes the panel.
    reveal->OnClickContinue.Subscribe([ref = engine::Ref<OpenChestPanel>(panel)] {
        // The Ref is empty once the panel is destroyed, and the event then does nothing.
        if (OpenChestPanel* p = ref.get()) p->Close();
    });
    return &panel->gameObject();
}

}  // namespace isle::objects
