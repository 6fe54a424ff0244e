// Crafting queue slot: states, countdown and the slot's actions.
#include "panels/production/slot_crafting.h"

#include <functional>

#include "data/config/config_wrapper_item.h"
#include "data/wrappers/data_wrapper_building.h"
#include "data/wrappers/data_wrapper_item.h"
#include "data/wrappers/data_wrapper_tool.h"
#include "frame/game_utils.h"
#include "frame/utils.h"
#include "panels/panel_links.h"
#include "panels/panel_widgets.h"
#include "panels/production/crafting_ui.h"
#include "panels/production/production_rules.h"
#include "panels/trade/missing_items.h"

namespace isle::panels {
namespace {
using frame::QenMessageType;
void AlterCrafting() { data::wrapper::Send(frame::Message(QenMessageType::OnAlterCrafting)); }
void CloseCrafting() {
    if (auto* ui = CraftingUI::Existing()) ui->Close();
}
}  // namespace

// The lock and ready states are read from the widgets, not from separate flags, so showing or
// hiding btnUnlock or readyIcon also changes what Init and Harvest will do.
bool SlotCrafting::IsUnlock() const { return !Shown(btnUnlock); }
bool SlotCrafting::IsComplete() const { return Shown(readyIcon); }

// Without an entry or its config row the end time is the current time, which leaves nothing to
// wait for or pay for.
int SlotCrafting::TimeComplete() const {
    if (!ToolState || !data) return data::wrapper::Now();
    return data::DataWrapperTool::EndTime(*ToolState);
}

// Indexes start at 0, so a limit of 3 opens slots 0 to 2 and locks slot 3. Call this before Init,
// which ignores a slot whose unlock button is shown.
void SlotCrafting::CheckUnlock(int craftLimit, const std::string& buildingId) {
    idBuilding = buildingId;
    bool locked = slotIndex >= craftLimit;
    if (locked) SetText(textPriceUnlock, std::to_string(unlockCost));
    SetShown(btnUnlock, locked);
}

// Shows an entry as ready or as queued, depending on the time now. A locked slot or a null entry
// returns with the display untouched, so emptying a slot takes Hide.
void SlotCrafting::Init(std::shared_ptr<data::ToolState> toolState) {
    if (!IsUnlock() || !toolState) return;
    ToolState = std::move(toolState);
    const data::ToolData* row = data::ConfigWrapperItem::GetToolData(ToolState->id);
    data = row ? std::optional<data::ToolData>(*row) : std::nullopt;
    // An icon that already has a sprite is shown at once; one without stays as it is until
    // LoadIcon delivers a picture.
    if (icon && icon->sprite) SetShown(icon, true);
    int now = data::wrapper::Now();
    bool finished = now >= TimeComplete();
    // A finished entry takes its icon id from the virtual ReadyIconId, so a derived slot can show
    // something other than the tool.
    LoadIcon(finished ? ReadyIconId() : ToolState->id);
    if (finished) {
        SetShown(btnCancel, false);
        SetShown(btnComplete, false);
        SetShown(btnUseClock, false);
        SetShown(readyIcon, true);
        SetText(textReady, frame::GameUtils::GetTranslateText("Ready"));
        SetShown(textTime, false);
        // Init can run on a slot that is still counting, and the old countdown must not go on
        // behind the ready look.
        StopCountdown();
        return;
    }
    ShowRunning(now);
    // The previous countdown is stopped before a new one starts; otherwise repeated Init calls
    // would leave several loops writing to the same texts.
    StopCountdown();
    countdown_ = StartCoroutine(Countdown());
}

std::string SlotCrafting::ReadyIconId() const { return ToolState ? ToolState->id : std::string(); }

void SlotCrafting::LoadIcon(const std::string& id) {
    if (!icon) return;
    // The picture may arrive after the slot is gone, so the callback keeps a Ref and checks it
    // instead of holding a bare pointer.
    engine::Ref<engine::Image> img(icon.get());
    auto& f = PanelFrameLinks::Get();
    if (f.GetIconSprite)
        f.GetIconSprite(id, [img](std::optional<engine::Sprite> s) {
            if (auto* i = img.get()) {
                i->SetSprite(std::move(s));
                i->gameObject().SetActive(true);
            }
        });
}

// An entry whose start time is still ahead waits behind others and can only be cancelled; once
// started it can only be finished. With now at 1000, a start of 1300 shows cancel alone, and a
// start of 900 shows the time, finish-now and, if a clock is owned, the clock press. ToolState
// must be set.
void SlotCrafting::ShowRunning(int now) {
    bool waiting = now < ToolState->timeStampCreate;
    int clocks = data::DataWrapperItem::GetItem(CLOCK_ID);
    SetShown(textTime, !waiting);
    SetShown(btnComplete, !waiting);
    SetShown(btnUseClock, !waiting && clocks > 0);
    SetText(textAmountClock, std::to_string(clocks) + "/1");
    SetShown(btnCancel, waiting);
    SetShown(readyIcon, false);
}

// An id of 0 means that no countdown runs, so this may be called at any time.
void SlotCrafting::StopCountdown() {
    if (countdown_) StopCoroutine(countdown_);
    countdown_ = 0;
}

// Reads the clock again on each pass instead of counting down a number, so an entry whose times
// are moved shows the right remainder on the next tick. The loop also ends when the slot loses its
// entry.
engine::Task SlotCrafting::Countdown() {
    while (ToolState && data::wrapper::Now() < TimeComplete()) {
        int now = data::wrapper::Now();
        ShowRunning(now);
        int remaining = TimeComplete() - now;
        // The gem picture and the price share one limit with OnClickComplete, so a press labelled
        // free is one that charges nothing.
        SetShown(iconGem, remaining > FREE_FINISH_SECONDS);
        SetText(textPriceComplete, remaining > FREE_FINISH_SECONDS ? std::to_string(FinishPrice(remaining))
                                                                    : frame::GameUtils::GetTranslateText("Free"));
        SetText(textTime, frame::Utils::FormatTimeSecond(remaining));
        co_await engine::WaitRealtime{1};
    }
    // Cleared before the message goes out: a listener may call Init on this slot, and
    // StopCountdown would then try to stop the very coroutine that is sending.
    countdown_ = 0;
    // The ready look is not set here; it appears when Init next runs for the entry. A slot emptied
    // meanwhile reports nothing.
    if (ToolState) AlterCrafting();
}

// Puts the slot into its empty state. The unlock press and the highlight are left alone, since
// they do not depend on the entry.
void SlotCrafting::Hide() {
    ToolState.reset();
    data.reset();
    SetShown(icon, false);
    SetShown(textTime, false);
    SetShown(readyIcon, false);
    SetShown(btnComplete, false);
    SetShown(btnUseClock, false);
    SetShown(btnCancel, false);
    StopCountdown();
}

void SlotCrafting::SetSelected(bool on) { SetShown(selectedHighlight, on); }

void SlotCrafting::OnClickComplete() {
    if (!ToolState || !data) return;
    // The price is worked out from the time left at the press, not from the label, which can be up
    // to a second old.
    int remaining = TimeComplete() - data::wrapper::Now();
    if (remaining > FREE_FINISH_SECONDS) {
        // An empty function tells PayGems to leave the panel open when gems are short.
        std::function<void()> close;
        if (closesPanelWhenShort) close = CloseCrafting;
        // Too few gems end the press here with the entry unchanged, after PayGems has opened the
        // gem shop.
        if (!PayGems(FinishPrice(remaining), "finish_time", "reduce_time_craft", spendGroup, close)) return;
        data::wrapper::Send(frame::Message(QenMessageType::OnFinishTime, std::string("craft")));
    }
    ForceComplete();
}

// The common end of the gem and clock paths. It charges nothing itself, so callers take the
// payment first, and its save then covers both the payment and the finished entry.
void SlotCrafting::ForceComplete() {
    if (!ToolState) return;
    data::DataWrapperTool::ForceCompleteTool(ToolState);
    AlterCrafting();
    SaveData();
    PanelFrameLinks::Get().Play(finishGemClip);
}

void SlotCrafting::OnClickUseClock() {
    if (!ToolState) return;
    // The button is only offered with a clock owned; a stale press must not finish for free.
    if (data::DataWrapperItem::GetItem(CLOCK_ID) <= 0) {
        engine::Log::Warn("SlotCrafting", "a clock use with none owned is ignored");
        return;
    }
    // The clock is taken before the entry is completed, so the save inside ForceComplete writes
    // both changes together.
    data::DataWrapperItem::RemoveItem(CLOCK_ID, 1);
    SetText(textAmountClock, std::to_string(data::DataWrapperItem::GetItem(CLOCK_ID)) + "/1");
    data::wrapper::Send(frame::Message(QenMessageType::OnFinishTime, std::string("craft")));
    ForceComplete();
}

void SlotCrafting::OnClickCancel() {
    if (!ToolState) return;
    data::DataWrapperTool::CancelCraftTool(ToolState);
    // Dropped before the message, so listeners do not find the cancelled entry in this slot and a
    // countdown that wakes up simply ends.
    ToolState.reset();
    AlterCrafting();
    // The refund is the player's: write it rather than wait for some later save.
    SaveData();
}

void SlotCrafting::Harvest() {
    if (!IsComplete() || !ToolState) return;
    // Keeps the entry alive through the calls below, even if a listener empties or refills the
    // slot meanwhile.
    auto entry = ToolState;
    auto& objects = PanelObjectLinks::Get();
    if (objects.SpawnFromPoint) objects.SpawnFromPoint(entry->id, 1, gameObject().transform().position(), true);
    SetShown(icon, false);
    // Hiding the ready mark also makes IsComplete false, so a second press cannot collect the same
    // entry again.
    SetShown(readyIcon, false);
    PanelFrameLinks::Get().Play(harvestClip);
    // The entry is harvested before anything is announced, so listeners see the changed data, and
    // the save comes last to include what they do.
    data::DataWrapperTool::HarvestTool(entry);
    data::wrapper::Send(frame::Message(QenMessageType::OnCollectToolCraft, entry));
    AlterCrafting();
    SaveData();
}

void SlotCrafting::OnClickUnlock() {
    auto state = data::DataWrapperBuilding::GetBuildingState(idBuilding);
    // Slot 3 needs a limit of 4, so a limit of 3 goes on and 4 returns. The button stays up until
    // the gem flight lands, and this check keeps a second press in that time from charging again.
    if (!state || state->craftingLimit >= slotIndex + 1) return;
    if (data::DataWrapperItem::Gem() < unlockCost) {
        CloseCrafting();
        auto& hud = PanelHudLinks::Get();
        if (hud.OnClickAddGem) hud.OnClickAddGem();
        return;
    }
    // The limit and the gems change, and are saved, before the flight starts, so leaving during
    // the animation loses nothing.
    state->craftingLimit += 1;
    data::DataWrapperItem::SetGem(data::DataWrapperItem::Gem() - unlockCost);
    int limit = state->craftingLimit;
    // The slot may be destroyed before the flight ends, so the callback checks the Ref first.
    engine::Ref<SlotCrafting> self(this);
    auto done = [self, limit] {
        auto* slot = self.get();
        if (!slot) return;
        slot->CheckUnlock(limit, slot->idBuilding);
        if (auto* ui = CraftingUI::Existing()) ui->RefreshSlotsAfterUnlock();
    };
    auto& objects = PanelObjectLinks::Get();
    data::wrapper::Send(frame::Message(QenMessageType::OnDataChange));
    SaveData();
    // With no flight linked the slot is redrawn at once, so the unlock shows either way.
    if (objects.SpawnToTarget)
        objects.SpawnToTarget("ss_001", unlockCost, nullptr, &gameObject(), textPriceUnlock.get(), done);
    else
        done();
}

namespace {
// A press of the slot: a plate of `color`, or a picture when `picture` is named, that calls `click` on the
// slot while it is there.
engine::GameObject* SlotPress(SlotCrafting& slot, const char* name, engine::Vec2 size, engine::Vec2 at, engine::Color color,
                              void (SlotCrafting::*click)(), const char* picture = nullptr) {
    engine::Image* image = picture ? ShowPicture(*MakeNode(&slot.gameObject(), name, size), picture)
                                   : MakePlate(&slot.gameObject(), name, size, at, color);
    // A picture node is made without a position, so the offset is applied here for both kinds of
    // press.
    Place(image->gameObject(), at);
    image->gameObject().AddComponent<engine::Button>()->onClick.AddListener([self = engine::Ref<SlotCrafting>(&slot), click] {
        if (auto* s = self.get()) (s->*click)();
    });
    return &image->gameObject();
}
}  // namespace

void SlotCrafting::BuildParts(SlotCrafting& s, int index, bool lockAndClock) {
    // A slot is a 140-unit square: the tool's icon over its time or its ready mark, the finish-now
    // press under the square, the cancel in its corner; a locked slot shows its unlock press over it.
    // Presses stay 48 units or more across, a finger's width on the smallest screen.
    auto* go = &s.gameObject();
    s.slotIndex = index;
    s.icon = MakeImage(go, "Icon", {84, 84});
    s.icon->transform().localPosition = {0, 16, 0};
    s.textTime = MakeText(go, "TextTime", {140, 34}, 24);
    s.textTime->transform().localPosition = {0, -48, 0};
    s.readyIcon = &ShowPicture(*MakeNode(go, "ReadyIcon", {84, 84}), "IconTick")->gameObject();
    // Pictures and labels do not take touches, so a tap on them reaches the press they belong to.
    s.readyIcon->GetComponent<engine::Image>()->raycastTarget = false;
    s.readyIcon->transform().localPosition = {0, 16, 0};
    s.textReady = MakeText(s.readyIcon.get(), "TextReady", {140, 34}, 24);
    // The label is a child of the ready mark, which sits at 16, so -64 puts it at -48, exactly
    // where the time text is.
    s.textReady->transform().localPosition = {0, -64, 0};
    // The square ends at -70. This press covers -74 to -124 and the clock press below it -130 to
    // -180, so the two do not overlap.
    s.btnComplete = SlotPress(s, "BtnComplete", {140, 50}, {0, -99}, {0.22f, 0.62f, 0.3f, 1}, &SlotCrafting::OnClickComplete);
    s.textPriceComplete = MakeText(s.btnComplete.get(), "TextPrice", {86, 44}, 26);
    s.textPriceComplete->raycastTarget = false;
    // The price spans -65 to 21 and the gem 25 to 65, so both fit inside the 140-unit press with a
    // small gap.
    s.textPriceComplete->transform().localPosition = {-22, 0, 0};
    auto* gem = ShowPicture(*MakeNode(s.btnComplete.get(), "IconGem", {40, 40}), "gemIcon");
    gem->raycastTarget = false;
    gem->transform().localPosition = {45, 0, 0};
    s.iconGem = &gem->gameObject();
    s.btnCancel = SlotPress(s, "BtnCancel", {48, 48}, {50, 50}, {}, &SlotCrafting::OnClickCancel, "BtnCancel");
    // Without these parts their Refs stay empty, and the code that shows or hides them still runs
    // on such a slot.
    if (lockAndClock) {
        s.btnUseClock = SlotPress(s, "BtnUseClock", {140, 50}, {0, -155}, {0.85f, 0.55f, 0.2f, 1}, &SlotCrafting::OnClickUseClock);
        auto* clock = ShowPicture(*MakeNode(s.btnUseClock.get(), "IconClock", {40, 40}), "BtnUseClock");
        clock->raycastTarget = false;
        clock->transform().localPosition = {-45, 0, 0};
        s.textAmountClock = MakeText(s.btnUseClock.get(), "TextAmount", {86, 44}, 26);
        s.textAmountClock->raycastTarget = false;
        s.textAmountClock->transform().localPosition = {22, 0, 0};
        s.btnUnlock = SlotPress(s, "BtnUnlock", {140, 140}, {}, {0.45f, 0.35f, 0.15f, 1}, &SlotCrafting::OnClickUnlock);
        auto* lock = ShowPicture(*MakeNode(s.btnUnlock.get(), "Lock", {84, 84}), "BtnUnlock");
        lock->raycastTarget = false;
        lock->transform().localPosition = {0, 16, 0};
        s.textPriceUnlock = MakeText(s.btnUnlock.get(), "TextPrice", {140, 34}, 26);
        s.textPriceUnlock->raycastTarget = false;
        s.textPriceUnlock->transform().localPosition = {0, -48, 0};
        s.selectedHighlight = MakeNode(go, "Highlight", {140, 140});
    }
    // The parts start out visible, so a new slot is emptied here. Hide does not cover the unlock
    // press and the highlight, which are therefore hidden separately.
    s.Hide();
    SetShown(s.btnUnlock, false);
    SetShown(s.selectedHighlight, false);
}

SlotCrafting* SlotCrafting::Build(engine::GameObject* parent, int index) {
    auto* plate = MakePlate(parent, "Slot" + std::to_string(index), {140, 140}, {}, {0.16f, 0.17f, 0.23f, 1});
    auto* s = plate->gameObject().AddComponent<SlotCrafting>();
    BuildParts(*s, index, true);
    return s;
}

}  // namespace isle::panels
