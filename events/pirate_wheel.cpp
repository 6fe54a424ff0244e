// The pirate wheel's table, segments, popup, dot and button.
#include "events/pirate_wheel.h"

#include <algorithm>
#include <utility>
#include <cmath>
#include <cstdio>

#include "data/config/config_loader.h"
#include "data/data_links.h"
#include "data/save/data_controller.h"
#include "data/wrappers/data_wrapper_quest.h"
#include "data/wrappers/data_wrapper_building.h"
#include "data/wrappers/data_wrapper_info.h"
#include "data/wrappers/data_wrapper_item.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/tween.h"
#include "frame/dev/tester_gate.h"
#include "frame/game_utils.h"
#include "frame/manager_container.h"
#include "frame/manager_extension.h"
#include "frame/popup/popup_gift.h"
#include "frame/sprites/sprite_controller.h"
#include "frame/time_manager.h"
#include "shop/ads_controller.h"
#include "ui/fly/item_prop.h"
#include "ui/hud/hud_seams.h"
#include "ui/hud/ui_play.h"
#include "ui/settings/panel_motion.h"
#include "ui/ui_parts.h"

namespace isle::events {
namespace {
using frame::QenMessageType;
using Table = PirateWheelTable;
constexpr const char* LOG = "PirateWheel";

// The clock for this whole unit, in whole seconds since 1970. It is narrowed to int because the
// stamp also goes into the prefs through SetInt.
int Now() { return static_cast<int>(frame::TimeManager::UnixTimeNow()); }
frame::MessageManager* Bus() { return frame::ManagerContainer::GetManager<frame::MessageManager>(); }
// These two helpers skip a reference that is not bound, so a popup template without some label or
// button still works.
void SetText(const engine::Ref<engine::Text>& t, const std::string& s) {
    if (auto* text = t.get()) text->SetText(s);
}
void ShowButton(const engine::Ref<engine::Button>& b, bool shown) {
    if (auto* button = b.get()) button->gameObject().SetActive(shown);
}
// Does nothing until the save link is filled in.
void Save() {
    if (auto& save = data::DataLinks::Get().SaveData) save(true);
}
void Track(const std::string& kind) {
    if (auto& track = PirateWheelLinks::Get().TrackPirateWheel) track(kind);
}
// Compares day numbers rather than elapsed time: a stamp from one minute before midnight is
// already not today, one from 23 hours ago may still be.
bool IsToday(int64_t stamp) { return Table::Day(stamp) == Table::Day(Now()); }
}  // namespace

PirateWheelLinks& PirateWheelLinks::Get() { return engine::Runtime::Current().Get<PirateWheelLinks>(); }

// ---- table ----------------------------------------------------------------------------------------

std::optional<data::WheelData> PirateWheelTable::Load() {
    auto text = engine::Runtime::Current().assets().Get("PirateWheelData");
    data::WheelData table;
    if (!text || text->empty()) {
        engine::Log::Error(LOG, "the wheel table \"PirateWheelData\" is missing");
        return std::nullopt;
    }
    if (!data::ReadTableObject(*text, table, "PirateWheelData")) return std::nullopt;
    // The problem is only logged. Later code copes with a misshapen table because Draw returns an
    // index inside the rates and the payout checks that index against the rewards.
    if (const std::string problem = Problem(table); !problem.empty())
        engine::Log::Error(LOG, "the wheel table \"PirateWheelData\" " + problem);
    return table;
}

// Rates are running totals, not separate chances. With rates 10, 25, ... the second segment owns
// the rolls 10 to 24, which is 15 in 100. Returns the first problem found, as the tail of a
// sentence that the caller begins.
std::string PirateWheelTable::Problem(const data::WheelData& table) {
    if (table.rewards.size() != SEGMENTS)
        return "has " + std::to_string(table.rewards.size()) + " segments, not " + std::to_string(SEGMENTS);
    // Starting at 0 makes the first rate at least 1. Strictly rising rates leave each segment at
    // least one roll; an equal pair would make the second unreachable.
    int last = 0;
    for (size_t i = 0; i < table.rewards.size(); ++i) {
        if (table.rewards[i].rate <= last)
            return "has rate " + std::to_string(table.rewards[i].rate) + " at segment " + std::to_string(i) +
                   ", not above the one before";
        last = table.rewards[i].rate;
    }
    if (last != 100) return "ends its rates at " + std::to_string(last) + ", not 100";
    if (table.mileStoneRewards.size() != BOXES)
        return "has " + std::to_string(table.mileStoneRewards.size()) + " boxes, not " + std::to_string(BOXES);
    return {};
}

// The comparison is strict, so a roll equal to a rate belongs to the next segment. With rates 10,
// 25, 100: roll 9 gives 0, roll 10 gives 1, roll 25 gives 2. No rates at all give 0, so a caller
// must still check the index against its rewards.
int PirateWheelTable::Draw(const std::vector<int>& rates, int roll) {
    for (size_t i = 0; i < rates.size(); ++i)
        if (rates[i] > roll) return static_cast<int>(i);
    return rates.empty() ? 0 : static_cast<int>(rates.size()) - 1;
}

// Eases with 6t^5 - 15t^4 + 10t^3, whose speed is zero at both ends, so the wheel starts and stops
// softly. One second in, t is 0.25 and about 10% of the way is done; at two seconds exactly half.
// Times outside the spin are clamped to its start or end angle.
float PirateWheelTable::AngleAt(float startAngle, float finalAngle, float elapsed) {
    const float t = std::clamp(elapsed / PirateWheel::SPIN_SECONDS, 0.0f, 1.0f);
    const float s = std::clamp(t * t * t * (t * (6 * t - 15) + 10), 0.0f, 1.0f);
    return startAngle + (finalAngle - startAngle) * s;
}

// Days since 1970, changing at midnight UTC. Negative times round down too: -1 gives day -1, where
// plain division would give 0 and merge two days.
int64_t PirateWheelTable::Day(int64_t unixTime) { return unixTime >= 0 ? unixTime / 86400 : (unixTime - 86399) / 86400; }

// ---- segment --------------------------------------------------------------------------------------

void PirateWheelElement::Awake() {
    ui::BindPart(gameObject(), "icon", icon);
    ui::BindPart(gameObject(), "textReward", textReward);
}

void PirateWheelElement::Init(const std::string& id, int quantity) {
    // Binds the parts here as well, so the segment can be filled whether or not its own Awake has
    // run.
    Awake();
    SetText(textReward, "x" + std::to_string(quantity));
    if (auto* sprites = frame::ManagerContainer::GetManager<frame::SpriteController>())
        sprites->GetIconSprite(id, [image = icon](std::optional<engine::Sprite> sprite) {
            if (auto* i = image.get(); i && sprite) i->sprite = *sprite;
        });
}

// ---- popup ----------------------------------------------------------------------------------------

data::WheelState* PirateWheel::State() const {
    auto& map = data::DataWrapperInfo::CurrentMap();
    return map ? &map->wheelState : nullptr;
}

void PirateWheel::Initialize() {
    engine::GameObject& self = gameObject();
    ui::BindPart(self, "popup", popup);
    ui::BindPart(self, "popup/circleWheel", circleWheel);
    ui::BindPart(self, "raycastBlock", raycastBlock);
    ui::BindPart(self, "popup/popupInfo", popupInfo);
    ui::BindPart(self, "popup/textProgress", textProgress);
    ui::BindPart(self, "popup/textCountDown", textCountDown);
    ui::BindPart(self, "popup/btnSpinAds/textAdsRemaining", textAdsRemaining);
    ui::BindPart(self, "popup/btnSpinGem", btnSpinGem);
    ui::BindPart(self, "popup/btnSpinAds", btnSpinAds);
    ui::BindPart(self, "popup/btnSpinFree", btnSpinFree);
    ui::BindPart(self, "popup/progressBar", progressBar);
    // Lists that are already filled are kept. A segment that is not found is skipped, so list
    // positions match segment numbers only when the template holds all ten.
    if (elements.empty())
        for (int i = 0; i < Table::SEGMENTS; ++i)
            if (auto* e = ui::FindPart<PirateWheelElement>(self, "popup/circleWheel/element" + std::to_string(i)))
                elements.emplace_back(e);
    if (boxRewardClosedIcons.empty())
        for (int i = 0; i < Table::BOXES; ++i) {
            const std::string box = "popup/boxes/box" + std::to_string(i);
            engine::Ref<engine::GameObject> closed, opened;
            ui::BindPart(self, box + "/closed", closed);
            ui::BindPart(self, box + "/opened", opened);
            // Pushed even when a part was not found, so position i stays box i in both lists.
            boxRewardClosedIcons.push_back(closed);
            boxRewardOpenedIcons.push_back(opened);
            if (auto* button = ui::FindPart<engine::Button>(self, box + "/closed")) {
                // The listener holds a checked reference and its own copy of the box number.
                engine::Ref<PirateWheel> ref(this);
                button->onClick.AddListener([ref, i] {
                    if (ref) ref->OnClickBox(i);
                });
            }
        }
    auto bind = [this](const engine::Ref<engine::Button>& b, void (PirateWheel::*press)()) {
        if (auto* button = b.get()) button->onClick.AddListener(ui::OnPanel(this, press));
    };
    // The three spin buttons share one translated caption, looked up as a child of each button.
    for (auto* b : {&btnSpinFree, &btnSpinAds, &btnSpinGem})
        if (auto* label = *b ? ui::FindPart<engine::Text>((*b)->gameObject(), "label") : nullptr)
            label->SetText(frame::GameUtils::GetTranslateText("Spin"));
    bind(btnSpinFree, &PirateWheel::OnClickTurnWheelFree);
    bind(btnSpinAds, &PirateWheel::OnClickTurnWheelAds);
    bind(btnSpinGem, &PirateWheel::OnClickTurnWheelGem);
    if (auto* close = ui::FindPart<engine::Button>(self, "popup/btnCloseWheel"))
        close->onClick.AddListener(ui::OnPanel(this, &PirateWheel::OnClickClose));
}

// Runs once, from the first Show. The flag is set before loading, so a failed load is not tried
// again: the rates stay empty, Draw gives 0 and a spin pays no item.
void PirateWheel::FirstActivation() {
    activated_ = true;
    data = Table::Load();
    ratioRandomAngle.clear();
    if (data)
        for (size_t i = 0; i < data->rewards.size(); ++i) {
            // Kept parallel to the rewards, so the index drawn from the rates is also the index of
            // the reward and of its segment.
            ratioRandomAngle.push_back(data->rewards[i].rate);
            if (i < elements.size() && elements[i]) elements[i]->Init(data->rewards[i].id, data->rewards[i].quantity);
        }
}

void PirateWheel::CheckDay() {
    // Any other day counts, earlier or later. Both Show and the countdown call this, so the day
    // also turns over while the popup stays open.
    if (auto* state = State(); state && !IsToday(state->resetTimeStamp)) DailyReset();
}

// Renews the daily allowances only. Progress towards the boxes carries on across days. The new
// stamp keeps CheckDay quiet until the next midnight.
void PirateWheel::DailyReset() {
    auto* state = State();
    if (!state) return;
    state->resetTimeStamp = Now();
    state->adsSpinToday = 0;
    state->freeSpinToday = true;
    RefreshButtons();
    Save();
}

void PirateWheel::SetBoxIcons() {
    const auto* state = State();
    // One box per ten spins: progress 27 gives 2, so boxes 0 and 1 are open and 2 to 4 closed.
    // Without an island all are closed.
    const int opened = state ? state->progress / 10 : 0;
    for (int i = 0; i < static_cast<int>(boxRewardClosedIcons.size()); ++i) {
        ui::SetShown(boxRewardClosedIcons[i], i >= opened);
        if (i < static_cast<int>(boxRewardOpenedIcons.size())) ui::SetShown(boxRewardOpenedIcons[i], i < opened);
    }
}

// The free spin and the gem spin exclude each other. The ad button needs the free spin used up, an
// ad ready and quota left: with a quota of 5 and 3 watched, the label says 2 remain and the button
// may show.
void PirateWheel::RefreshButtons() {
    const auto* state = State();
    if (!state) return;
    auto* ads = shop::AdsController::Instance();
    const int quota = ads ? ads->GetAdsSettingByName(Table::PLACEMENT).adsQuota : 0;
    SetText(textAdsRemaining, frame::GameUtils::GetTranslateText("Remaining") + ": " + std::to_string(quota - state->adsSpinToday));
    ShowButton(btnSpinFree, state->freeSpinToday);
    ShowButton(btnSpinAds, ads && ads->CanShowAds(Table::PLACEMENT) && ads->IsRewardVideoAdsReady() && !state->freeSpinToday &&
                               state->adsSpinToday < quota);
    ShowButton(btnSpinGem, !state->freeSpinToday);
}

void PirateWheel::ShowProgress() {
    const auto* state = State();
    const int progress = state ? state->progress : 0;
    SetText(textProgress, std::to_string(progress));
    // The cast keeps the fraction: 20 of 50 fills 0.4 of the bar, where integer division would
    // give 0.
    if (auto* bar = progressBar.get()) bar->fillAmount = static_cast<float>(progress) / Table::CYCLE;
}

void PirateWheel::Show() {
    gameObject().SetActive(true);
    closing_ = false;
    if (!activated_) FirstActivation();
    // The day is checked before the buttons are refreshed and before the ad button is read below,
    // so both see today's allowances.
    CheckDay();
    SetBoxIcons();
    ui::SetShown(raycastBlock, false);
    ui::SetShown(popupInfo, false);
    RefreshButtons();
    // RefreshButtons has just decided whether this button is visible, so an ad offer is logged
    // only when the player can see it.
    if (btnSpinAds && btnSpinAds->gameObject().activeSelf())
        if (auto& log = ui::AdsLinks::Get().LogAdsShow) log(Table::PLACEMENT);
    ShowProgress();
    if (auto* wheel = circleWheel.get()) wheel->transform().localRotationZ = 0;
    if (auto* window = popup.get()) ui::PopInOverHud(gameObject(), *window);
    // Ends the countdown of an earlier Show, so that reopening without a disable in between does
    // not leave two running.
    if (countdown_) StopCoroutine(countdown_);
    countdown_ = StartCoroutine(Countdown());
}

engine::Task PirateWheel::Countdown() {
    for (;;) {
        const int now = Now();
        // Seconds to the next UTC midnight, from 86400 at midnight itself down to 1. For 5025 the
        // label reads 01h 23m 45s.
        const int remaining = static_cast<int>((Table::Day(now) + 1) * 86400 - now);
        CheckDay();
        char text[32];
        std::snprintf(text, sizeof text, "%02dh %02dm %02ds", remaining / 3600, remaining / 60 % 60, remaining % 60);
        SetText(textCountDown, text);
        // The loop has no end of its own; it runs until its coroutine is stopped.
        co_await engine::WaitRealtime{1};
    }
}

// Only forgets the id. The next Show then has nothing to stop and starts a new countdown.
void PirateWheel::OnDisable() { countdown_ = 0; }

void PirateWheel::OnClickTurnWheelFree() {
    auto* state = State();
    if (busy_ || isStarted || !state || !state->freeSpinToday) return;
    // The free spin is used up when PaySpin runs this, not at the tap, so a spin cut off before
    // its payout costs nothing.
    onCompleteWheel = [this] {
        if (auto* s = State()) s->freeSpinToday = false;
        // This stamp is what the dot reads when it is enabled: dated today, it hides the dot.
        engine::Runtime::Current().prefs().SetInt(Table::TIMESTAMP_KEY, Now());
        Track("free");
    };
    TurnWheel();
}

void PirateWheel::OnClickTurnWheelGem() {
    auto* state = State();
    if (busy_ || isStarted || !state || state->freeSpinToday) return;
    // Checked at the tap, while the gems leave only at the payout. Nothing has been marked busy
    // yet, so returning here needs no undoing.
    if (data::DataWrapperItem::Gem() < Table::GEM_COST) {
        if (auto* hud = ui::UIPlay::Instance()) hud->OnClickAddGem();
        return;
    }
    onCompleteWheel = [] {
        data::DataWrapperItem::RemoveItem("ss_001", Table::GEM_COST);
        frame::GameUtils::LogCurrencySpend("ss_001", Table::PLACEMENT, Table::GEM_COST, "PirateWheel");
        Track("gem");
    };
    TurnWheel();
}

void PirateWheel::OnClickTurnWheelAds() {
    auto* state = State();
    auto* ads = shop::AdsController::Instance();
    if (busy_ || isStarted || !state || !ads) return;
    // A spin is asked for: no other button acts until it pays out or the ad closes without its reward.
    busy_ = true;
    if (auto& log = ui::AdsLinks::Get().LogAdsClick) log(Table::PLACEMENT);
    // Runs inside PaySpin, which for an ad happens in the reward callback, before the wheel turns.
    // An ad closed without its reward therefore uses no quota.
    onCompleteWheel = [this] {
        if (auto* s = State()) ++s->adsSpinToday;
        if (auto* hub = shop::AdsController::Instance()) hub->OnWatchAdsCompleted(Table::PLACEMENT);
        auto& log = ui::AdsLinks::Get();
        if (log.LogAdsView) log.LogAdsView(Table::PLACEMENT, "");
        Track("ads");
        if (log.LogAdViewed) log.LogAdViewed(Table::PLACEMENT, "");
    };
    // Cleared before the ad opens, since the close callback decides by this flag alone.
    hasEarnRewarded = false;
    engine::Ref<PirateWheel> self(this);
    ads->ShowVideoReward(
        // Paid at the reward, before the turning that shows it: a kill while the wheel turns loses nothing.
        [self] {
            auto* wheel = self.get();
            if (!wheel) return;
            wheel->hasEarnRewarded = true;
            // Draw first: PaySpin pays whatever segment is current. The later turn keeps this
            // draw, because StartTurning does not draw again.
            wheel->DrawSegment();
            wheel->PaySpin();
            // Tells Update to skip its own payment when this turn ends; otherwise the ad would pay
            // twice.
            wheel->paidAhead_ = true;
        },
        [self] {
            // The flag is read only after the delay, so a reward reported up to half a second
            // after the close still counts.
            frame::ManagerExtension::DelayInvoke(
                self,
                [self] {
                    auto* wheel = self.get();
                    if (!wheel) return;
                    if (wheel->hasEarnRewarded) {
                        wheel->StartTurning();
                    } else {
                        // No reward: the pending callback is dropped so that it cannot be charged,
                        // and the buttons act again.
                        wheel->onCompleteWheel = nullptr;
                        wheel->busy_ = false;
                    }
                },
                AD_FOLLOW_UP);
        });
}

// The free and gem path: draw and turn at once, with the payment made by Update when the wheel
// stops.
void PirateWheel::TurnWheel() {
    DrawSegment();
    StartTurning();
}

void PirateWheel::DrawSegment() {
    // The outcome is fixed here, before the wheel moves; the animation only leads to it. Segment
    // 3, for example, rests at 36 * 3 + 18 - 3600 = -3474 degrees.
    const int roll = engine::Runtime::Current().random().Range(0, 100);
    indexAngle = Table::Draw(ratioRandomAngle, roll);
    finalAngle = Table::FinalAngle(indexAngle);
}

// Starts the animation towards the angle already drawn. The blocker covers the popup until
// ShowPayout lifts it.
void PirateWheel::StartTurning() {
    busy_ = true;
    ui::SetShown(raycastBlock, true);
    currentLerpRotationTime = 0;
    isStarted = true;
    hasEarnRewarded = false;
}

void PirateWheel::Update() {
    if (engine::Input::Current().GetKeyDown(engine::Input::Key::Return)) SetBuildingToLevel1();
    if (!isStarted) return;
    // Unscaled time, so the spin takes four seconds even when the game's time scale is slowed or
    // stopped.
    currentLerpRotationTime += engine::Runtime::Current().time().unscaledDeltaTime;
    bool done = false;
    if (currentLerpRotationTime > SPIN_SECONDS) {
        // A long frame can overshoot; clamping makes the last angle exactly the resting one.
        currentLerpRotationTime = SPIN_SECONDS;
        isStarted = false;
        done = true;
    }
    const float angle = Table::AngleAt(startAngle, finalAngle, currentLerpRotationTime);
    if (auto* wheel = circleWheel.get()) wheel->transform().localRotationZ = angle;
    if (done) {
        // Same direction, less than one turn from zero: -3474 becomes -234. The next spin then has
        // a full run of many turns again; starting from -3474 it would hardly move.
        startAngle = std::fmod(finalAngle, 360.0f);
        // Reads and clears the flag in one step, so it excuses just the one spin that was paid
        // ahead.
        if (!std::exchange(paidAhead_, false)) PaySpin();
        ShowPayout();
    }
}

void PirateWheel::SetBuildingToLevel1() {
    if (!frame::TesterGate::Check(LOG, "the wheel building's level shortcut")) return;
    auto building = data::DataWrapperBuilding::GetBuildingState(Table::BUILDING);
    if (!building) return;
    building->level = 1;
    Save();
}

// Works on data alone, so it can run before or after the turn. It leaves boxDue_ and cycleEnded_
// for ShowPayout to pick up.
void PirateWheel::PaySpin() {
    auto* state = State();
    if (!state) return;
    ++state->progress;
    // Taken before the cycle resets progress. Spin 10 gives box 0, spin 50 gives box 4, spin 13
    // gives -1 for none.
    boxDue_ = state->progress % 10 == 0 ? (state->progress - 10) / 10 : -1;
    LogMilestoneBox();
    cycleEnded_ = state->progress >= Table::CYCLE;
    if (cycleEnded_) state->progress = 0;
    if (data && indexAngle < static_cast<int>(data->rewards.size())) {
        const auto& reward = data->rewards[indexAngle];
        data::DataWrapperItem::AddItem(reward.id, reward.quantity);
        frame::GameUtils::LogCurrencyEarn(reward.id, Table::PLACEMENT, reward.quantity, "Ingame");
    }
    // Takes the cost of the spin before the save below, so reward and cost are written together.
    // The callback is moved out and then cleared, as a moved-from function has no guaranteed
    // state; that way it runs for one spin only.
    if (auto complete = std::move(onCompleteWheel)) complete();
    onCompleteWheel = nullptr;
    if (auto* bus = Bus()) bus->SendMessage(frame::Message(QenMessageType::OnMiningResource, std::string(Table::PLACEMENT)));
    // A spin also counts towards the resource-mining achievement, under the wheel's placement
    // name.
    if (auto a = data::DataWrapperQuest::GetAchievement(data::AchievementType::MiningResource, Table::PLACEMENT)) ++a->count;
    // A spin is paid (an ad, or the day's free spin): what it gave is written at once.
    if (auto* dc = data::DataController::Self()) {
        dc->SaveData(true);
        dc->CheckSaveData(true);
    }
}

// Display only: the segment's item was added in PaySpin. It frees the buttons on both ways out,
// including when there is no island.
void PirateWheel::ShowPayout() {
    ui::SetShown(raycastBlock, false);
    auto* state = State();
    if (!state) {
        busy_ = false;
        return;
    }
    SetText(textProgress, std::to_string(state->progress));
    OpenMilestoneBox();
    // Must follow OpenMilestoneBox. After spin 50 that call opens box 4, then this one, with
    // progress back at 0, closes all five for the new cycle.
    if (std::exchange(cycleEnded_, false)) SetBoxIcons();
    ShowProgress();
    if (data && indexAngle < static_cast<int>(data->rewards.size())) {
        const auto& reward = data->rewards[indexAngle];
        if (indexAngle < static_cast<int>(elements.size()) && elements[indexAngle] && elements[indexAngle]->icon)
            ui::ItemProp::Spawn({data::CountObject(reward.id, reward.quantity)}, elements[indexAngle]->icon->gameObject(), true);
    }
    busy_ = false;
    RefreshButtons();
}

void PirateWheel::OpenMilestoneBox() {
    // Taken and cleared, so one paid spin opens its box once.
    const int b = std::exchange(boxDue_, -1);
    if (b < 0 || !data || b >= static_cast<int>(data->mileStoneRewards.size())) return;
    const auto& box = data->mileStoneRewards[b].array;
    if (auto* gift = frame::PopupGift::Instance()) {
        std::vector<frame::GiftReward> list;
        for (const auto& reward : box) list.push_back({reward.id, reward.countValue});
        gift->Show(std::move(list), b, "pirate_wheel_box_" + std::to_string(b), "Ingame", {}, true, false);
    }
    // The icons switch even if no gift popup is available.
    if (b < static_cast<int>(boxRewardClosedIcons.size())) ui::SetShown(boxRewardClosedIcons[b], false);
    if (b < static_cast<int>(boxRewardOpenedIcons.size())) ui::SetShown(boxRewardOpenedIcons[b], true);
    Save();
}

// Reads boxDue_ without clearing it, because OpenMilestoneBox still needs it after the turn. The
// tracked number counts from 1: the 20th spin has box 1 and reports "milestone2".
void PirateWheel::LogMilestoneBox() {
    const int b = boxDue_;
    if (b < 0 || !data || b >= static_cast<int>(data->mileStoneRewards.size())) return;
    for (const auto& reward : data->mileStoneRewards[b].array)
        frame::GameUtils::LogCurrencyEarn(reward.id, "pirate_wheel_milestone", reward.countValue, "Ingame");
    Track("milestone" + std::to_string(b + 1));
}

void PirateWheel::OnClickBox(int index) {
    auto* info = popupInfo.get();
    if (!info || !data || index < 0 || index >= static_cast<int>(data->mileStoneRewards.size())) return;
    info->SetActive(true);
    // Moves the info panel to the tapped box. Without that icon the panel stays where it was.
    if (index < static_cast<int>(boxRewardClosedIcons.size()) && boxRewardClosedIcons[index])
        info->transform().localPosition = boxRewardClosedIcons[index]->transform().localPosition;
    std::string text;
    // Entries are joined by two spaces, with none before the first: "A x5  B x1".
    for (const auto& reward : data->mileStoneRewards[index].array)
        text += (text.empty() ? "" : "  ") + frame::GameUtils::GetTranslateText("name_" + reward.id) + " x" + std::to_string(reward.countValue);
    if (auto* label = ui::FindPart<engine::Text>(*info, "text")) label->SetText(text);
}

void PirateWheel::OnClickClose() {
    // Ignores a second tap while the closing motion runs; Show clears the flag.
    if (closing_ || !gameObject().activeSelf()) return;
    closing_ = true;
    if (auto* window = popup.get()) ui::PopOutToHud(gameObject(), *window);
    else gameObject().SetActive(false);
}

// ---- dot ------------------------------------------------------------------------------------------

void PirateWheelNoti::Show(bool on) {
    ui::BindPart(gameObject(), "noti", noti);
    ui::SetShown(noti, on);
}

void PirateWheelNoti::OnEnable() {
    auto* bus = Bus();
    const int stamp = engine::Runtime::Current().prefs().GetInt(PirateWheelTable::TIMESTAMP_KEY, 0);
    // Zero means the stamp was never written: neither a free spin nor the building's upgrade has
    // happened yet. With an older stamp the dot is left as it is until the next data change.
    if (stamp == 0 || IsToday(stamp)) {
        Show(false);
    } else if (bus && !dataListening_) {
        bus->AddSubscriber(QenMessageType::OnDataChange, this);
        dataListening_ = true;
    }
    auto& map = data::DataWrapperInfo::CurrentMap();
    // On island 5 with the building not yet past level 1, waits for the upgrade. The flags stop a
    // second enable from subscribing twice.
    if (bus && !buildListening_ && map && map->id == 5 &&
        data::DataWrapperBuilding::GetBuildingLevel(PirateWheelTable::BUILDING) <= 1) {
        bus->AddSubscriber(QenMessageType::OnBuildHouse, this);
        buildListening_ = true;
    }
}

// Removes only what was added, going by the two flags, and clears them so the next OnEnable can
// subscribe afresh.
void PirateWheelNoti::Unsubscribe() {
    auto* bus = Bus();
    if (bus && dataListening_) bus->RemoveSubscriber(QenMessageType::OnDataChange, this);
    if (bus && buildListening_) bus->RemoveSubscriber(QenMessageType::OnBuildHouse, this);
    dataListening_ = buildListening_ = false;
}

void PirateWheelNoti::OnDisable() { Unsubscribe(); }

void PirateWheelNoti::Handle(const frame::Message& message) {
    if (message.type == QenMessageType::OnDataChange) {
        auto& map = data::DataWrapperInfo::CurrentMap();
        // Lit while the island's wheel has not had its reset today. Opening the popup performs
        // that reset, so the next data change turns the dot off. No island means no dot.
        Show(map && !IsToday(map->wheelState.resetTimeStamp));
    } else if (message.type == QenMessageType::OnBuildHouse) {
        // The message carries the building id first and its new level second; a message lacking
        // either is ignored.
        const auto* id = message.Get<std::string>(0);
        const auto* level = message.Get<int>(1);
        if (!id || !level || *id != PirateWheelTable::BUILDING || *level < 2) return;
        Show(true);
        // The value 1 is a marker, not a real time: it is not zero and falls on a long past day,
        // so later OnEnable calls take the listening branch.
        engine::Runtime::Current().prefs().SetInt(PirateWheelTable::TIMESTAMP_KEY, 1);
        // The upgrade needs noticing once, so this subscription ends here while the data one may
        // go on.
        if (auto* bus = Bus()) bus->RemoveSubscriber(QenMessageType::OnBuildHouse, this);
        buildListening_ = false;
    }
}

// ---- button ---------------------------------------------------------------------------------------

void PirateWheelButton::OnClick() {
    if (auto* wheel = PirateWheel::Instance()) wheel->Show();
}

// Only the reported position is shifted, by 2000 down; the transform itself is not touched.
engine::Vec3 PirateWheelButton::GetRenderPosition() {
    engine::Vec3 p = transform().position();
    p.y -= IN_FRONT;
    return p;
}

void InstallPirateWheel() {
    engine::ComponentRegistry::Register<PirateWheelElement>("PirateWheelElement");
    engine::ComponentRegistry::Register<PirateWheel>("PirateWheel");
    engine::ComponentRegistry::Register<PirateWheelNoti>("PirateWheelNoti");
    engine::ComponentRegistry::Register<PirateWheelButton>("PirateWheelButton");
    // The template is a callback that instantiates "PirateWheel" under the parent it is given. The
    // component types are registered before it is handed over.
    PirateWheel::AssignPrefab([](engine::GameObject* parent) {
        return engine::Runtime::Current().scenes().Instantiate("PirateWheel", parent);
    });
}

}  // namespace isle::events
