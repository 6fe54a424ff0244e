// The main-thread part of a whole-save upload: PostData on a signed-in player with seven islands of
// 2,000 objects in memory (its guards, the syncs, the island list put in order, the record and each
// island written as JSON, the start of the Main write), beside its floor in the same run: the same
// eight JSON texts made from the same record. The store is the in-memory one, answering a frame later.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "cloud/cloud_install.h"
#include "cloud/firebase_service_controller.h"
#include "data/config/config_fake_source.h"
#include "data/config/config_wrapper_map.h"
#include "data/save/data_controller.h"
#include "data/save/data_controller_wiring.h"
#include "data/save/save_record.h"
#include "data/save/save_samples.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "frame/scene_controller.h"
#include "frame/time_manager.h"
#include "hosted/cloud/cloud_services.h"
#include "hosted/cloud/fake_auth.h"
#include "hosted/cloud/fake_document_store.h"

namespace {

using namespace isle;
constexpr int ISLANDS = 7;
constexpr size_t PER_KIND = 400;  // five kinds: 2,000 objects an island

data::MapState Island(int id) {
    data::MapState m = data::samples::FullIsland(id, 2);
    m.resourceStates.resize(PER_KIND);
    m.treeStates.resize(PER_KIND);
    m.cloudStates.resize(PER_KIND);
    m.buildingStates.resize(PER_KIND);
    m.decoration.resize(PER_KIND);
    m.achievement.clear();
    return m;
}

// A game on a data folder of its own: the cloud service up, its player restored fully authenticated,
// the save controller holding seven full islands.
struct SignedInGame {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "isle-cloud-save-bench";
    std::shared_ptr<hosted::FakeAuthService> auth = std::make_shared<hosted::FakeAuthService>();
    std::shared_ptr<hosted::FakeDocumentStore> store = std::make_shared<hosted::FakeDocumentStore>();
    std::unique_ptr<engine::Runtime> rt;
    std::unique_ptr<data::ConfigWrapperMap> table;
    std::unique_ptr<data::DataController> dc;

    SignedInGame() {
        engine::Log::SetConsoleEnabled(false);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        engine::RuntimeOptions options;
        options.dataFolder = folder;
        rt = std::make_unique<engine::Runtime>(options);
        auth->Keep(hosted::CloudUser{"bench-user", "", "google", "bench"});
        rt->Get<hosted::CloudServices>().Use(auth, store);
        rt->prefs().SetInt(cloud::FirebaseServiceController::FIREBASE_USER_FULLY_AUTHENTICATED, 1);
        auto source = std::make_shared<data::FakeConfigData>();
        source->assets["Config/ConfigMapDatas"] =
            R"([{"mapId":0},{"mapId":1},{"mapId":2},{"mapId":3},{"mapId":4},{"mapId":5},{"mapId":6}])";
        source->assets["Config/ConfigMapEventDatas"] = "[]";
        table = std::make_unique<data::ConfigWrapperMap>();
        table->LoadConfig(data::MakeFakeSource(source));
        frame::TimeManager::State().HasInit = true;
        frame::TimeManager::State().unixTimeNow = 1'767'225'600;
        cloud::InstallCloud(*rt);
        rt->scenes().RegisterBuilder("Splash", [](engine::Scene&) {});
        rt->scenes().RegisterBuilder("Boot", [](engine::Scene& s) {
            auto* services = s.CreateRoot("Services");
            services->AddComponent<frame::SceneController>();
            cloud::AddCloudServices(*services);
        });
        rt->scenes().LoadScene("Boot");
        dc = std::make_unique<data::DataController>();
        data::ConnectDataController(*dc);
        dc->Initialize();
        dc->gameData->maps.clear();
        for (int id = 0; id < ISLANDS; ++id) dc->gameData->maps.push_back(std::make_shared<data::MapState>(Island(id)));
        for (int i = 0; i < 30; ++i) rt->Step(1.0f / 60);
    }
    ~SignedInGame() {
        dc.reset();
        table.reset();
        rt.reset();
        std::filesystem::remove_all(folder);
    }
    cloud::FirebaseServiceController& Cloud() { return *cloud::FirebaseServiceController::Instance(); }
    // The upload's answers, between two measured calls.
    void Settle() {
        for (int i = 0; i < 10 && Cloud().IsUploading(); ++i) rt->Step(1.0f / 60);
    }
};

void BM_PostDataAllIslands(benchmark::State& state) {
    SignedInGame game;
    if (!game.Cloud().IsFullyAuthenticated()) {
        state.SkipWithError("the player was not restored");
        return;
    }
    for (auto _ : state) {
        game.Cloud().PostData(true, true);
        state.PauseTiming();
        game.Settle();
        state.ResumeTiming();
    }
    if (!game.store->Peek("Map_6", "bench-user").exists) state.SkipWithError("the islands were not written");
    state.counters["islands"] = ISLANDS;
}

// The floor: the eight texts of the same record, as the upload sends them.
void BM_PostDataAllIslandsReference(benchmark::State& state) {
    SignedInGame game;
    auto& record = *game.dc->gameData;
    size_t bytes = 0;
    for (auto _ : state) {
        auto maps = std::move(record.maps);
        record.maps.clear();
        std::string main = data::SaveRecord::JsonText(record);
        record.maps = std::move(maps);
        bytes = main.size();
        for (const auto& m : record.maps) bytes += data::SaveRecord::JsonText(*m).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

BENCHMARK(BM_PostDataAllIslands)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PostDataAllIslandsReference)->Unit(benchmark::kMillisecond);

}  // namespace
