// The cross-promotion provider. Creatives live in a folder of their own under plain names only, and come
// only over http(s) from the campaign server's host or the hosts the settings add, capped in size and
// time and written whole under a temporary name, so no answer can reach the player's save.
#include "engine/bounded_json.h"
#include "shop/zarvo_ads.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/picture_header.h"
#include "engine/scene.h"
#include "engine/ui_widgets.h"
#include "engine/video_player.h"
#include "sdk/ads/ad_inhouse_controller.h"
#include "sdk/ads/tovi_ads.h"
#include "sdk/ads/tovi_ads_views.h"
#include "sdk/core/domain_helper.h"
#include "sdk/core/tovi_behaviour.h"
#include "sdk/core/tovi_settings.h"
#include "sdk/core/tovi_transport.h"
#include "sdk/core/uri_extension.h"
#include "shop/nrbf_string.h"

namespace fs = std::filesystem;

namespace isle::shop {
namespace {

// Fetches a list of ad campaigns, keeps their creatives on disk and shows them as interstitials,
// videos and icons. Start reads the settings, then Run loads the cached list, asks the server for
// a new one, saves it and downloads the creatives of campaigns that are new or incomplete. Showing
// works from disk: an element is offered only when its file exists, and Spawn hands it to a copy
// of a view template. Views find the controller through the one instance held here, and report
// showings and clicks back through UpdateAdsCampaign.
struct ZarvoState {
    engine::Ref<ZarvoAdsController> instance;
};

// The same number goes into the list request and the reports, so both must keep using this
// function. Any platform but Android gets 2.
int Os() {
#ifdef __ANDROID__
    return 1;
#else
    return 2;
#endif
}

int KindNumber(const std::string& type) {
    // Stays 0 when the text does not begin with a number, as from_chars leaves its target alone on
    // failure; "3" gives 3.
    int v = 0;
    std::from_chars(type.data(), type.data() + type.size(), v);
    return v;
}

// A missing or null field becomes empty text and an integer its decimal form, so an id of 42 reads
// as "42". Any other type throws, which makes ParseCampaigns reject the whole list.
std::string Text(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return "";
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number_integer()) return std::to_string(it->get<int64_t>());
    throw std::invalid_argument(std::string(key) + " is not a string");
}

// Returns null when there is no SDK core, which callers must check. Otherwise the caller holds the
// exchange and polls its done flag frame by frame.
std::shared_ptr<sdk::WebExchange> Send(sdk::WebRequest request) {
    auto* core = sdk::ToviBehaviour::GetInstance();
    if (!core) return nullptr;
    return sdk::WebExchange::Start(core->GetSharedState(), std::move(request));
}

std::string ErrorText(const sdk::WebResponse& r) {
    // The transport's own error text wins; without one the status is given, such as "HTTP 404".
    return r.error.empty() ? "HTTP " + std::to_string(r.status) : r.error;
}

}  // namespace

// Reads both the server's answer and the cached text, so a change here affects both. It gives a
// whole list or nothing: one bad entry fails it all, with the reason in why if the caller passed
// one.
std::optional<AdsCampaignCollection> ParseCampaigns(const std::string& text, std::string* why) {
    try {
        const auto j = engine::ParseJsonText(text);
        if (!j.is_object()) throw std::invalid_argument("not a JSON object");
        AdsCampaignCollection out;
        out.code = j.contains("code") && j["code"].is_number_integer() ? j["code"].get<int>() : 0;
        auto result = j.find("result");
        // An absent or null result is kept apart from an empty list: Run ignores the first and
        // keeps the cache, but lets the second replace it.
        if (result == j.end() || result->is_null()) return out;
        if (!result->is_array()) throw std::invalid_argument("result is not a list");
        out.result.emplace();
        for (const auto& c : *result) {
            // A missing time reads as 0, while one that is not a number throws and ends the parse.
            AdsCampaign campaign{Text(c, "id"), Text(c, "pknId"), Text(c, "targetUrl"), {}, c.value("time", int64_t{0})};
            for (const auto& e : c.value("arrImages", nlohmann::json::array()))
                campaign.arrImages.push_back({Text(e, "type"), Text(e, "url"), Text(e, "name"), Text(e, "targetUrl"),
                                              Text(e, "pknId"), Text(e, "id")});
            out.result->push_back(std::move(campaign));
        }
        return out;
    } catch (const std::exception& e) {
        if (why) *why = e.what();
        return std::nullopt;
    }
}

