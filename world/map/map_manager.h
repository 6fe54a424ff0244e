// MapManager: the island being played. Builds the zones and grids when created, creates the island's
// saved objects from their templates when it starts and announces the load once, keeps the registries
// of the map objects (weak handles: a destroyed object reads as none) and answers the zone queries.
//
// Index: creation and load (map_manager.cpp) · registries (map_manager_registries.cpp)
//        · zones (map_manager_zones.cpp) · decoration score (map_manager_decor_score.cpp)
//        · advertisement minerals (map_manager_ads_minerals.cpp) · source finding (map_manager_find_source.cpp)
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "data/config/config_zone_data.h"
#include "data/save/count_object.h"
#include "data/save/map_state.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "world/map_objects/animal.h"
#include "world/map_objects/bridge.h"
#include "world/map_objects/building_object.h"
#include "world/map_objects/decor_area.h"
#include "world/map_objects/decoration.h"
#include "world/map_objects/farm.h"
#include "world/map_objects/loot.h"
#include "world/map_objects/mineral.h"
#include "world/map_objects/tree.h"

namespace isle::world {

class Character;

struct MineralClassification {
    std::vector<Mineral*> InCurrentZone;
    std::vector<Mineral*> InAdjacentZones;
};

class MapManager : public engine::Component {
public:
    static constexpr Cell NO_ANCHOR{-100000, -1000};
    static constexpr int NO_ZONE = -1;
    static constexpr float CONFIRM_WAIT_SECONDS = 1;
    static constexpr float WATCHDOG_SECONDS = 12;
    static constexpr int ANCHOR_SEARCH_RANGE = 30;

    // The manager of the island scene created last; none once that one is destroyed.
    static MapManager* Instance();

    // ---- scene and layout ----
    std::vector<engine::Vec3> pathFinderAnchors;  // by zone id; moved when its cell is taken
    std::vector<engine::Ref<DecorArea>> decorAreas;
    std::string mineralMetaTexture;
    std::vector<int> unbuildableZones;
    std::string musicClip;
    std::vector<std::function<void()>> onLoadMap;
    std::vector<data::ZoneAdjancent> zoneAdjancents;

    // ---- registries ----
    std::vector<engine::Ref<Animal>> animals;
    std::vector<engine::Ref<Farm>> farms;
    std::vector<engine::Ref<Tree>> trees;
    std::vector<engine::Ref<BuildingObject>> buildings;  // no duplicates
    std::vector<engine::Ref<Decoration>> decorations;    // no duplicates
    std::map<Cell, engine::Ref<Mineral>> minerals;
    std::map<std::string, std::vector<engine::Ref<Mineral>>> mineralsById;
    std::vector<engine::Ref<Bridge>> bridges;

    // ---- zones and load state ----
    std::map<Cell, int> zones;
    std::vector<data::ZoneData> zoneData;
    bool HasLoadMap = false;
    int gridObjectLoaded = 0;
    int totalDecorScore = 0;
    std::set<std::string> originalDecorations;
    std::set<std::string> pendingNames;  // testers: templates asked for and not arrived

    // ---- life cycle ----
    void Awake() override;  // creation
    void Start() override;
    void OnDestroy() override;
    void ReadFields(const nlohmann::json& fields) override;
    void LoadMap();
    void SetFarmByPos();
    void SubscribeOnDestroy(std::function<void()> callback) { onDestroy_.push_back(std::move(callback)); }
    int loadAnnouncements() const { return announcements_; }

    // ---- registries ----
    void SubscribeBuilding(BuildingObject* building);
    BuildingObject* GetBuildingById(const std::string& id) const;
    std::vector<BuildingObject*> GetAllBuildingOnMap() const;
    void SubscribeDecoration(Decoration* decoration);
    void UnsubscribeDecoration(Decoration* decoration);
    std::vector<Decoration*> GetAllDecorOnMapById(const std::string& id) const;
    std::vector<Decoration*> GetAllDecorOnMapNotFixed(const std::string& id) const;
    Decoration* GetDecorationByPos(Cell cell) const;
    Decoration* GetDecorationByCurrentId(const std::string& currentID) const;
    void SubscribeMineral(Cell cell, Mineral* mineral);
    void UnsubscribeMineral(Cell cell);
    Mineral* GetMineral(Cell cell) const;
    std::vector<Mineral*> GetAllMinerals() const;
    void SubscribeFarm(Farm* farm) { farms.emplace_back(farm); }
    int GetFarmCount() const { return int(farms.size()); }
    Farm* GetFarmByIndex(int index) const;
    Farm* GetEmptyFarm() const;
    void SubscribeTree(Tree* tree) { trees.emplace_back(tree); }
    Tree* GetTreeByID(const std::string& id) const;
    std::vector<Tree*> GetAllTreeById(const std::string& id) const;
    void SubscribeAnimal(Animal* animal);
    void UnsubscribeAnimal(Animal* animal);
    std::vector<Animal*> GetAllAnimalById(const std::string& id) const;
    void SubscribeBridge(Bridge* bridge);
    Bridge* GetBridge(const std::string& id) const;
    static int ExtractMapIdFromBuildingId(const std::string& buildingId);

