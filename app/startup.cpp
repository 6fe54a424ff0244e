// Start-up wiring: which services stand in which scene, and the order in which they come up. Each
// subsystem wires its own part (its component types, templates and the hooks it answers); this file
// composes them in layer order and adds what stands outside them: the back-end and the first scenes.
#include "app/startup.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "app/first_start_live_events.h"
#include "backend/cloud/in_process_cloud.h"
#include "backend/in_process_backend.h"
#include "isle/source_dir.h"
#include "cloud/cloud_install.h"
#include "engine/bounded_json.h"
#include "events/live_game_startup.h"
#include "data/save/data_controller.h"
#include "data/save/data_controller_wiring.h"
#include "data/config/config_controller.h"
#include "data/wrappers/data_wrapper_info.h"
#include "engine/document_prefetch.h"
#include "engine/files.h"
#include "engine/log.h"
#include "frame/addressable_controller.h"
#include "frame/audio_manager.h"
#include "frame/cloud_seams.h"
#include "frame/constants.h"
#include "frame/manager_container.h"
#include "frame/message_manager.h"
#include "frame/network_manager.h"
#include "frame/scene_controller.h"
#include "frame/splash_ui_controller.h"
#include "frame/sprites/sprite_controller.h"
#include "frame/time_manager.h"
#include "hosted/cloud/cloud_services.h"
#include "panels/panel_layers.h"
#include "quests/daily_quest_controller.h"
#include "quests/quest_panel.h"
#include "sdk/core/tovi_core.h"
#include "social/social_install.h"
#include "ui/hud/ui_play.h"
#include "ui/settings/settings_services.h"
#include "world/map/map_manager.h"

