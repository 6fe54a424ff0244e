// HUD leaderboard icons.
#include "events/leaderboard_icons.h"

#include "data/config/config_wrapper_order.h"
#include "engine/runtime.h"
#include "events/event_ui_parts.h"
#include "events/leaderboard_controller.h"
#include "events/leaderboard_panels.h"
#include "frame/time_manager.h"
#include "frame/utils.h"
#include "quests/quest_links.h"

namespace isle::events {
namespace {
// Builds the HUD icons and keeps them in step with the leaderboard events.
// LeaderBoardIconController registers itself in a runtime slot on Awake, so static lookups can
// find it, and creates or reuses an icon per score type. An icon's Init starts Setup, which waits
// for the event's data, makes sure a saved state exists and then hands over to SetupData for rank
// and countdown. When the countdown runs out it tells LeaderboardController to complete the event
// and hides the button.
struct IconControllerOnHud {
    engine::Ref<LeaderBoardIconController> controller;
};
constexpr float ICON_SIZE = 130, ICON_GAP = 145;
}  // namespace

// ---- icon ----

LeaderboardIcon* LeaderboardIcon::Build(engine::GameObject& parent, const std::string& scoreType) {
    // The object stays inactive while its children and references are wired and is switched on at
    // the end, when the fields that Init and Setup use are filled.
    auto* go = parts::Part("LeaderboardIcon_" + scoreType, &parent, {ICON_SIZE, ICON_SIZE}, {});
    go->SetActive(false);
    auto* icon = go->AddComponent<LeaderboardIcon>();
    // The tap handler holds a Ref instead of the raw pointer, so a tap that arrives after the icon
    // is gone does nothing.
    engine::Ref<LeaderboardIcon> self(icon);
    engine::Button* b = parts::Button("button", go, {ICON_SIZE, ICON_SIZE}, {}, "UI/HUD", [self] {
        if (auto* i = self.get()) i->OnClick();
    });
    icon->button = &b->gameObject();
    b->gameObject().GetComponent<engine::Image>()->SetSprite(
        engine::Sprite{scoreType == "orderScore" ? "UI/HUD/orderEvent" : "UI/HUD/energyEvent", {ICON_SIZE, ICON_SIZE}});
    icon->textTop = parts::Label("textTop", icon->button.get(), {ICON_SIZE, 40}, {0, 10, 0}, 30);
    icon->textCountDown = parts::Label("textCountDown", icon->button.get(), {ICON_SIZE, 36}, {0, -52, 0}, 24);
    icon->noti = &parts::Picture("noti", icon->button.get(), {30, 30}, {50, 50, 0}, "UI/HUD/notiLeaderboard")->gameObject();
    icon->noti->SetActive(false);
    go->SetActive(true);
    return icon;
}

// Runs again when SpawnIcon reuses an icon. An empty type is ignored and leaves the icon as it
// was.
void LeaderboardIcon::Init(const std::string& type) {
    if (type.empty()) return;
    scoreType = type;
    StartCoroutine(Setup());
}

engine::Task LeaderboardIcon::Setup() {
    // Hides the button and not the icon's own object, which carries this coroutine. Each early
    // exit below therefore leaves the icon invisible.
    if (auto* b = button.get()) b->SetActive(false);
    auto* c = LeaderboardController::Self();
    if (!c || !c->GetLeaderBoardInstance(scoreType)) co_return;
    // Looks up controller and instance anew on each frame, because either may be gone after a
    // suspension.
    auto ready = [this] {
        auto* lc = LeaderboardController::Self();
        LeaderBoardInstance* i = lc ? lc->GetLeaderBoardInstance(scoreType) : nullptr;
        return i && i->Data && i->leaderboardData;
    };
    for (int frames = 0; !ready(); ++frames) {
        if (frames >= SETUP_FRAMES) co_return;  // the icon stays hidden for this HUD
        co_await engine::NextFrame{};
    }
    // Needs no null check: ready() has just succeeded and nothing suspends in between.
    LeaderBoardInstance* instance = LeaderboardController::Self()->GetLeaderBoardInstance(scoreType);
    // Starts a state only when none is saved, so a returning player's score and claims are kept.
    // CheckNotiActive below reads that state, so this has to come first.
    if (!DataWrapperLeaderBoard::GetEventState(scoreType))
        DataWrapperLeaderBoard::StartEvent({instance->Data->id, scoreType, 0, {}, false});
    if (auto* b = button.get()) {
        if (auto* image = b->GetComponent<engine::Image>())
            image->SetSprite(engine::Sprite{scoreType == "orderScore" ? "UI/HUD/orderEvent" : "UI/HUD/energyEvent",
                                            {ICON_SIZE, ICON_SIZE}});
        b->SetActive(true);
    }
    CheckNotiActive();
    const LeaderboardData& d = *instance->leaderboardData;
    SetupData(d.hasUserInList ? d.top : -1);
}

void LeaderboardIcon::SetupData(int top) {
    if (auto* b = button.get()) b->SetActive(true);
    UpdateRank(top);
    // Stops the former countdown first, so a repeated setup never leaves two of them writing the
    // same text.
    StopCoroutine(countdown_);
    countdown_ = StartCoroutine(Countdown());
}

// Only -1 means "beyond the list"; another value is printed as it stands, so 12 gives "12".
void LeaderboardIcon::UpdateRank(int top) {
    if (auto* t = textTop.get()) t->SetText(top == -1 ? "200+" : std::to_string(top));
}

engine::Task LeaderboardIcon::Countdown() {
    auto* c = LeaderboardController::Self();
    const EventData* data = c ? c->GetEventDataByScoreType(scoreType) : nullptr;
    const std::optional<double> end = data ? TicksToUnixSeconds(data->endTime) : std::nullopt;
    if (!end) co_return;
    const int64_t endSeconds = static_cast<int64_t>(*end);
    while (true) {
        // Measured against the clock on each pass, so late ticks do not add up to a drift.
        const int64_t remaining = endSeconds - frame::TimeManager::UnixTimeNow();
        if (remaining <= 0) {
            // The id is dropped before CompleteEvent, so a path from there into SetupData would
            // not stop the coroutine still running here.
            countdown_ = 0;
            if (auto* lc = LeaderboardController::Self()) lc->CompleteEvent(scoreType);
            if (auto* b = button.get()) b->SetActive(false);
            co_return;
        }
        if (auto* t = textCountDown.get()) t->SetText(frame::Utils::FormatTimeDay(remaining));
        co_await engine::WaitRealtime{1};
    }
}

// Without an instance the badge keeps its present look; with an instance but no saved state it is
// hidden.
void LeaderboardIcon::CheckNotiActive() {
    auto* c = LeaderboardController::Self();
    LeaderBoardInstance* instance = c ? c->GetLeaderBoardInstance(scoreType) : nullptr;
    if (!instance) return;
    auto* badge = noti.get();
    if (!badge) return;
    const data::EventState* state = instance->EventState();
    badge->SetActive(state && !LeaderboardController::GetMileStoneRewards(*state).empty());
}

void LeaderboardIcon::OnClick() {
    if (scoreType == "orderScore") {
        if (auto* p = LeaderboardPanelOR::Instance()) p->Show(scoreType);
    } else if (auto* p = LeaderboardPanelER::Instance()) {
        p->Show(scoreType);
    }
    auto& prefs = engine::Runtime::Current().prefs();
    // The key is shared by the icons of both score types, so one first tap on either is reported,
    // not one per event.
    if (prefs.GetInt(CLICK_KEY, 0) == 0) {
        if (auto& track = quests::QuestLinks::Get().TrackTask) track("event_progress_" + scoreType, 1, "event");
        prefs.SetInt(CLICK_KEY, 1);
    }
}

// ---- controller ----

void LeaderBoardIconController::Awake() {
    engine::Runtime::Current().Get<IconControllerOnHud>().controller = engine::Ref<LeaderBoardIconController>(this);
}

LeaderBoardIconController* LeaderBoardIconController::Current() {
    return engine::Runtime::Current().Get<IconControllerOnHud>().controller.get();
}

void LeaderBoardIconController::Init() {
    auto* c = LeaderboardController::Self();
    if (!c) return;
    for (auto& i : c->listLeaderBoardInstance) SpawnIcon(i->scoreType);
}

void LeaderBoardIconController::SpawnIcon(const std::string& scoreType) {
    // Dead references go first: the loop below dereferences without a check, and icons.size() sets
    // the new icon's place.
    std::erase_if(icons, [](const engine::Ref<LeaderboardIcon>& i) { return !i; });
    for (auto& i : icons)
        if (i->scoreType == scoreType) {  // a second start of the same event on this HUD
            i->gameObject().SetActive(true);
            i->Init(scoreType);
            return;
        }
    LeaderboardIcon* icon = LeaderboardIcon::Build(gameObject(), scoreType);
    // The holder's pivot is its bottom-left corner; the icons stand in a row from it.
    icon->gameObject().transform().localPosition = {ICON_SIZE / 2 + ICON_GAP * static_cast<float>(icons.size()), ICON_SIZE / 2, 0};
    icon->gameObject().transform().localScale = {1, 1, 1};
    // Added after its place was computed from the count: centres fall at x 65, 210, 355, which
    // leaves 15 between icons 130 wide.
    icons.emplace_back(icon);
    icon->Init(scoreType);
}

// Hides the icon but keeps it in the list, so its place in the row stays taken and SpawnIcon can
// revive it.
void LeaderBoardIconController::CompleteEvent(const std::string& scoreType) {
    for (auto& i : icons)
        if (i && i->scoreType == scoreType) i->gameObject().SetActive(false);
}

LeaderboardIcon* LeaderBoardIconController::GetIconByScoreType(const std::string& scoreType) {
    auto* c = Current();
    if (!c) return nullptr;
    for (auto& i : c->icons)
        if (i && i->scoreType == scoreType) return i.get();
    return nullptr;
}

}  // namespace isle::events