// The counterpart of ParseCampaigns: field names must match on both sides, or a cached list would
// lose values when read back.
std::string WriteCampaigns(const AdsCampaignCollection& collection) {
    nlohmann::ordered_json j;
    j["code"] = collection.code;
    if (collection.result) {
        j["result"] = nlohmann::ordered_json::array();
        for (const auto& c : *collection.result) {
            nlohmann::ordered_json cj;
            cj["id"] = c.id;
            cj["pknId"] = c.pknId;
            cj["targetUrl"] = c.targetUrl;
            cj["arrImages"] = nlohmann::ordered_json::array();
            for (const auto& e : c.arrImages)
                cj["arrImages"].push_back({{"type", e.type}, {"url", e.url}, {"name", e.name},
                                           {"targetUrl", e.targetUrl}, {"pknId", e.pknId}, {"id", e.id}});
            cj["time"] = c.time;
            j["result"].push_back(std::move(cj));
        }
    } else {
        j["result"] = nullptr;
    }
    // The replace handler swaps invalid UTF-8 for the replacement character; the default one would
    // throw on a stray byte in a server's text.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

ZarvoAdsController* ZarvoAdsController::Instance() {
    return engine::Runtime::Current().Get<ZarvoState>().instance.get();
}

void ZarvoAdsController::Awake() {
    auto& state = engine::Runtime::Current().Get<ZarvoState>();
    // The first controller to wake keeps the place; a later one does not take it over.
    if (!state.instance) state.instance = this;
    folder = (engine::Runtime::Current().files().root() / FOLDER).string();
    dataPath = (engine::Runtime::Current().files().root() / FILE_NAME).string();
}

void ZarvoAdsController::OnDestroy() {
    auto& state = engine::Runtime::Current().Get<ZarvoState>();
    // Only the registered controller clears the entry, so destroying a second one leaves the first
    // reachable.
    if (state.instance.get() == this) state.instance = nullptr;
}

void ZarvoAdsController::ReadSettings() {
    nlohmann::json s = nlohmann::json::object();
    if (auto text = engine::Runtime::Current().assets().Get(sdk::ToviSettings::ASSET_KEY)) {
        try {
            // If the parse throws, s keeps its empty object, and the lookups below fall to their
            // defaults.
            s = engine::ParseJsonText(*text);
        } catch (const std::exception& e) {
            engine::Log::Error(LOG, std::string("the SDK settings are unreadable: ") + e.what());
        }
    }
    // A key that is missing or holds something other than a string gives empty text, not an
    // exception.
    auto text = [&](const char* key) {
        auto it = s.find(key);
        return it != s.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    std::string root = text("campaignRoot");
    if (root.empty()) root = sdk::DomainHelper::Current().domainAds();
    while (!root.empty() && root.back() == '/') root.pop_back();
    // Trailing slashes are stripped by now, so the joined addresses have a single slash before
    // "api".
    GET_ADS_LIST_URL = root + "/api/camp/get?appId=";
    UPDATE_CAMP_URL = root + "/api/camp/update";
    zarvoAppKey = text("campaignAppKey");
    androidPackageName = text("campaignPackageName");
    iOSAppStoreId = text("campaignStoreId");
    // Cleared first, so reading the settings again does not pile up old hosts.
    hosts_.clear();
    // The campaign server's own host is allowed without being listed. If root does not parse, only
    // the hosts from the settings remain.
    if (auto uri = sdk::Uri::Parse(root)) hosts_.push_back(uri->host);
    if (auto it = s.find("campaignHosts"); it != s.end() && it->is_array())
        for (const auto& h : *it)
            if (h.is_string()) hosts_.push_back(h.get<std::string>());
}

void ZarvoAdsController::Start() {
    // Must come before Run, which uses the key and the addresses built here.
    ReadSettings();
    StartCoroutine(Run());
}

// Gives the one path used for writing, checking and showing a creative. An empty result means the
// name is refused, and callers must test for it before touching the disk.
std::string ZarvoAdsController::FileOf(const AdsElement& element) const {
    // A plain name only: one with a folder part is refused, not cut to its base.
    auto safe = sdk::AdsItem::SafeFileName(element.name);
    if (!safe || *safe != element.name) return "";
    return (fs::path(folder) / element.name).string();
}

// An empty answer means the address may be fetched. Hosts are compared whole, so a subdomain of an
// allowed host is refused unless it is listed itself.
std::string ZarvoAdsController::WhyRefused(const std::string& url) const {
    auto uri = sdk::Uri::Parse(url);
    if (!uri) return "not an http(s) address";
    if (std::find(hosts_.begin(), hosts_.end(), uri->host) == hosts_.end())
        return "host " + uri->host + " is not the campaign server's";
    return "";
}

void ZarvoAdsController::ReadCache() {
    // Set before the file is read, so a missing or damaged cache still leaves a usable list with
    // no campaigns in it.
    campaigns = AdsCampaignCollection{};
    auto bytes = engine::ReadFile(dataPath);
    if (!bytes) return;
    std::string why;
    // Two layers are undone here: the binary wrapper around one string, then the JSON within it.
    // Whichever fails leaves its reason in why.
    auto text = ReadNrbfString(*bytes, &why);
    std::optional<AdsCampaignCollection> read;
    if (text) read = ParseCampaigns(*text, &why);
    if (!read) {
        engine::Log::Error(LOG, std::string(FILE_NAME) + " is damaged (" + why + "); the list starts empty");
        return;
    }
    campaigns = std::move(*read);
}

void ZarvoAdsController::WriteCache() {
    std::string error;
    // Written whole: a shorter list never leaves an older one's bytes behind.
    if (!campaigns || !engine::WriteFileAtomic(dataPath, WriteNrbfString(WriteCampaigns(*campaigns)), &error))
        engine::Log::Error(LOG, std::string(FILE_NAME) + " could not be written: " + error);
}

bool ZarvoAdsController::FullyCached(const AdsCampaign& campaign) const {
    std::error_code ec;
    // A campaign without creatives counts as complete, since all_of is true for an empty range. A
    // refused name never counts as present.
    return std::all_of(campaign.arrImages.begin(), campaign.arrImages.end(), [&](const AdsElement& e) {
        const std::string file = FileOf(e);
        // The overload with an error code does not throw; a file that cannot be examined counts as
        // missing.
        return !file.empty() && fs::is_regular_file(file, ec);
    });
}

bool ZarvoAdsController::IsNew(const AdsCampaign& campaign) const {
    if (!campaigns || !campaigns->result) return true;
    // Both id and time must match. A cached id 7 with time 100 makes an answer with id 7 and time
    // 200 new, so its creatives are fetched again even if files of those names exist.
    return std::none_of(campaigns->result->begin(), campaigns->result->end(),
                        [&](const AdsCampaign& c) { return c.id == campaign.id && c.time == campaign.time; });
}

engine::Task ZarvoAdsController::Run() {
    if (zarvoAppKey.empty()) engine::Log::Error(LOG, "the campaign server's app key is not set");
    if (androidPackageName.empty()) engine::Log::Error(LOG, "the package name is not set");
    co_await engine::WaitRealtime{START_DELAY_SECONDS};
    // Loaded ahead of the request, so cached creatives can be shown while the server is awaited or
    // when it does not answer.
    ReadCache();
    sdk::WebRequest request;
    request.url = GET_ADS_LIST_URL + sdk::UriExtension::PercentEncode(zarvoAppKey) + "&os=" + std::to_string(Os());
    request.timeoutSeconds = sdk::AdInhouseController::DOWNLOAD_TIMEOUT_SECONDS;
    auto exchange = Send(std::move(request));
    if (!exchange) {
        engine::Log::Error(LOG, "no SDK core to reach the campaign server");
        co_return;
    }
    while (!exchange->done) co_await engine::NextFrame{};
    if (!exchange->response.ok()) {
        engine::Log::Error(LOG, ErrorText(exchange->response));
        co_return;
    }
    std::string why;
    auto answer = ParseCampaigns(exchange->response.body, &why);
    if (!answer) {
        engine::Log::Error(LOG, "the campaign list is not readable: " + why);
        co_return;
    }
    // An answer without a list leaves the cached campaigns in place.
    if (!answer->result) co_return;
    std::vector<AdsCampaign> chosen;
    // Has to run while campaigns still holds the old list; after the move below, no campaign would
    // look new. The entries are copies, as the answer is moved away.
    for (const auto& c : *answer->result)
        if (IsNew(c) || !FullyCached(c)) chosen.push_back(c);
    campaigns = std::move(*answer);
    // Saved before the downloads. If they are cut short, the next run finds the files missing
    // through FullyCached and chooses those campaigns again.
    WriteCache();
    for (const auto& c : chosen)
        for (const auto& e : c.arrImages) co_await Download(e);
}

// The element is taken by value, so the coroutine keeps its own copy while it waits across frames.
engine::Task ZarvoAdsController::Download(AdsElement element) {
    const std::string file = FileOf(element);
    if (file.empty()) {
        engine::Log::Warn(LOG, "creative refused: its name is not a plain file name");
        co_return;
    }
    // The name and the host are both checked before a request is made, so a refused creative costs
    // no traffic.
    if (const std::string why = WhyRefused(element.url); !why.empty()) {
        engine::Log::Warn(LOG, "creative " + element.name + " not fetched: " + why);
        co_return;
    }
    sdk::WebRequest request;
    request.url = element.url;
    request.timeoutSeconds = sdk::AdInhouseController::DOWNLOAD_TIMEOUT_SECONDS;
    auto exchange = Send(std::move(request));
    if (!exchange) co_return;
    while (!exchange->done) co_await engine::NextFrame{};
    const auto& response = exchange->response;
    if (!response.ok()) {
        engine::Log::Error(LOG, ErrorText(response));
        co_return;
    }
    // Checked on the received body, before anything reaches the disk.
    if (response.body.size() > sdk::AdInhouseController::MAX_CREATIVE_BYTES) {
        engine::Log::Error(LOG, "creative " + element.name + " refused: larger than " +
                                    std::to_string(sdk::AdInhouseController::MAX_CREATIVE_BYTES) + " bytes");
        co_return;
    }
    std::error_code ec;
    // An error is not looked at here; without the folder, the write below fails and logs it.
    fs::create_directories(folder, ec);
    std::string error;
    // Other methods take the mere presence of the file as proof that it is complete, so it must
    // not be written in pieces.
    if (!engine::WriteFileAtomic(file, response.body, &error)) engine::Log::Error(LOG, "Fail to cache ads" + error);
}

std::vector<AdsElement> ZarvoAdsController::GetAdsElementWithType(const std::string& type) const {
    std::vector<AdsElement> out;
    if (!campaigns || !campaigns->result) return out;
    std::error_code ec;
    for (const auto& c : *campaigns->result)
        for (AdsElement e : c.arrImages) {
            if (e.type != type) continue;
            const std::string file = FileOf(e);
            if (file.empty() || !fs::is_regular_file(file, ec)) continue;
            // The campaign's own values replace the element's, because the id is later sent as
            // campId in the reports and has to name the campaign.
            e.targetUrl = c.targetUrl;
            e.id = c.id;
            e.pknId = c.pknId;
            out.push_back(std::move(e));
        }
    return out;
}

std::vector<AdsElement> ZarvoAdsController::Available(std::initializer_list<const char*> kinds) const {
    std::vector<AdsElement> out;
    for (const char* kind : kinds) {
        auto part = GetAdsElementWithType(kind);
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

// Asks for a creative on disk and also for a network, even though the creative itself is read from
// the disk.
bool ZarvoAdsController::IsInterstitialAdsReady() {
    return !Available({KIND_INTER_LANDSCAPE, KIND_INTER_PORTRAIT}).empty() &&
           engine::Runtime::Current().reachability().Get() != engine::NetworkReachability::NotReachable;
}

bool ZarvoAdsController::IsVideoRewardAdsReady() {
    return !Available({KIND_VIDEO_LANDSCAPE, KIND_VIDEO_PORTRAIT}).empty() &&
           engine::Runtime::Current().reachability().Get() != engine::NetworkReachability::NotReachable;
}

// Run fetches the creatives, so there is nothing to load on request; calling this or
// LoadInterstitial throws.
void ZarvoAdsController::LoadRewardedVideo() { throw std::logic_error("ZarvoAdsController loads no rewarded video"); }
void ZarvoAdsController::LoadInterstitial() { throw std::logic_error("ZarvoAdsController loads no interstitial"); }

engine::GameObject* ZarvoAdsController::Spawn(const engine::Ref<engine::GameObject>& tpl, const AdsElement& element) {
    auto* original = tpl.get();
    if (!original) {
        engine::Log::Error(LOG, "no view template for kind " + element.type);
        return nullptr;
    }
    auto* copy = engine::Runtime::Current().scenes().Instantiate(*original);
    if (!copy) return nullptr;
    copy->name = original->name + "(Clone)";  // told apart from its template
    engine::GameObject::DontDestroyOnLoad(copy);
    // The element is set while the copy is still inactive, so the view already knows its creative
    // when it is switched on.
    for (auto& c : copy->components())
        if (auto* view = dynamic_cast<ZarvoAdsView*>(c.get())) view->adsData = element;
    copy->SetActive(true);
    return copy;
}

size_t ZarvoAdsController::Pick(size_t count) {
    // Below two entries there is no choice to make. It also keeps count - 1 from wrapping round at
    // zero; the 0 returned then is no valid index, so callers check for an empty list first.
    return count < 2 ? 0 : std::uniform_int_distribution<size_t>(0, count - 1)(picks_);
}

void ZarvoAdsController::ShowInterstitial(std::function<void()> onAdClosed) {
    const auto list = Available({KIND_INTER_LANDSCAPE, KIND_INTER_PORTRAIT});
    if (!list.empty()) {
        // Drawn evenly over both shapes together: with three landscape creatives and one portrait,
        // the portrait comes up one time in four. The template then follows the chosen type.
        adsData = list[Pick(list.size())];
        Spawn(adsData.type == KIND_INTER_LANDSCAPE ? landscapeInterstitialAdsTemplate : verticalInterstitialAdsTemplate,
              adsData);
        UpdateAdsCampaign(adsData.id, Shown, adsData.type);
    }
    if (onAdClosed) onAdClosed();
}

void ZarvoAdsController::ShowVideoAds(std::function<void()> onUserEarnedReward, std::function<void()> onAdClosed) {
    const auto list = Available({KIND_VIDEO_LANDSCAPE, KIND_VIDEO_PORTRAIT});
    // With no video on disk neither callback is run, so ask IsVideoRewardAdsReady beforehand.
    if (list.empty()) return;
    adsData = list[Pick(list.size())];
    auto* go = Spawn(adsData.type == KIND_VIDEO_LANDSCAPE ? landscapeVideoAdsTemplate : verticalVideoAdsTemplate, adsData);
    if (auto* view = go ? go->GetComponent<ZarvoVideoAds>() : nullptr) {
        // The view now owns both callbacks and runs them from its Close.
        view->onCloseAndReward = std::move(onUserEarnedReward);
        view->onClose = std::move(onAdClosed);
    }
    UpdateAdsCampaign(adsData.id, Shown, adsData.type);
}

void ZarvoAdsController::UpdateAdsCampaign(const std::string& campId, int act, const std::string& type) {
    nlohmann::ordered_json body;
    body["appId"] = zarvoAppKey;
    body["deviceId"] = engine::Runtime::Current().device().deviceUniqueIdentifier;
    body["campId"] = campId;
    body["os"] = Os();
    body["act"] = act;
    body["type"] = KindNumber(type);
    sdk::WebRequest request;
    request.url = UPDATE_CAMP_URL;
    request.method = "POST";
    request.headers.emplace_back("Content-Type", "application/json");
    request.body = body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    request.timeoutSeconds = sdk::AdInhouseController::DOWNLOAD_TIMEOUT_SECONDS;
    auto exchange = Send(std::move(request));
    if (!exchange) return;
    // The exchange is passed as a parameter, not captured: parameters live in the coroutine's
    // frame, whereas captures would die with the temporary lambda at the first wait. The outcome
    // is only logged, and a failed report is not repeated.
    StartCoroutine([](std::shared_ptr<sdk::WebExchange> ex) -> engine::Task {
        while (!ex->done) co_await engine::NextFrame{};
        engine::Log::Info(LOG, "Status Code: " + std::to_string(ex->response.status));
    }(std::move(exchange)));
}

// ---- views

void ZarvoAdsView::OnApplicationPause(bool paused) {
    if (paused || !shouldUpdateAdsStatus) return;
    // Lowered before the report, so one click is counted once however often the app is paused and
    // resumed.
    shouldUpdateAdsStatus = false;
    if (auto* c = ZarvoAdsController::Instance()) c->UpdateAdsCampaign(adsData.id, ZarvoAdsController::Clicked, adsData.type);
}

// The picture part is hidden when the file is missing or cannot be decoded. The icon relies on the
// returned value to decide whether to report a showing.
bool ZarvoAdsView::ShowPicture() {
    bool shown = false;
    auto* c = ZarvoAdsController::Instance();
    const std::string file = c ? c->FileOf(adsData) : "";
    if (!file.empty()) {
        if (auto bytes = engine::ReadFile(file)) {
            engine::Texture2D picture;
            std::string error;
            shown = picture.LoadImage(*bytes, &error);
            if (!shown) engine::Log::Warn(ZarvoAdsController::LOG, "creative " + adsData.name + " unreadable: " + error);
        }
    }
    Show(Part("Picture"), shown);
    return shown;
}

engine::Task ZarvoAdsView::CountDown(float waitTime, float* elapsed, bool decimal) {
    return sdk::AdCountDown(gameObject(), waitTime, elapsed, [decimal](float left) {
        // With 4.7 seconds left this gives "4"; the decimal form below gives "4.7".
        if (!decimal) return std::to_string(static_cast<int>(std::floor(left)));
        char buf[32];
        return std::string(buf, std::to_chars(buf, buf + sizeof buf, left).ptr);
    }, true);
}

void ZarvoInterstitialAds::Start() { StartCoroutine(Run()); }

engine::Task ZarvoInterstitialAds::Run() {
    ShowPicture();
    co_await CountDown(waitTime, &eslapseTime, false);
}

void ZarvoInterstitialAds::Close() { engine::GameObject::Destroy(&gameObject()); }

void ZarvoVideoAds::Start() { StartCoroutine(Run()); }

engine::Task ZarvoVideoAds::Run() {
    auto* c = ZarvoAdsController::Instance();
    const std::string file = c ? c->FileOf(adsData) : "";
    std::error_code ec;
    if (!file.empty() && fs::is_regular_file(file, ec))
        if (auto* go = Part("Video"))
            if (auto* player = go->GetComponent<engine::VideoPlayer>()) {
                player->clip = file;
                player->Play();
            }
    // Hidden for the length of the countdown and shown again when it ends.
    Show(Part("InstallButton"), false);
    co_await CountDown(waitTime, &eslapseTime, true);
    Show(Part("InstallButton"), true);
}

void ZarvoVideoAds::Close() {
    // Callbacks and elapsed time are taken out of the view before it is destroyed, as its fields
    // must not be relied on afterwards.
    auto reward = std::move(onCloseAndReward);
    auto close = std::move(onClose);
    // One second short of the full time is enough. With a wait of 30, an elapsed 29.5 earns the
    // reward and exactly 29 does not.
    const bool earned = eslapseTime > waitTime - 1;
    engine::GameObject::Destroy(&gameObject());
    // The reward comes before the close notice, so whoever handles the close finds it already
    // given.
    if (earned && reward) reward();
    if (close) close();
}

void ZarvoAdsIcon::Awake() {
    if (auto* button = gameObject().GetComponent<engine::Button>())
        button->onClick.AddListener([self = engine::Ref<ZarvoAdsIcon>(this)] {
            if (auto* icon = self.get()) icon->OnClickAds();
        });
}

void ZarvoAdsIcon::OnEnable() {
    auto* c = ZarvoAdsController::Instance();
    auto list = c ? c->GetAdsElementWithType(ZarvoAdsController::KIND_ICON) : std::vector<AdsElement>{};
    if (!list.empty()) {
        // A new draw on each enable, so the icon can change its campaign whenever it is shown
        // again.
        adsData = list[c->Pick(list.size())];
        if (ShowPicture()) {
            c->UpdateAdsCampaign(adsData.id, ZarvoAdsController::Shown, adsData.type);
            return;
        }
    }
    // Only the picture hides: the icon stays enabled-able, so a later enable shows a campaign come since.
    adsData = {};
    Show(Part("Picture"), false);
}

// ---- templates

void ZarvoAdsView::Bind(bool withClose) {
    // Bound on each copy: a template's listeners would reach the template, not the copy.
    engine::Ref<ZarvoAdsView> self(this);
    auto on = [&](const char* part, std::function<void(ZarvoAdsView&)> fn) {
        // A part that is absent or has no button is passed over. That lets interstitials, built
        // without an InstallButton, share this method with the videos.
        auto* go = Part(part);
        auto* button = go ? go->GetComponent<engine::Button>() : nullptr;
        if (!button) return;
        // The listener holds a weak-style reference checked at each press, and its own copy of fn,
        // since both outlive this call.
        button->onClick.AddListener([self, fn] {
            if (auto* v = self.get()) fn(*v);
        });
    };
    on("Click", [](ZarvoAdsView& v) { v.OnClickAds(); });
    on("InstallButton", [](ZarvoAdsView& v) { v.OnClickAds(); });
    if (withClose) on("CloseButton", [](ZarvoAdsView& v) { v.Close(); });
}

void ZarvoInterstitialAds::Awake() { Bind(true); }
void ZarvoVideoAds::Awake() { Bind(true); }

namespace {
constexpr int VIEW_SORTING_ORDER = 1000;

template <class View>
engine::GameObject* BuildView(engine::GameObject& parent, const char* name, bool video, bool landscape) {
    auto* go = engine::GameObject::Create(name, &parent);
    // Switched off before any component is added, so the template does not start as an ad; Spawn
    // turns on the copies alone.
    go->SetActive(false);
    const engine::Vec2 screen = landscape ? engine::Vec2{1920, 1080} : engine::Vec2{1080, 1920};
    go->AddComponent<engine::RectTransform>()->SetSize(screen);
    // A canvas of its own over every panel of the island (the sign-in overlay's included): the ad is
    // the screen's until it is closed, and only its own buttons take the finger.
    go->AddComponent<engine::CanvasScaler>();
    go->AddComponent<engine::Canvas>()->sortingOrder = VIEW_SORTING_ORDER;
    go->AddComponent<engine::Image>();  // takes the presses over the game
    go->AddComponent<View>();
    auto* click = engine::GameObject::Create("Click", go);
    click->AddComponent<engine::RectTransform>()->SetSize(screen);
    click->AddComponent<engine::Button>();
    if (video) {
        // The clip is not known until the view's Run assigns it, so playing must wait for that.
        engine::GameObject::Create("Video", click)->AddComponent<engine::VideoPlayer>()->playOnAwake = false;
    } else {
        auto* picture = engine::GameObject::Create("Picture", click);
        picture->AddComponent<engine::RectTransform>()->SetSize(screen);
        picture->AddComponent<engine::Image>();
    }
    // The close button and the countdown that keeps it away share the screen's top-right corner, whichever
    // way the creative is shaped.
    auto corner = [](engine::GameObject& part) {
        auto* rect = part.AddComponent<engine::RectTransform>();
        // Anchors and pivot all sit at the top right, so offsets count inwards from that corner.
        // With size 96 and offset -32, the part covers 32 to 128 units from the right and top
        // edges.
        rect->anchorMin = rect->anchorMax = rect->pivot = {1, 1};
        rect->sizeDelta = {96, 96};
        rect->SetAnchoredPosition({-32, -32});
    };
    auto* close = engine::GameObject::Create("CloseButton", go);
    corner(*close);
    close->AddComponent<engine::Image>();
    close->AddComponent<engine::Button>();
    auto* circle = engine::GameObject::Create("CountDownCircle", go);
    corner(*circle);
    circle->AddComponent<engine::Image>();
    auto* text = engine::GameObject::Create("CountDownText", circle);
    text->AddComponent<engine::RectTransform>()->SetSize({96, 96});
    text->AddComponent<engine::Text>();
    if (video) {
        auto* install = engine::GameObject::Create("InstallButton", go);
        install->AddComponent<engine::RectTransform>()->SetSize({400, 120});
        // Placed 200 units above the lower edge, counted from the centre: y is -760 in portrait
        // (-960 + 200) and -340 in landscape (-540 + 200).
        install->transform().localPosition = {0, -screen.y / 2 + 200, 0};
        install->AddComponent<engine::Image>();
        install->AddComponent<engine::Button>();
    }
    return go;
}
}  // namespace

// Has to run before the first ad is shown, since Spawn finds no template otherwise and returns
// null. The part names given in BuildView are those the views look up, so rename them on both
// sides together.
void ZarvoAdsController::BuildTemplates(engine::GameObject& parent) {
    verticalInterstitialAdsTemplate = BuildView<ZarvoInterstitialAds>(parent, "ZarvoInterstitialPortrait", false, false);
    landscapeInterstitialAdsTemplate = BuildView<ZarvoInterstitialAds>(parent, "ZarvoInterstitialLandscape", false, true);
    verticalVideoAdsTemplate = BuildView<ZarvoVideoAds>(parent, "ZarvoVideoPortrait", true, false);
    landscapeVideoAdsTemplate = BuildView<ZarvoVideoAds>(parent, "ZarvoVideoLandscape", true, true);
}

}  // namespace isle::shop