namespace isle::app {
namespace {
using engine::GameObject;

// What the game starts beside its scenes; it lives as long as the runtime.
struct AppServices {
    // Stays null when a back-end root is named or the in-process start fails, so readers have to
    // test it before use.
    std::unique_ptr<backend::BackendServer> backend;
    // Null when a cloud root is named in the options, and also when the in-process cloud does not
    // start.
    std::unique_ptr<backend::cloud::CloudServer> cloud;
    // Empty until that first read has ended; StatusLine then leaves the cloud out of its line.
    std::string cloudStatus;  // what the first look at isle-cloud found
};

// isle-cloud: the game's own in-process on the data folder unless one started apart is named. The first
// read, of the default friend's profile every player meets, tells whether it answers.
void ConnectCloud(engine::Runtime& rt, const StartupOptions& options) {
    auto& app = rt.Get<AppServices>();
    std::string root = options.cloudRoot;
    if (root.empty()) {
        app.cloud = backend::cloud::StartInProcessCloud(rt.files().root() / "cloud.db", rt.assets().root() / "cloud",
                                                        frame::Constants::SpecialID::FRIEND_ID);
        // Leaving here skips Connect and the first read, so cloudStatus stays empty and the game
        // goes on starting without isle-cloud.
        if (!app.cloud) return;
        root = app.cloud->Root();
    }
    std::string account = options.cloudAccount;
    // With no account named, the first 12 characters of the device identifier make one, so the
    // same identifier leads to the same account on a later start.
    if (account.empty()) account = "player-" + rt.device().deviceUniqueIdentifier.substr(0, 12);
    auto& cloud = rt.Get<hosted::CloudServices>();
    cloud.Connect(rt, root, account);
    auto look = cloud.Documents().Get("Main", frame::Constants::SpecialID::FRIEND_ID);
    // The callback can run after this function has returned. It therefore holds its own copies of
    // the request and the root, and `where` is worked out now, while `options` can still be read.
    look.OnEnded([look, root, where = options.cloudRoot.empty() ? std::string("in-process") : "at " + root] {
        // The runtime is looked up when the answer comes, not captured, so an answer that arrives
        // with no current runtime is dropped.
        auto* runtime = engine::Runtime::TryCurrent();
        if (!runtime) return;
        auto& status = runtime->Get<AppServices>().cloudStatus;
        if (!look.IsCompleted()) {
            engine::Log::Warn("isle", "isle-cloud does not answer at " + root + ": " + look.Error().message +
                                          (look.Error().inner.empty() ? "" : ": " + look.Error().inner));
            status = "isle-cloud " + where + " does not answer";
            return;
        }
        // The dash stays when the profile has no data, when the data is not a JSON object, or when
        // it holds no username that is a string.
        std::string friendName = "-";
        if (auto data = look.Result().GetString("data")) {
            // The "data" field is a string that holds a JSON document of its own, hence the second
            // parse. is_object has to be tested before the look-ups by key.
            auto save = engine::TryParseBoundedJson(*data);
            if (save.is_object() && save.contains("username") && save["username"].is_string()) {
                friendName = save["username"].get<std::string>();
            }
        }
        status = "isle-cloud " + where + ", default friend " + friendName;
    });
}

// Clicks accept on the notice popup of its own object in each update until the notice counts as
// valid, after which the update does nothing.
struct AutoAcceptPrivacy : engine::Component {
    void Update() override {
        if (auto* n = gameObject().GetComponent<frame::NoticePopup>(); n && !n->IsValid()) n->OnClickAccept();
    }
};
}  // namespace

// The scene builders are registered first and Boot is asked for near the end, once the back-end
// and isle-cloud have been set up. What a builder needs from `options` must be copied, because the
// splash is built later than this call's set-up.
void StartGame(engine::Runtime& rt, const StartupOptions& options) {
    panels::InstallLayers(rt);  // frame, data, world, ui, objects, quests, panels
    cloud::InstallCloud(rt);
    auto& scenes = rt.scenes();
    // The scene after the splash is the largest document the start-up reads: it is parsed beside the
    // back-end's start, the tables and the save, instead of after them.
    engine::PrefetchDocument(rt, "scenes", frame::SplashUIController::NextSceneName());

    scenes.RegisterBuilder("Boot", [](engine::Scene& s) {
        auto* services = s.CreateRoot("Services");
        services->AddComponent<frame::SceneController>();
        // The cloud service leaves this scene for the splash once remote configuration answers.
        cloud::AddCloudServices(*services);
    });

    // Copied out so that the splash builder captures a plain bool and not a reference to the
    // caller's options.
    bool accept = options.acceptPrivacy;
    scenes.RegisterBuilder(frame::SceneName::SPLASH, [accept](engine::Scene& s) {
        auto* startup = s.CreateRoot("Startup");
        startup->SetActive(false);  // everything is in place before anything wakes
        auto* containerObj = GameObject::Create("ManagerContainer", startup);
        auto* container = containerObj->AddComponent<frame::ManagerContainer>();
        // The bus first (others subscribe while initialising), then the tables, then the save.
        auto saves = std::make_shared<data::DataController>();
        // The save controller is wired before it is handed to the container, so its hooks are in
        // place by the time the container starts it.
        data::ConnectDataController(*saves);
        auto audio = std::make_shared<frame::AudioManager>();
        audio->defaultMusic = "bgm_title";
        container->managerGroups = {{{std::make_shared<frame::MessageManager>(), audio}},
                                    {{std::make_shared<data::ConfigController>(), std::make_shared<frame::SpriteController>()}},
                                    {{saves}},
                                    {{std::make_shared<quests::DailyQuestController>()}}};
        // The assignment above replaces the whole group list, so calls that are given the
        // container belong after it: a group added earlier would be lost.
        events::InstallShopAndEvents(*container, *saves);
        social::InstallSocial(*container);
        auto* clockObj = GameObject::Create("TimeManager", startup);
        clockObj->AddComponent<frame::TimeManager>();
        GameObject::Create("NetworkManager", startup)->AddComponent<frame::NetworkManager>();
        GameObject::Create("AddressableController", startup)->AddComponent<frame::AddressableController>();
        auto* noticeObj = GameObject::Create("NoticePopup", startup);
        noticeObj->AddComponent<frame::NoticePopup>();
        if (accept) noticeObj->AddComponent<AutoAcceptPrivacy>();
        auto* splash = GameObject::Create("SplashCanvas", startup)->AddComponent<frame::SplashUIController>();
        splash->playerValidationChecker = {containerObj, clockObj, noticeObj};
        startup->SetActive(true);
        // Asked after the tree is active, so the popup opens on an object that is awake. A notice
        // that is already valid is not shown again.
        if (auto* n = noticeObj->GetComponent<frame::NoticePopup>(); n && !n->IsValid()) n->ShowPopup();
    });

#ifdef ISLE_DEVELOPER_BUILD
    // The choice travels through the preferences, where the clock's key is set to 1. A start
    // without the option leaves the key as it is.
    if (options.deviceTime) rt.prefs().SetInt(frame::TimeManager::DEVICE_TIME_TESTING_KEY, 1);
#else
    if (options.deviceTime) engine::Log::Warn("isle", "device time is a developer-build option; the server time is used");
#endif
    // The maker's servers: our substitute in-process unless told of one started apart (the option, or the
    // SDK settings' roots). A database made now is a new player's: it takes the shipped live events.
    if (!options.backendRoot.empty()) {
        // With a named root no server is started here, so nothing is seeded and the options'
        // server clock goes unused.
        sdk::ToviInitialization::UseBackend(options.backendRoot);
    } else {
        const auto database = rt.files().root() / "backend.db";
        // Asked before the server starts, because starting it creates the database; a later check
        // would find a file every time and a new player would get no live events.
        const bool newDatabase = !std::filesystem::exists(database);
        auto& server = rt.Get<AppServices>().backend;
        // A null result skips both seedings, and start-up carries on without an in-process
        // back-end.
        server = backend::StartInProcessBackend(database, options.serverClockUnixMs, rt.assets().root() / CROSS_PROMOTION_MEDIA);
        if (server && newDatabase) SeedFirstStartLiveEvents(*server, rt.assets());
        // Unlike the live events, this runs at every in-process start, on an existing database
        // too.
        if (server) SeedCrossPromotion(*server, rt.assets());
    }
    ConnectCloud(rt, options);
    sdk::ToviInitialization::LoadSettings();
    if (!scenes.LoadScene("Boot")) engine::Log::Error("isle", "the first scene could not be loaded");
    sdk::ToviInitialization::OnRuntimeInitialized();
}

// Advances the given start by the time passed on the steady clock, so a change to the machine's
// clock does not move it. Started at 1000, it returns 3500 two and a half seconds later.
std::function<int64_t()> ServerClockFrom(int64_t startUnixMs) {
    const auto began = std::chrono::steady_clock::now();
    return [startUnixMs, began] {
        return startUnixMs +
               std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began).count();
    };
}

