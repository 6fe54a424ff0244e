// The ad hub's gate, counts, shows and file.
#include "shop/ads_controller.h"

#include <algorithm>
#include <cmath>

#include "data/save/data_controller.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "frame/audio_manager.h"
#include "frame/manager_container.h"
#include "frame/message_manager.h"
#include "frame/time_manager.h"
#include "shop/nrbf_string.h"
#include "shop/player_classify_controller.h"

namespace isle::shop {
namespace {
// Decides when an ad placement may run, passes the show to a provider and keeps the counts.
// LoadAdsData fills the list from the file or starts a new one; after that CanShowAds, the
// readouts and OnWatchAdsCompleted find a placement's entry through Record and its rule through
// the player's class. The two show methods only pick a provider and count milestones: they don't
// test the quota, so a caller asks CanShowAds first and reports the finished ad with
// OnWatchAdsCompleted.
constexpr int64_t DAY = 86400;
int64_t Now() { return frame::TimeManager::UnixTimeNow(); }
int64_t UtcDay(double unix) { return static_cast<int64_t>(std::floor(unix / DAY)); }
int AddPref(const char* key) {
    auto& prefs = engine::Runtime::Current().prefs();
    const int v = prefs.GetInt(key, 0) + 1;
    prefs.SetInt(key, v);
    return v;
}
bool Contains(std::initializer_list<int> list, int v) { return std::find(list.begin(), list.end(), v) != list.end(); }
std::vector<data::AdsSetting> Settings() {
    auto* classes = PlayerClassifyController::Get();
    return classes ? classes->GetAdsSettings().adsSettings : std::vector<data::AdsSetting>{};
}
// Runs a rewarded ad's reward and writes what it gave at once, as a purchase's grant is written (a
// tutorial's pending snapshot takes it too): a kill must not take it back.
void RewardAndSave(const std::function<void()>& reward) {
    auto* dc = data::DataController::Self();
    std::optional<nlohmann::ordered_json> mark;
    // Taken before the reward runs, so it marks the state without the reward; CarryIntoSnapshot
    // gets it afterwards.
    if (dc) mark = dc->SnapshotMark();
    if (reward) reward();
    // The offers' counts kept in preferences (the relax ladder's step) go first, then the record.
    engine::Runtime::Current().prefs().Save();
    // With no game data the reward has still run and the preferences are written; only the
    // record's save is left out.
    if (!dc || !dc->gameData) return;
    dc->CarryIntoSnapshot(mark);
    dc->SaveData(false);
    dc->CheckSaveData(true);
}
}  // namespace

// Rebuilds the provider list from the direct children, at most one provider per child. The
// pointers are borrowed from those children, and their order decides which ready provider is used
// first.
void AdsController::OnRegistration() {
    dataPath = (engine::Runtime::Current().files().root() / FILE_NAME).string();
    adsController.clear();
    for (auto& child : gameObject().children())
        for (auto& c : child->components())
            if (auto* provider = dynamic_cast<sdk::IAdsInterface*>(c.get())) {
                adsController.push_back(provider);
                break;
            }
}

void AdsController::OnDestroy() {
    if (newDay_) frame::TimeManager::UnsubscribeNewDayEvent(newDay_);
    newDay_ = 0;
}

// A missing, unreadable or misshapen file leads to Reset, the missing one without an error in the
// log. The list is replaced only after the whole text has parsed, so a failed read leaves no
// half-filled counts.
void AdsController::LoadAdsData() {
    bool loaded = false;
    if (auto bytes = engine::ReadFile(dataPath)) {
        std::string why;
        auto text = ReadNrbfString(*bytes, &why);
        AdsDataCollection read;
        if (!text) {
            engine::Log::Error(LOG, "ads_data.dat is not readable (" + why + "); the counts start again");
        } else if (!engine::ReadJson(*text, read, "AdsDataCollection")) {
            engine::Log::Error(LOG, "ads_data.dat holds no count list; the counts start again");
        } else {
            adsDataCollection = std::move(read);
            loaded = true;
        }
    }
    if (!loaded) Reset();
    // A second load drops the earlier subscription first, or OnNewDay would run twice for one day.
    if (newDay_) frame::TimeManager::UnsubscribeNewDayEvent(newDay_);
    newDay_ = frame::TimeManager::SubscribeNewDayEvent([self = engine::Ref<AdsController>(this)] {
        if (auto* s = self.get()) s->OnNewDay();
    });
    // The records of the class's placements, the saved counts kept by name (the last of a name).
    const auto settings = Settings();
    // A saved list at least as long as the class's is kept as it is, even under other names: two
    // saved entries against one setting stay two. A shorter one is rebuilt in the class's order,
    // and saved names outside the class fall away.
    if (adsDataCollection.adsCollection.size() >= settings.size()) return;
    std::vector<AdsData> merged;
    for (const auto& s : settings) {
        AdsData d{s.adsName, 0, 0};
        for (const auto& old : adsDataCollection.adsCollection)
            if (old.adsName == s.adsName) d = old;
        merged.push_back(d);
    }
    adsDataCollection.adsCollection = std::move(merged);
}

void AdsController::Reset() {
    adsDataCollection = {};
    for (const auto& s : Settings()) adsDataCollection.adsCollection.push_back({s.adsName, 0, 0});
    Save();
}

void AdsController::Save() {
    std::string error;
    // Written whole: a shorter list never leaves an older one's bytes behind.
    if (!engine::WriteFileAtomic(dataPath, WriteNrbfString(engine::WriteJson(adsDataCollection)), &error))
        engine::Log::Error(LOG, "ads_data.dat could not be written: " + error);
}

// Searches from the back, so the last entry of a name counts, as in the merge above. The pointer
// leads into the vector and is good only until the list is replaced; it is null for a placement
// without an entry.
AdsData* AdsController::Record(const std::string& adsName) {
    for (auto it = adsDataCollection.adsCollection.rbegin(); it != adsDataCollection.adsCollection.rend(); ++it)
        if (it->adsName == adsName) return &*it;
    return nullptr;
}

data::AdsSetting AdsController::GetAdsSettingByName(const std::string& name) const {
    for (const auto& s : Settings())
        if (s.adsName == name) return s;
    return data::AdsSetting{};
}

// A placement without an entry is judged on a local zero record, so it starts with no ads watched
// and nothing is added to the list.
bool AdsController::CanShowAds(const std::string& adsName) {
    AdsData fresh{"default", 0, 0};
    AdsData* d = Record(adsName);
    if (!d) d = &fresh;
    const data::AdsSetting rule = GetAdsSettingByName(adsName);
    const int64_t now = Now();
    // A change of UTC day clears the cooldown along with the count. An ad watched at 23:59 with a
    // cooldown of 1800 seconds no longer blocks at 00:00.
    if (UtcDay(static_cast<double>(now)) != UtcDay(d->adsTimeStamp)) {
        d->adsCount = 0;
        d->adsTimeStamp = 0;
    }
    if (d->adsCount >= rule.adsQuota) return false;
    // The bound is inclusive: with a cooldown of 600, 599 seconds after the ad gives false and 600
    // gives true.
    return static_cast<double>(now) - d->adsTimeStamp >= rule.adsCooldown;
}

// The entry changes before the message goes out, so a subscriber that asks for the count gets the
// new one. A placement without an entry still sends the message and raises the preference.
void AdsController::OnWatchAdsCompleted(const std::string& adsName) {
    if (AdsData* d = Record(adsName)) {
        d->adsCount += 1;
        d->adsTimeStamp = static_cast<double>(Now());
    }
    if (auto* bus = frame::ManagerContainer::GetManager<frame::MessageManager>())
        bus->SendMessage(frame::Message(frame::QenMessageType::OnWatchAds));
    AddPref(ADS_WATCHED_TODAY);
    Save();
}

// Starts the cooldown without using up quota. The change stays in memory until something calls
// Save.
void AdsController::SetCoolDownAds(const std::string& adsName) {
    if (AdsData* d = Record(adsName)) d->adsTimeStamp = static_cast<double>(Now());
}

void AdsController::ResetAdsCount(const std::string& adsName) {
    if (AdsData* d = Record(adsName)) d->adsCount = 0;
}

int AdsController::GetAdsCount(const std::string& adsName) {
    AdsData* d = Record(adsName);
    return d ? d->adsCount : 0;
}

int AdsController::GetAdsCooldownSecond(const std::string& adsName) {
    AdsData* d = Record(adsName);
    const double left = (d ? d->adsTimeStamp : 0) + GetAdsSettingByName(adsName).adsCooldown - static_cast<double>(Now());
    return std::max(0, static_cast<int>(left));
}

// Whole minutes rounded down, but at least 1: 599 seconds left give 9, 59 give 1, and a cooldown
// that is over gives 1 too. Use GetAdsCooldownSecond or CanShowAds to learn whether it has ended.
int AdsController::GetAdsCooldown(const std::string& adsName) {
    AdsData* d = Record(adsName);
    const double left = (d ? d->adsTimeStamp : 0) + GetAdsSettingByName(adsName).adsCooldown - static_cast<double>(Now());
    return std::max(1, static_cast<int>(left / 60));
}

void AdsController::OnNewDay() {
    for (auto& d : adsDataCollection.adsCollection) {
        ResetAdsCount(d.adsName);
        d.adsTimeStamp = 0;
    }
}

bool AdsController::IsRewardVideoAdsReady() {
    if (data::DataController::IsVisiting()) return false;
    return std::any_of(adsController.begin(), adsController.end(), [](auto* p) { return p->IsVideoRewardAdsReady(); });
}

bool AdsController::IsInterstitialAdsReady() {
    if (data::DataController::IsVisiting()) return false;
    return std::any_of(adsController.begin(), adsController.end(), [](auto* p) { return p->IsInterstitialAdsReady(); });
}

// The totals rise by one per show and are compared for equality, so a milestone is reported as its
// total is reached. The counters rise even when no link is set.
void AdsController::Milestone(const std::string& adType) {
    auto& links = AdsMilestoneLinks::Get();
    std::string type = adType;
    std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::tolower(c); });
    if (type.find("inter") != std::string::npos) {
        const int total = AddPref(TOTAL_INTER);
        if (Contains({3, 5, 7, 10, 12, 15, 20, 25}, total) && links.LogWatchAds) links.LogWatchAds(total, "inter");
    } else if (type.find("reward") != std::string::npos) {
        const int total = AddPref(TOTAL_REWARD);
        if (Contains({3, 5, 7, 10, 12, 15, 20}, total) && links.LogWatchAds) links.LogWatchAds(total, "reward");
    }
    const int total = AddPref(TOTAL_ADS);
    if (Contains({10, 15, 20, 25, 35, 40, 50, 60}, total) && links.LogWatchTotalAds) links.LogWatchTotalAds(total);
}