    // ---- zones ----
    // Reads the island's zone table and layout (MAPCONFIG_<mapId>); an island without one has no zones.
    void ConfigZone(int mapId);
    int GetZone(Cell cell) const;
    void AddPosToZone(Cell cell, int zoneId);
    bool IsZoneUnlock(Cell cell) const;
    bool IsZoneBuildable(Cell cell) const;
    DecorArea* GetDecorAreaByZoneId(int zoneId) const;
    Cell GetNearestAnchorPos(Cell cell);
    bool AreZonesAdjancent(int a, int b) const;
    std::set<int> GetAdjacentZones(int zoneId) const;
    const data::ZoneData* GetCurrentZone(Cell cell) const;
    static bool HasMapCompleted(int mapId);

    // ---- decoration score: kept for the home island (0) only ----
    static int CalculateDecorationScoreFromCost(const data::CountObject& cost);
    int CalculateDecorScore() const;
    void UpdateDecorScore();
    void UpdateDecorScoreWithValue(int newScore);
    void UpdateDecorScoreIncremental(const std::string& decorationId, int decorationLevel, const std::string& currentID,
                                     bool isInStorage, bool isAdding);
    void UpdateDecorationIDs();

    // ---- advertisement minerals ----
    // The day's choice of shown minerals per placement of the player's class; ends with a save.
    void RespawnAdsMinerals();
    // The first day stamp of the placement on the current island; none without one.
    data::CountObject* GetMineralAdsCooldown(const std::string& adsName) const;

    // ---- source finding: the find buttons point at what yields an item ----
    // True when it pointed at something or opened a panel that counts as found.
    bool FindSource(const std::string& id, bool isOpenFunctionPanel);
    bool FindResource(const std::string& id);
    bool FindNearestMineral(const std::vector<Mineral*>& list);
    bool TryFindAccessibleMineral(std::vector<Mineral*>& list, Character* character);
    MineralClassification ClassifyMineralsByZone(const std::vector<Mineral*>& list, int currentZoneId,
                                                 const std::set<int>& adjacentZoneIds) const;
    std::vector<Mineral*> GetSourceMinerals(const data::ResourceData* row) const;
    void FindNextFarm(Farm* currentFarm);

    // The island being played: the current map's id, else the stored choice.
    static int CurrentMapId();

private:
    // The home island's rule: level-1 decorations not in storage and not left out, by their level-1 cost.
    static int SumDecorScore(const data::MapState& map, const std::set<std::string>& leftOut);
    static std::optional<int> LevelOneScore(const std::string& decorationId, const std::string& currentID);
    void StoreDecorScore(int score);
    engine::Task ConfirmWait();
    void RunCreationSteps();
    void SetUserProperties();
    void Arrived(const std::string& pendingName);
    template <class T>
    void Spawn(const std::string& key, const std::string& pendingName, std::function<void(T*)> init);
    void Announce();
    bool FindPlot(const std::string& id, bool isOpenFunctionPanel);
    bool FindBuilding(const std::string& id, bool isOpenFunctionPanel);
    bool FindTool(const std::string& id, bool isOpenFunctionPanel);
    bool FindMaterial(const std::string& id, bool isOpenFunctionPanel);
    bool FindMaterialMinerals(const std::vector<std::string>& sources, bool isOpenFunctionPanel);
    bool FindFromSource(const std::vector<std::string>& sources, size_t i, bool isOpenFunctionPanel);
    bool FindDecoration(const std::string& id);
    bool PointAtNearestToCamera(std::vector<Decoration*> list);
    bool PointAtOrderSource(const std::string& id);

    std::vector<std::function<void()>> onDestroy_;
    int announcements_ = 0;
};

}  // namespace isle::world