// Integer division drops the part of the day: 1798502399000, one second before a midnight, gives
// day 20815 and so 1798416000000. The division truncates towards zero, so this rounds down for
// times from 1970 on.
int64_t UtcDayStartMs(int64_t unixMs) { return unixMs / 86400000 * 86400000; }

// Takes the UTC day from the machine's clock once, at the call: 7200 starts the clock at 02:00 UTC
// today. ParseTimeOfDay's -1 is not checked here, so the caller must refuse it first.
std::function<int64_t()> ServerClockFromTimeOfDay(int secondsIntoDay) {
    const int64_t nowMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count();
    return ServerClockFrom(UtcDayStartMs(nowMs) + int64_t{secondsIntoDay} * 1000);
}

// Accepts a scheme, a host, an optional port and one closing slash; a path, query or user name
// fails on its characters. The scheme must be in lower case.
bool IsBackendRoot(const std::string& url) {
    std::string rest;
    if (url.rfind("http://", 0) == 0) rest = url.substr(7);
    else if (url.rfind("https://", 0) == 0) rest = url.substr(8);
    else return false;
    // Drops a single slash. A second one stays in the host or the port and is refused there.
    if (!rest.empty() && rest.back() == '/') rest.pop_back();
    if (rest.empty()) return false;
    // Splits at the last colon. With none, substr(0, npos) takes the whole rest as the host; with
    // several, the earlier ones stay in the host and fail its character check.
    const size_t colon = rest.rfind(':');
    const std::string host = rest.substr(0, colon), port = colon == std::string::npos ? "" : rest.substr(colon + 1);
    if (host.empty()) return false;
    // The cast matters: isalnum is undefined for a negative char, which a byte above 127 can be.
    for (char c : host)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') return false;
    if (colon == std::string::npos) return true;
    // Five digits at most keep the value within 99999, so stoi below cannot overflow and throw.
    // The range check then refuses 0 and 65536 upwards.
    if (port.empty() || port.size() > 5) return false;
    for (char c : port)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    const int n = std::stoi(port);
    return n > 0 && n <= 65535;
}

