// The in-house ad controller. Downloads go only to hosts the SDK allows, capped in size and time,
// through a temporary file renamed into place; creative names are reduced to a plain base name.
#include "engine/bounded_json.h"
#include "sdk/ads/ad_inhouse_controller.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/link_opener.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "sdk/ads/tovi_ads_views.h"
#include "sdk/core/tovi_behaviour.h"
#include "sdk/core/tovi_transport.h"
#include "sdk/core/uri_extension.h"
#include "sdk/core/utils.h"

namespace fs = std::filesystem;

namespace isle::sdk {
namespace {

constexpr const char* CLS = "AdInhouseController";

// The scheme, host and port of a url, as the SDK's roots are written; empty for anything else.
std::string OriginOf(const std::string& url) {
    auto uri = Uri::Parse(url);
    if (!uri) return "";
    // The port is written when it is not 0: 8443 adds ":8443", while 0 adds nothing.
    return uri->scheme + "://" + uri->host + (uri->port ? ":" + std::to_string(uri->port) : "");
}

}  // namespace

AdsStatics& AdsStatics::Current() { return engine::Runtime::Current().Get<AdsStatics>(); }

AdInhouseController* AdInhouseController::Instance() { return AdsStatics::Current().instance.get(); }

// Claims the single live place, sets the creative folder, then waits for a login before asking for
// settings. Without the SDK core it stays registered as the instance but starts no requests by
// itself.
void AdInhouseController::Awake() {
    auto& statics = AdsStatics::Current();
    // A second controller leaves before it subscribes, so its subscribed_ stays false and its
    // OnDestroy does not touch the login event.
    if (statics.instance && statics.instance.get() != this) {
        engine::GameObject::Destroy(&gameObject());
        return;
    }
    statics.instance = this;
    adsFolder = (engine::Runtime::Current().files().root() / FOLDER).string();
    auto* core = ToviBehaviour::GetInstance();
    if (!core) return;
    loginToken_ = ToviBehaviour::OnLoginSuccess().Subscribe([this] { SettingsStep(); });
    subscribed_ = true;
    // The login may have happened before this subscription, so the state is also asked for
    // directly.
    if (core->IsLoggedIn()) SettingsStep();
}

void AdInhouseController::OnDestroy() {
    if (subscribed_) ToviBehaviour::OnLoginSuccess().Unsubscribe(loginToken_);
    subscribed_ = false;
    auto& statics = AdsStatics::Current();
    // A duplicate being destroyed must not clear the place of the controller that is still live.
    if (statics.instance.get() == this) statics.instance = nullptr;
}

bool AdInhouseController::IsNetworkEnabled() const {
    return engine::Runtime::Current().reachability().Get() != engine::NetworkReachability::NotReachable;
}

// Fetches the ad settings, then tidies the folder, restores the saved store and, if the settings
// allow first requests, asks for the kinds that have no ready ad. It runs on each login signal,
// not just once.
void AdInhouseController::SettingsStep() {
    // The answer may come after this object is gone. The callback therefore holds a ref and checks
    // it instead of capturing this.
    engine::Ref<AdInhouseController> self(this);
    ToviAds::GetConfig([self](const ToviAds::AdsConfig& config) {
        auto* c = self.get();
        if (!c) return;
        c->CleanFolder(config.fileLimitCount);
        c->LoadStore();
        if (!config.enableFirstRequestAds) return;
        if (!c->adsStore.GetIconAd()) c->LoadAds(ToviAdsType::Icon);
        if (!c->adsStore.GetInterstitialAd()) c->LoadInterstitial();
        if (!c->adsStore.GetVideoAd()) c->LoadRewardedVideo();
    });
}

// Empties the folder in one go once the limit is reached, instead of removing the oldest files.
// With a limit of 20, 19 files stay and 20 are all deleted; a limit of 0 or less clears the folder
// whenever it holds a file. Subfolders are neither counted nor removed.
void AdInhouseController::CleanFolder(int32_t fileLimitCount) {
    std::error_code ec;
    if (!fs::is_directory(adsFolder, ec)) return;
    int64_t files = 0;
    for (const auto& e : fs::directory_iterator(adsFolder, ec)) files += e.is_regular_file(ec) ? 1 : 0;
    if (files < 1 || files < fileLimitCount) return;
    for (const auto& e : fs::directory_iterator(adsFolder, ec)) {
        if (e.is_regular_file(ec)) fs::remove(e.path(), ec);
    }
}

void AdInhouseController::LoadStore() {
    const std::string text = engine::Runtime::Current().prefs().GetString(keyData, "");
    if (text.empty()) return;
    try {
        // The store is assigned after the whole text has been parsed and converted, so an
        // unreadable text leaves the present store as it was.
        adsStore = engine::ParseJsonText(text).get<ToviAdsStore>();
    } catch (const std::exception& e) {
        LogUtil::LogError(std::string("stored in-house ads unreadable: ") + e.what());
    }
}

void AdInhouseController::SaveStore() {
    try {
        // The dump throws on text that is not valid UTF-8. The ads then stay usable in memory and
        // a warning is logged.
        engine::Runtime::Current().prefs().SetString(keyData, nlohmann::ordered_json(adsStore).dump());
    } catch (const std::exception& e) {
        engine::Log::Warn(CLS, std::string("in-house ads not stored: ") + e.what());
    }
}

// Drops the ready ads of this kind, then asks the server for a campaign. A creative already on
// disk enters the store at once; the others each start a download of their own and enter when it
// finishes.
void AdInhouseController::LoadAds(ToviAdsType type) {
    adsStore.ResetAds(type);
    engine::Ref<AdInhouseController> self(this);
    ToviAds::LoadAds(
        static_cast<int32_t>(type),
        [self](const Campaign& campaign) {
            auto* c = self.get();
            if (!c) return;
            for (AdsItem item : campaign.ads) {
                // The name comes from the server and becomes part of a file path, so it is reduced
                // before any path is built. A refused name skips that creative, and the rest of
                // the campaign goes on.
                auto name = AdsItem::SafeFileName(item.name);
                if (!name) {
                    engine::Log::Warn(CLS, "creative refused, its name would leave " + std::string(FOLDER) + "/");
                    continue;
                }
                item.name = *name;
                std::error_code ec;
                if (fs::is_regular_file(fs::path(c->adsFolder) / item.name, ec)) {
                    c->adsStore.UpdateAdsData(campaign, item, c->adsFolder);
                } else {
                    c->StartCoroutine(c->Download(campaign, item));
                }
            }
        },
        [](int64_t, const std::string&) {});
}

// Campaign and item are taken by value because the coroutine lives on across frames, after the
// callback's arguments and the loop's item are gone. Each failure logs its reason and ends without
// touching the store.
engine::Task AdInhouseController::Download(Campaign campaign, AdsItem item) {
    auto* core = ToviBehaviour::GetInstance();
    if (!core) co_return;
    // The check comes before any request is made. An empty answer means the host is allowed;
    // anything else is the reason for the refusal.
    const std::string why = ToviStatics::Current().roots.WhyRefused(OriginOf(item.url));
    if (!why.empty()) {
        LogUtil::LogError("creative " + item.name + " not fetched: " + why);
        co_return;
    }
    WebRequest request;
    request.url = item.url;
    request.timeoutSeconds = DOWNLOAD_TIMEOUT_SECONDS;
    auto exchange = WebExchange::Start(core->GetSharedState(), std::move(request));
    while (!exchange->done) co_await engine::NextFrame{};
    const WebResponse& response = exchange->response;
    if (!response.ok()) {
        LogUtil::LogError("creative " + item.name + " not fetched: " +
                          (response.error.empty() ? "HTTP " + std::to_string(response.status) : response.error));
        co_return;
    }
    // The limit itself still passes: 32 * 1024 * 1024 is 33554432 bytes, and one byte more is
    // refused.
    if (response.body.size() > MAX_CREATIVE_BYTES) {
        LogUtil::LogError("creative " + item.name + " refused: larger than " + std::to_string(MAX_CREATIVE_BYTES) +
                          " bytes");
        co_return;
    }
    try {
        fs::create_directories(adsFolder);
        const fs::path target = fs::path(adsFolder) / item.name;
        // The temporary file sits in the same folder as its target, so the rename stays within one
        // file system.
        const fs::path part = target.string() + ".part";
        {
            // The inner block closes the stream before the rename, which also makes the buffered
            // bytes reach the file under its temporary name.
            std::ofstream out(part, std::ios::binary | std::ios::trunc);
            out.write(response.body.data(), static_cast<std::streamsize>(response.body.size()));
            // Catches a failed open as well as a failed write, since both leave the stream in a
            // failed state.
            if (!out) throw std::runtime_error("cannot write " + part.string());
        }
        fs::rename(part, target);
        // The store learns of the creative after the rename, so a failure while writing cannot
        // leave an entry for a half-written file.
        adsStore.UpdateAdsData(campaign, item, adsFolder);
        SaveStore();
    } catch (const std::exception& e) {
        engine::Log::Warn(CLS, std::string("creative not stored: ") + e.what());
    }
}

// Passes the ready ad to the opener and reports the show to the ad server, or raises the load-fail
// event if there is none. Both paths end by loading the next ad of the kind, so a miss now also
// prepares a later try.
void AdInhouseController::ShowAd(ToviAdsType type, OpenCallback onOpen) {
    auto& statics = AdsStatics::Current();
    // This is a copy, so it stays valid when the load at the end resets the store.
    auto ad = GetAdsData(type);
    if (!ad) {
        statics.OnAdLoadFailEvent.Invoke("Load Ad " + ToString(type) + " failed");
    } else {
        if (onOpen) {
            try {
                onOpen(*ad);
            } catch (const std::exception& e) {
                statics.OnAdOpenFailEvent.Invoke(*ad, e.what());
            }
        }
        ToviAds::ActionAds(static_cast<int32_t>(ActionAdsData::AdsActionType::Show), static_cast<int32_t>(ad->type),
                           ad->id, {}, {});
    }
    LoadAds(type);
}

void AdInhouseController::ShowInterstitial(std::function<void()> onClose) {
    // Capturing this is enough here, because ShowAd runs the callback before it returns.
    OnShowInterstitialAd([this, onClose](const ToviAdsData& ad) {
        // The template follows the ad's own kind and not the screen's present orientation.
        auto* tpl = (ad.type == ToviAdsType::AdFullLandscape ? landscapeInterstitialAdsTemplate
                                                               : verticalInterstitialAdsTemplate)
                        .get();
        // The throw is caught in ShowAd, which turns a missing template into an open-fail event
        // carrying this message.
        if (!tpl) throw std::runtime_error("no interstitial template");
        ToviInterstitialAds::Spawn(*tpl, ad, onClose);
    });
}

// Works like the interstitial, but the view receives two callbacks, one for the reward and one for
// closing.
void AdInhouseController::ShowVideoAds(std::function<void()> onReward, std::function<void()> onClose) {
    OnShowVideoAd([this, onReward, onClose](const ToviAdsData& ad) {
        auto* tpl = (ad.type == ToviAdsType::VideoAdLandscape ? landscapeVideoAdsTemplate : verticalVideoAdsTemplate).get();
        if (!tpl) throw std::runtime_error("no video template");
        ToviVideoAds::Spawn(*tpl, ad, onReward, onClose);
    });
}

// Listeners hear of the click before the link is opened.
void AdInhouseController::OnClickAd(const ToviAdsData& ad) {
    AdsStatics::Current().OnAdClickEvent.Invoke(ad);
    engine::LinkOpener::Get().OpenURL(ad.urlRedirect);
}

void AdInhouseController::OnCLoseAd(const ToviAdsData& ad) { AdsStatics::Current().OnAdCloseEvent.Invoke(ad); }

void ToviAdsEventController::Awake() {
    auto& statics = AdsStatics::Current();
    // The lambdas below copy this helper, since they run long after Awake has returned and its
    // locals are gone.
    auto text = [](const ToviAdsData& ad) { return nlohmann::ordered_json(ad).dump(); };
    statics.OnAdClickEvent.Subscribe([text](const ToviAdsData& ad) { LogUtil::Log("Click Ad: " + text(ad)); });
    statics.OnAdOpenedEvent.Subscribe([text](const ToviAdsData& ad) { LogUtil::Log("Opened Ad: " + text(ad)); });
    statics.OnAdCloseEvent.Subscribe([text](const ToviAdsData& ad) { LogUtil::Log("Close Ad: " + text(ad)); });
    statics.OnAdLoadFailEvent.Subscribe([](const std::string& error) { LogUtil::LogError(error); });
    statics.OnAdOpenFailEvent.Subscribe([](const ToviAdsData& ad, const std::string& error) {
        LogUtil::LogError("Open Ad " + ad.fileName + " fail: " + error);
    });
}

}  // namespace isle::sdk
