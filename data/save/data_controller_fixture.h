// Test fixture of the save controller: a data folder that outlives each runtime (so a test can
// "restart the game"), an island table, a started clock and helpers to plant save files.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/config/config_fake_source.h"
#include "data/config/config_wrapper_map.h"
#include "data/save/data_controller.h"
#include "data/save/data_controller_wiring.h"
#include "data/save/save_record.h"
#include "engine/json_record.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "frame/time_manager.h"

namespace isle::data::testing {

inline std::string IslandRows(int count) {
    std::string rows = "[";
    for (int id = 0; id < count; ++id)
        rows += (id ? "," : "") + std::string(R"({"mapId":)") + std::to_string(id) + R"(,"unlockLevel":)" +
                std::to_string(id * 5) + "}";
    return rows + "]";
}

// A folder under the system's temporary folder, removed with the object.
struct TempFolder {
    std::filesystem::path path;
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "isle_save_XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// A returning player: the introduction done, `exp` as a marker of which save this is.
inline GameData Player(int exp) {
    GameData d;
    d.level = 5;
    d.exp = exp;
    d.tutorials = {"tt0_1_7"};
    d.maps.clear();
    return d;
}

inline MapState Island(int id, int marker) {
    MapState m;
    m.id = id;
    m.totalPlayTime = marker;
    auto bridge = std::make_shared<BridgeState>("br_" + std::to_string(id) + "_0");
    bridge->isUnlocked = true;
    m.bridgeStates.push_back(bridge);
    return m;
}

struct SaveFixture : ::testing::Test {
    TempFolder folder;
    int islands = 4;
    std::unique_ptr<engine::Runtime> rt;
    std::unique_ptr<ConfigWrapperMap> mapTable;
    std::unique_ptr<DataController> dc;
    std::unique_ptr<engine::LogCapture> log;
    int64_t serverNow = 1767225600;

    void SetUp() override {
        engine::Log::SetConsoleLevel(engine::LogLevel::Error);
        Boot();
    }
    void TearDown() override { Shut(); }

    // A fresh runtime on the same folder, with the table and the clock; no controller yet.
    void Boot() {
        engine::RuntimeOptions options;
        options.dataFolder = folder.path;
        rt = std::make_unique<engine::Runtime>(options);
        auto config = std::make_shared<FakeConfigData>();
        config->assets["Config/ConfigMapDatas"] = IslandRows(islands);
        config->assets["Config/ConfigMapEventDatas"] = "[]";
        mapTable = std::make_unique<ConfigWrapperMap>();
        mapTable->LoadConfig(MakeFakeSource(config));
        auto& clock = frame::TimeManager::State();
        clock.HasInit = true;
        clock.unixTimeNow = serverNow;
        log = std::make_unique<engine::LogCapture>();
    }
    void Shut() {
        if (dc) dc->WaitForIslandWrites();
        dc.reset();
        if (rt) rt->prefs().Save();
        log.reset();
        mapTable.reset();
        rt.reset();
    }
    // A fresh runtime on an emptied folder.
    void StartOver() {
        Shut();
        std::filesystem::remove_all(folder.path);
        std::filesystem::create_directories(folder.path);
        Boot();
    }
    // The controller as the game wires it, with the real data wrappers.
    DataController& Start() {
        dc = std::make_unique<DataController>();
        ConnectDataController(*dc);
        dc->Initialize();
        return *dc;
    }
    DataController& Restart() {
        Shut();
        Boot();
        return Start();
    }

    std::filesystem::path Path(const std::string& name) const { return folder.path / name; }
    bool Exists(const std::string& name) const { return std::filesystem::exists(Path(name)); }

    template <class T>
    void Plant(const std::string& name, const T& record) {
        ASSERT_EQ(SaveRecord::Write(Path(name), std::nullopt, record), RecordWrite::Written);
    }
    void PlantText(const std::string& name, const std::string& json) {
        ASSERT_EQ(SaveRecord::WriteText(Path(name), std::nullopt, json), RecordWrite::Written);
    }
    void PlantBytes(const std::string& name, const std::string& bytes) {
        ASSERT_TRUE(engine::WriteFileAtomic(Path(name), bytes));
    }
    template <class T>
    bool ReadBack(const std::string& name, T& record) const {
        return SaveRecord::Read(Path(name), record);
    }
    // The folders a reset keeps old save files in, oldest first.
    std::vector<std::filesystem::path> AsideFolders() const {
        std::vector<std::pair<std::filesystem::file_time_type, std::filesystem::path>> found;
        std::error_code kind;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path))
            if (entry.is_directory(kind) &&
                entry.path().filename().string().rfind(DataController::KEPT_ASIDE_PREFIX, 0) == 0)
                found.emplace_back(entry.last_write_time(), entry.path());
        std::sort(found.begin(), found.end());
        std::vector<std::filesystem::path> out;
        for (auto& f : found) out.push_back(f.second);
        return out;
    }
    std::shared_ptr<MapState> Map(int id) const {
        for (auto& m : dc->gameData->maps)
            if (m && m->id == id) return m;
        return nullptr;
    }
};

}  // namespace isle::data::testing