int ParseTimeOfDay(const std::string& text) {
    int hours = 0, minutes = 0;
    char colon = 0, rest = 0;
    // The fourth conversion is there to fail. "7:05" fills three fields and gives 25500, "12:00x"
    // fills four and is refused, and "12" fills one.
    if (std::sscanf(text.c_str(), "%2d%c%2d%c", &hours, &colon, &minutes, &rest) != 3 || colon != ':') return -1;
    // %2d also reads a sign, so hours can come out as -1 here; hence the lower bounds.
    if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59) return -1;
    return hours * 3600 + minutes * 60;
}

// Reads either a time alone, placed on the UTC day of nowUnixMs, or a date, a T and a time, where
// nowUnixMs has no effect. "2026-12-29T05:00" gives 1798502400000 + 18000 * 1000 = 1798520400000.
// Returns -1 for other text.
int64_t ParseServerStart(const std::string& text, int64_t nowUnixMs) {
    const size_t t = text.find('T');
    const int timeOfDay = ParseTimeOfDay(t == std::string::npos ? text : text.substr(t + 1));
    if (timeOfDay < 0) return -1;
    int64_t dayMs = UtcDayStartMs(nowUnixMs);
    if (t != std::string::npos) {
        // Reads exactly `count` digits and gives -1 on any other character, so a signed year such
        // as "+026" is refused. It does not check the length; the test on the T's position must
        // come before the calls.
        auto digits = [&text](size_t at, size_t count) {
            int value = 0;
            for (size_t i = at; i < at + count; ++i) {
                if (text[i] < '0' || text[i] > '9') return -1;
                value = value * 10 + (text[i] - '0');
            }
            return value;
        };
        // A T at index 10 proves that indexes 0 to 9 exist. It is tested first, so a shorter text
        // is refused before indexes 4 and 7 are read.
        if (t != 10 || text[4] != '-' || text[7] != '-') return -1;
        const int y = digits(0, 4), m = digits(5, 2), d = digits(8, 2);
        // The lower bound on the year catches a failed read as well as dates before 1970, whose
        // negative times could be mistaken for the -1 of an error. Month and day are checked
        // before they are cast to unsigned.
        if (y < 1970 || m < 0 || d < 0) return -1;
        const std::chrono::year_month_day date{std::chrono::year{y}, std::chrono::month{static_cast<unsigned>(m)},
                                               std::chrono::day{static_cast<unsigned>(d)}};
        // Checks the month and its length, leap years included: 2028-02-29 passes, 2026-02-29 does
        // not.
        if (!date.ok()) return -1;
        dayMs = int64_t{std::chrono::sys_days{date}.time_since_epoch().count()} * 86400000;
    }
    return dayMs + int64_t{timeOfDay} * 1000;
}

// The four built-in names need no document; any other name must have one under content/scenes in
// the source folder. No runtime is needed, so a name can be checked before the game starts.
bool IsSceneName(const std::string& name) {
    for (const char* builtIn : {"Boot", frame::SceneName::SPLASH, frame::SceneName::LOADING, frame::SceneName::RESET})
        if (name == builtIn) return true;
    return engine::TextAssets(std::filesystem::path(ISLE_SOURCE_DIR) / "content").Has("scenes/" + name);
}

// The runtime's services keep ownership. Null when the game uses a named back-end or its own did
// not start.
backend::BackendServer* InProcessBackend(engine::Runtime& rt) { return rt.Get<AppServices>().backend.get(); }

backend::cloud::CloudServer* InProcessCloud(engine::Runtime& rt) { return rt.Get<AppServices>().cloud.get(); }