// With no provider ready neither callback runs, so the caller asks IsRewardVideoAdsReady first;
// that method also holds the visiting test, which is not repeated here.
void AdsController::ShowVideoReward(std::function<void()> onUserEarnedReward, std::function<void()> onAdClosed) {
    for (auto* provider : adsController) {
        if (!provider->IsVideoRewardAdsReady()) continue;
        // The caller's callbacks may be moved inside the loop because the first ready provider
        // ends it with the return below.
        auto closed = [onAdClosed = std::move(onAdClosed)] {
            if (onAdClosed) onAdClosed();
            if (auto* audio = frame::ManagerContainer::GetManager<frame::AudioManager>()) audio->RestoreVolume();
        };
        Milestone("reward");
        auto earned = [onUserEarnedReward = std::move(onUserEarnedReward)] { RewardAndSave(onUserEarnedReward); };
        // Muted before the show: a provider that closes at once must find the sound muted to restore it.
        if (auto* audio = frame::ManagerContainer::GetManager<frame::AudioManager>()) audio->ForceMuteAll();
        provider->ShowVideoAds(std::move(earned), closed);
        engine::Runtime::Current().prefs().SetInt(ADS_FULL_TIMESTAMP, static_cast<int>(Now()));
        frame::TimeManager::State().loginTime = Now();
        return;
    }
}

// Exactly one provider is asked to show. The failure callback runs only when none was ready, and
// the sound is left alone here.
void AdsController::ShowInterstitial(std::function<void()> onSuccessShow, std::function<void()> onFailShow) {
    for (auto* provider : adsController) {
        if (!provider->IsInterstitialAdsReady()) continue;
        Milestone("inter");
        provider->ShowInterstitial(std::move(onSuccessShow));
        engine::Runtime::Current().prefs().SetInt(ADS_FULL_TIMESTAMP, static_cast<int>(Now()));
        frame::TimeManager::State().loginTime = Now();
        return;
    }
    if (onFailShow) onFailShow();
}

}  // namespace isle::shop
