// The server-corrected clock.
#include "frame/time_manager.h"

#include <cctype>

#include "engine/log.h"
#include "frame/cloud_seams.h"
#include "frame/game_utils.h"
#include "frame/network_manager.h"
#include "frame/scene_controller.h"

namespace isle::frame {
namespace {
constexpr const char* CLS = "TimeManager";
using engine::Runtime;
using engine::Task;

// Days since 1970, rounded down for negative times too: -1 gives (-1 - 86399) / 86400 = -1, where
// plain division would give 0 and join it to the first day.
int64_t UtcDay(int64_t unixSeconds) {
    return unixSeconds >= 0 ? unixSeconds / 86400 : (unixSeconds - 86399) / 86400;
}

bool InMapScene() {
    engine::Scene* s = Runtime::Current().scenes().GetActiveScene();
    if (!s) return false;
    std::string n = s->name();
    for (auto& ch : n) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return n.find("map") != std::string::npos;
}

bool ParseVersion(const std::string& text, int64_t& out) {
    std::string head = text.substr(0, text.find('b'));
    int64_t parts[3];
    size_t pos = 0;
    for (int i = 0; i < 3; ++i) {
        size_t dot = head.find('.', pos);
        std::string part = head.substr(pos, dot == std::string::npos ? std::string::npos : dot - pos);
        // At most six digits keeps std::stoll inside its range; an empty part refuses texts such
        // as 1..2.
        if (part.empty() || part.size() > 6) return false;
        for (char c : part)
            if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        parts[i] = std::stoll(part);
        if (dot == std::string::npos) {
            if (i < 2) return false;
            pos = head.size();
        } else {
            pos = dot + 1;
        }
    }
    // 1.2.10 becomes 1002010 and 1.2.9 becomes 1002009, so 10 ranks above 9, which a comparison of
    // the texts would get wrong.
    out = parts[0] * 1000000 + parts[1] * 1000 + parts[2];
    return true;
}
}  // namespace

TimeManager::Shared& TimeManager::State() { return Runtime::Current().Get<Shared>(); }

int64_t TimeManager::UnixTimeNow() {
    auto& s = State();
    return s.unixTimeNow + s.alterTime;
}

bool TimeManager::HasInit() { return State().HasInit; }

engine::EventToken TimeManager::SubscribeNewDayEvent(std::function<void()> action) {
    return State().onNewDay.Subscribe(std::move(action));
}

void TimeManager::UnsubscribeNewDayEvent(engine::EventToken token) { State().onNewDay.Unsubscribe(token); }

bool TimeManager::HasNewerVersion(const std::string& installed, const std::string& announced) {
    int64_t a = 0, b = 0;
    if (!ParseVersion(installed, a) || !ParseVersion(announced, b)) {
        engine::Log::Warn(CLS, "cannot compare the versions '" + installed + "' and '" + announced + "'");
        return false;
    }
    return a < b;
}

int64_t TimeManager::DeviceSeconds() const { return Runtime::Current().clock().NowSeconds(); }

void TimeManager::Start() {
    isValid = false;
    popupVisible = false;
    circleLoadingVisible = true;
    // The shared state outlives the component, so a flag set by an earlier clock has to be
    // cleared; the last time stays until UpdateTime replaces it.
    State().HasInit = false;
#ifdef ISLE_DEVELOPER_BUILD
    USE_DEVICE_TIME_FOR_TESTING = Runtime::Current().prefs().GetInt(DEVICE_TIME_TESTING_KEY, 0) == 1;
#else
    // A plain preference must not move every timer of a player's game.
    USE_DEVICE_TIME_FOR_TESTING = false;
#endif
    // The counter first: a time that arrives inside the fetch's first step restarts it, and starting
    // it after that would leave two counters running.
    StartCoroutine(PlayTimeCounter());
    RestartFetch();
    if (auto* net = NetworkManager::Instance()) {
        engine::Ref<TimeManager> self(this);
        lostToken_ = net->onInternetConnectionLost.Subscribe([self] {
            if (self) self->OnInternetConnectionLost();
        });
        restoredToken_ = net->onInternetConnectionRestored.Subscribe([self] {
            if (self) self->OnInternetConnectionRestored();
        });
    }
}

void TimeManager::OnDestroy() {
    if (auto* net = NetworkManager::Instance()) {
        net->onInternetConnectionLost.Unsubscribe(lostToken_);
        net->onInternetConnectionRestored.Unsubscribe(restoredToken_);
    }
}

// Stopping ends a fetch that still waits for the facade. A request already handed to GetServerTime
// has no coroutine left to stop, and its answer still arrives through the callbacks.
void TimeManager::RestartFetch() {
    StopCoroutine(fetch_);
    fetch_ = StartCoroutine(Fetch());
}

Task TimeManager::Fetch() {
    if (USE_DEVICE_TIME_FOR_TESTING) {
        engine::Log::Info(CLS, "Using device time for testing");
        UpdateTime(DeviceSeconds());
        co_return;
    }
    while (!ToviController::Get().Exists()) co_await engine::WaitRealtime{0.1f};
    engine::Ref<TimeManager> self(this);
    ToviController::Get().GetServerTime(
        [self](int64_t seconds) {
            if (self) self->UpdateTime(seconds);
        },
        [self](const std::string& message) {
            if (self) self->OnFailToRetrieve(message);
        });
}

// Server and device times both come through here. StopAllCoroutines ends the old tick and counter
// before new ones start; otherwise two ticks would advance the clock two seconds a second. The new
// counter begins a fresh minute.
void TimeManager::UpdateTime(int64_t time) {
    isValid = true;
    State().HasInit = true;
    popupVisible = false;
    circleLoadingVisible = false;
    State().unixTimeNow = time;
    StopAllCoroutines();
    fetch_ = 0;
    StartCoroutine(Tick());
    StartCoroutine(PlayTimeCounter());
    // Has to follow isValid = true above, since a newer version takes the validity back.
    CheckVersion();
    // Compares with the old stamp, so it must run before the next line; after it the gap would be
    // 0 and no absence would be seen.
    CheckLongAbsence();
    State().loginTime = UnixTimeNow();
}

// A loginTime of 0 means no stamp yet, so the first time received causes no reload. The limit
// itself still passes: in a map scene a gap of 18000 seconds changes nothing, 18001 loads the
// reset scene.
void TimeManager::CheckLongAbsence() {
    auto& s = State();
    if (InMapScene() && s.loginTime > 0 && UnixTimeNow() - s.loginTime > RESET_GAP_SECONDS) {
        engine::Log::Info(CLS, "long absence: the game reloads");
        if (auto* sc = SceneController::Instance()) sc->LoadSceneInstantly(SceneName::RESET);
    }
}

// The second is added before the wait, so UpdateTime(T) reads T + 1 at once. A day change is seen
// one wait later: from midnight - 3 the clock reads midnight after two seconds, and onNewDay fires
// at the third. Comparing with != makes one event of a jump over several days, such as a changed
// alterTime.
Task TimeManager::Tick() {
    int64_t day = UtcDay(UnixTimeNow());
    for (;;) {
        State().unixTimeNow += 1;
        co_await engine::WaitRealtime{1.0f};
        int64_t now = UtcDay(UnixTimeNow());
        if (now != day) {
            day = now;
            State().onNewDay.Invoke();
        }
    }
}

// Waits in scaled game time, unlike Tick, so a game frozen at time scale 0 counts no minutes. The
// hook is looked up at each minute and may be set late.
Task TimeManager::PlayTimeCounter() {
    for (;;) {
        co_await engine::WaitSeconds{60.0f};
        if (auto& f = State().hooks.addTotalPlayTimeMinute) f();
    }
}

// Type 1 is an optional update and type 2 a forced one; other types leave the clock valid, as does
// a shipped version that cannot be read.
void TimeManager::CheckVersion() {
    BuildVersion announced = FirebaseServiceController::Get().GetVersion();
    if (announced.updateType != 1 && announced.updateType != 2) return;
    BuildVersion installed;
    auto shipped = Runtime::Current().assets().Get("build_version");
    if (!shipped || !engine::ReadJson(*shipped, installed, CLS)) {
        engine::Log::Error(CLS, "the shipped build_version asset is missing or malformed");
        return;
    }
    if (!HasNewerVersion(installed.version, announced.version)) return;
    isValid = false;
    popupVisible = true;
    circleLoadingVisible = false;
    textError = GameUtils::GetTranslateText("Update game to continue");
    textTitle = GameUtils::GetTranslateText("New version");
    buttonRetryVisible = false;
    buttonUpdateVisible = true;
    buttonSkipVisible = announced.updateType == 1;
}

// Sets all three button flags, because the update notice uses the same popup and would leave its
// buttons behind. isValid stays as it was.
void TimeManager::ShowConnectionError() {
    popupVisible = true;
    circleLoadingVisible = false;
    textError = GameUtils::GetTranslateText("Connection Detail");
    textTitle = GameUtils::GetTranslateText("Connection Error");
    buttonRetryVisible = true;
    buttonUpdateVisible = false;
    buttonSkipVisible = false;
}

void TimeManager::OnFailToRetrieve(const std::string& message) {
    engine::Log::Warn(CLS, "server time not received: " + message);
    ShowConnectionError();
}

// Before the first time arrives, or while an update notice holds the clock, isValid is false and
// the popup is left alone. A loss does not clear isValid, which lets the restored handler fetch
// again.
void TimeManager::OnInternetConnectionLost() {
    if (isValid) ShowConnectionError();
}

void TimeManager::OnInternetConnectionRestored() {
    if (!isValid) return;
    popupVisible = false;
    RestartFetch();
}

void TimeManager::Reconnect() {
    if (FirebaseServiceController::Get().isTester || USE_DEVICE_TIME_FOR_TESTING) {
        UpdateTime(DeviceSeconds());
        return;
    }
    RestartFetch();
}

void TimeManager::OnClickUpdate() { lastOpenedUrl = storeLink; }

void TimeManager::OnClickSkip() {
    CheckLongAbsence();
    State().loginTime = UnixTimeNow();
    // An optional update may be skipped: close the notice and let the game go on.
    if (buttonSkipVisible) {
        popupVisible = false;
        isValid = true;
    }
}

void TimeManager::ShowUnexpectedError(const std::string& error) {
    popupVisible = true;
    circleLoadingVisible = false;
    textError = error;
    textTitle = "Unexpected Error";
    buttonRetryVisible = true;
    buttonUpdateVisible = false;
    buttonSkipVisible = false;
}

void TimeManager::SetUseDeviceTimeForTesting(bool useDeviceTime) {
#ifdef ISLE_DEVELOPER_BUILD
    USE_DEVICE_TIME_FOR_TESTING = useDeviceTime;
    auto& prefs = Runtime::Current().prefs();
    prefs.SetInt(DEVICE_TIME_TESTING_KEY, useDeviceTime ? 1 : 0);
    prefs.Save();
    engine::Log::Info(CLS, std::string("Device time testing mode set to: ") + (useDeviceTime ? "True" : "False"));
    RestartFetch();
#else
    (void)useDeviceTime;
    engine::Log::Warn(CLS, "device time testing mode exists only in developer builds");
#endif
}

void TimeManager::BookPlayTime(bool logIsland) {
    auto& h = State().hooks;
    int64_t now = UnixTimeNow();
    if (h.getLevelStartTime && h.addLevelPlayTime) {
        int64_t start = h.getLevelStartTime();
        // Skips an unset start and one that is not before now; a start of 1000 at 1060 adds 60
        // seconds.
        if (start > 0 && start < now) h.addLevelPlayTime(now - start);
    }
    if (h.updateIslandPlayTime) h.updateIslandPlayTime();
    if (logIsland && h.getIslandTotalPlayTime && h.getCurrentMap) {
        int total = h.getIslandTotalPlayTime();
        if (total > 0) FirebaseServiceController::Get().LogIslandPlayTime(h.getCurrentMap(), total);
    }
}

void TimeManager::OnApplicationPause(bool paused) {
    auto& h = State().hooks;
    if (paused) {
        // The stamp is made on leaving, so the absence check after the return measures the time
        // away.
        State().loginTime = UnixTimeNow();
        BookPlayTime(true);
        return;
    }
    if (!USE_DEVICE_TIME_FOR_TESTING) RestartFetch();
    if (h.setLevelStartTime) h.setLevelStartTime(UnixTimeNow());
    if (h.startIslandSession) h.startIslandSession();
}

// Losing focus books play time but neither stamps loginTime nor fetches, so it does not count as
// an absence.
void TimeManager::OnApplicationFocus(bool focused) {
    auto& h = State().hooks;
    if (!focused) {
        BookPlayTime(false);
        return;
    }
    if (h.setLevelStartTime) h.setLevelStartTime(UnixTimeNow());
    if (h.startIslandSession) h.startIslandSession();
}

}  // namespace isle::frame