std::string ServerDate(int64_t unixSeconds) {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm utc{};
    // gmtime_r fills the caller's struct instead of a shared static one, so calls from several
    // threads do not overwrite each other.
    gmtime_r(&t, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M UTC", &utc);
    return text;
}

// Meant to be read at any stage of the start-up: a part whose source is not up yet is left out,
// shown as a dash or reported as awaited.
std::string StatusLine(engine::Runtime& rt, bool detail) {
    engine::Scene* active = rt.scenes().GetActiveScene();
    std::string line = "frame " + std::to_string(rt.time().frameCount) + ", scene " + (active ? active->name() : "-");
    std::string loaded;
    for (int i = 0; i < rt.scenes().sceneCount(); ++i) loaded += (loaded.empty() ? "" : " ") + rt.scenes().GetSceneAt(i)->name();
    line += " (loaded: " + loaded + ")";
    if (frame::FirebaseServiceController::Get().hasCompleteInitFirebase) line += ", remote config active";
    if (frame::TimeManager::HasInit()) line += ", server time " + ServerDate(frame::TimeManager::UnixTimeNow());
    else line += ", waiting for the server time";
    if (auto* dc = data::DataController::Self(); dc && dc->CurrentGameData())
        line += ", player level " + std::to_string(data::DataWrapperInfo::Level());
    // What the game's own back-end holds of this player once logged in.
    auto* core = sdk::ToviBehaviour::GetInstance();
    // UserId is dereferenced below, so it is tested last in this chain, after the server and the
    // SDK object. With a named back-end the server is null and this part is left out.
    if (auto& server = rt.Get<AppServices>().backend; detail && server && core && core->UserId) {
        auto properties = server->Users().Properties(*core->UserId);
        auto lang = properties.find("lang");
        line += ", back-end lang " + (lang != properties.end() && lang->is_string() ? lang->get<std::string>() : "-") +
                ", " + std::to_string(server->Apps().SdkVersionReports().size()) + " SDK version reports";
    }
    if (const auto& cloud = rt.Get<AppServices>().cloudStatus; !cloud.empty()) line += ", " + cloud;
    return line;
}

// Empty while there is no active HUD; a label that is not set reads as a dash.
std::string HudLine() {
    ui::UIPlay* hud = ui::UIPlay::Instance();
    if (!hud || !hud->isActiveAndEnabled()) return {};
    auto shown = [](const engine::Ref<engine::Text>& t) { return t ? t->text : std::string("-"); };
    return "HUD: level " + shown(hud->textLevel) + ", experience " + shown(hud->textExp) + ", energy " +
           shown(hud->textEnergy) + ", gems " + shown(hud->textGem) + ", coins " + shown(hud->textCoin);
}

namespace {
// A label's text as read, without its rich-text tags ("<color=#E42923>0</color>/3" reads "0/3").
std::string Plain(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // A '<' with no '>' after it is kept as text, so "1 < 2" comes through whole. Otherwise
        // the index jumps to the '>' and the loop's own step moves past it.
        const size_t close = text[i] == '<' ? text.find('>', i) : std::string::npos;
        if (close != std::string::npos) i = close;
        else out += text[i];
    }
    return out;
}
}  // namespace

// Empty when there is no list, and also when none of its rows is active, since the "quests: "
// prefix comes with the first row written.
std::string QuestListLine() {
    auto* list = quests::QuestPanel::Instance();
    if (!list || list->activeElements.empty()) return {};
    std::string line;
    for (const auto& [id, entry] : list->activeElements) {
        if (!entry || !entry->gameObject().activeSelf()) continue;
        // What the player reads on the row: its title and progress, else the quest's id.
        const std::string title = entry->textDescription && !entry->textDescription->text.empty()
                                      ? Plain(entry->textDescription->text)
                                      : id;
        const std::string progress = entry->textProgress ? Plain(entry->textProgress->text) : std::string();
        line += (line.empty() ? "quests: " : "; ") + title + (progress.empty() ? "" : " (" + progress + ")");
    }
    return line;
}

// The empty result doubles as the signal that the island is not loaded yet: StartToIsland steps
// frames until this line has text. Keep it empty until HasLoadMap is set.
std::string IslandLoadedLine() {
    world::MapManager* m = world::MapManager::Instance();
    if (!m || !m->HasLoadMap) return {};
    auto map = data::DataWrapperInfo::CurrentMap();
    // An island number of -1 means that the map is loaded but the player's record names no current
    // one.
    return "island " + std::to_string(map ? map->id : -1) + " loaded: " + std::to_string(m->GetAllBuildingOnMap().size()) +
           " buildings, " + std::to_string(m->decorations.size()) + " decorations, " +
           std::to_string(m->GetAllMinerals().size()) + " minerals, " + std::to_string(m->GetFarmCount()) + " plots, " +
           std::to_string(m->trees.size()) + " trees, " + std::to_string(m->animals.size()) + " animals, " +
           std::to_string(m->bridges.size()) + " bridges";
}

}  // namespace isle::app
