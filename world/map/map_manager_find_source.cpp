// Source finding: from an item id alone, point the guide arrow at what yields it on the island, or open
// the shop or world map where it can be had. Minerals are preferred in Amelia's zone, then next door.
#include <algorithm>
#include <charconv>

#include "data/config/config_wrapper_building.h"
#include "data/config/config_wrapper_decoration.h"
#include "data/config/config_wrapper_item.h"
#include "data/config/config_wrapper_resource.h"
#include "data/config/config_wrapper_tree.h"
#include "data/wrappers/data_wrapper_building.h"
#include "data/wrappers/data_wrapper_info.h"
#include "data/wrappers/data_wrapper_quest.h"
#include "engine/runtime.h"
#include "frame/player_pref_controller.h"
#include "world/buildings/obstacle.h"
#include "world/camera_controller.h"
#include "world/isometric_path_finding.h"
#include "world/map/map_manager.h"
#include "world/map_objects/map_object_links.h"
#include "world/seams/building_panel_services.h"
#include "world/seams/hud_services.h"
#include "world/seams/map_object_services.h"
#include "world/seams/quest_services.h"

namespace isle::world {
namespace {

constexpr int AMELIA = int(CharacterName::Amelia);
Character* GetCharacter(int name) { return CharacterController::Get().GetCharacter(name); }
Character* Amelia() { return GetCharacter(AMELIA); }
// May return null, so callers check the result before they use its position.
Character* OwnCharacter(const Mineral* m) { return GetCharacter(m->mainCharacter); }

bool OnHomeIsland() { return frame::PlayerPrefController::CurrentMap() == 0; }
// Searching backwards from position 0 can match only at the start, which makes this a prefix test.
bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

engine::Vec3 WorldPos(const engine::Component* c) { return c->transform().position(); }
// Leaves out the square root and the z axis. The squared value is enough to compare distances but
// is not itself a length.
float FlatDistanceSq(engine::Vec3 a, engine::Vec3 b) { return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y); }

// Asks whether the character can get to a cell beside the object, since the object's own cells are
// not the goal. With no CanMoveTo hook set, everything counts as reachable.
bool CanReachNextTo(int characterName, const GridObject& object) {
    auto& canMoveTo = MapObjectLinks::Get().CanMoveTo;
    return !canMoveTo || canMoveTo(characterName, object.area->AllPositionNextTo());
}

// Level and quest unlocked, and the character can walk up to it.
bool IsAccessible(const Mineral* m, int characterName) {
    // A mineral without Data has no level or quest to meet and is judged by reach alone.
    if (m->Data) {
        if (data::DataWrapperInfo::Level() < m->Data->unlockLevel) return false;
        if (!m->Data->unlockQuest.empty() && !data::DataWrapperQuest::IsQuestCompleted(m->Data->unlockQuest)) return false;
    }
    return CanReachNextTo(characterName, *m);
}

// The sort is stable, so minerals at equal distance keep their registration order and the result
// does not vary between calls.
void SortByCellDistance(std::vector<Mineral*>& list, Cell from) {
    std::stable_sort(list.begin(), list.end(), [from](const Mineral* a, const Mineral* b) {
        return IsometricPathFinding::GetDistance(a->OriginPos, from) < IsometricPathFinding::GetDistance(b->OriginPos, from);
    });
}

// Each mineral ranked by its distance to its own character.
void SortByOwnCharacter(std::vector<Mineral*>& list) {
    auto key = [](const Mineral* m) {
        const Character* c = OwnCharacter(m);
        // Without a character the key is 0, which puts the mineral ahead of those at a real
        // distance.
        return c ? IsometricPathFinding::GetDistance(m->OriginPos, c->CellPos()) : 0;
    };
    std::stable_sort(list.begin(), list.end(), [&](const Mineral* a, const Mineral* b) { return key(a) < key(b); });
}

// Measures in world units, unlike SortByCellDistance, which goes by grid cells.
void SortByWorldDistance(std::vector<Mineral*>& list, engine::Vec3 from) {
    std::stable_sort(list.begin(), list.end(), [from](const Mineral* a, const Mineral* b) {
        return engine::Vec3::Distance(WorldPos(a), from) < engine::Vec3::Distance(WorldPos(b), from);
    });
}

// Returns true so that a search can end with "return PointAt(m)". Callers pass a live mineral.
bool PointAt(Mineral* m) {
    ArrowFind::Get().Show(m);
    return true;
}

void ShopTab(int tab) { BuildingPanelServices::Get().BuildingUIShow(tab); }
void WorldMapAt(int mapId) { HudServices::Get().MapPopupPointToIsland(mapId); }

// A kind id has at most 4 characters or is a kind of the decoration table ("d_010"); else an instance id.
bool IsDecorationKind(const std::string& id) {
    // Short ids are settled here without a scan of the table. A longer id such as "d_010" is a
    // kind only if some row carries exactly that id.
    if (id.size() <= 4) return true;
    const auto& rows = data::ConfigWrapperDecoration::GetAllDecorationData();
    return std::any_of(rows.begin(), rows.end(), [&](const data::DecorationData& d) { return d.id == id; });
}

std::optional<int> ReadInt(const std::string& s) {
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text must be a number: "12" gives 12, while "12a", an empty string or a value too
    // large for int gives nothing.
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
    return v;
}

}  // namespace

// ---- dispatch ------------------------------------------------------------------------------------

bool MapManager::FindSource(const std::string& id, bool isOpenFunctionPanel) {
    // The first two characters choose the branch, so shorter ids are turned away before the cut.
    // The result is not a plain "found" flag: the "tr" branch opens the shop and returns false,
    // while the "ma" branch opens the world map and returns true.
    if (id.size() < 2) return false;
    const std::string key = id.substr(0, 2);
    auto& panels = BuildingPanelServices::Get();
    auto& hud = HudServices::Get();
    // Goes straight to the shop without looking for a planted tree. Planted trees are searched for
    // in FindFromSource, under ids that start with 't'.
    if (key == "tr") {
        ShopTab(2);
        panels.ShowHandAtTree(id);
        return false;
    }
    if (key == "br") {
        Bridge* bridge = GetBridge(id);
        if (!bridge) return false;
        ArrowFind::Get().Show(bridge);
        return true;
    }
    if (key == "in") {
        hud.InventoryUIShow();
        return true;
    }
    if (key == "en") {
        hud.EnergyPanelShow();
        return true;
    }
    if (key == "r_") return FindResource(id);
    if (key == "q_") {
        // Must come before the zone search, which would look for a zone whose quest id is
        // literally "q_any".
        if (id == "q_any") {
            QuestServices::Get().PointAtFirstQuest();
            return true;
        }
        for (QuestZoneComplete* zone : engine::Runtime::Current().FindAll<QuestZoneComplete>())
            if (zone->questId == id) {
                ArrowFind::Get().Show(&zone->gameObject(), 0);
                return true;
            }
        return false;
    }
    if (key == "os") return PointAtOrderSource(id);
    if (key == "ma") {
        // For "ma_3_x" the text after the first underscore is "3_x", and the part before the next
        // underscore gives 3. The current map, or text that is not a number, gives false and opens
        // nothing.
        const size_t cut = id.find('_');
        if (cut == std::string::npos) return false;
        const std::string rest = id.substr(cut + 1);
        const auto n = ReadInt(rest.substr(0, rest.find('_')));
        if (!n || *n == CurrentMapId()) return false;
        WorldMapAt(*n);
        return true;
    }
    if (key == "a_") {
        const auto found = GetAllAnimalById(id);
        // Takes the first animal returned without comparing distances. With none on the map, the
        // player is sent to the home island or, when already there, to the shop.
        if (!found.empty()) {
            ArrowFind::Get().Show(found.front());
            return true;
        }
        if (!OnHomeIsland()) {
            WorldMapAt(0);
        } else {
            hud.UIPlayOnClickBuildingIcon();
            ShopTab(1);
            panels.ShowHandAtAnimal(id);
        }
        return false;
    }
    if (key == "d_") return FindDecoration(id);
    if (key == "p_") return FindPlot(id, isOpenFunctionPanel);
    if (key == "b_") return FindBuilding(id, isOpenFunctionPanel);
    if (key == "t_") return FindTool(id, isOpenFunctionPanel);
    // Materials and the two kinds of special item id share one search, which picks its table from
    // the first letter.
    if (key == "m_" || key == "ss" || key == "s_") return FindMaterial(id, isOpenFunctionPanel);
    return false;
}

bool MapManager::PointAtOrderSource(const std::string& id) {
    OrderSourceObject* last = nullptr;
    // The loop does not stop at a match, so of several objects with the same id the last one is
    // used, and the level check below applies to that one alone.
    for (OrderSourceObject* o : engine::Runtime::Current().FindAll<OrderSourceObject>())
        if (o->id == id) last = o;
    if (!last || data::DataWrapperInfo::Level() < last->unlockLevel) return false;
    ArrowFind::Get().Show(&last->gameObject(), 2);
    return true;
}

// An instance id names one object and is looked up on whatever island is open. A kind id is
// searched for on the home island only and resolves to the decoration nearest to Amelia.
bool MapManager::FindDecoration(const std::string& id) {
    if (!IsDecorationKind(id)) {
        if (Decoration* d = GetDecorationByCurrentId(id)) ArrowFind::Get().Show(d);
        return true;
    }
    if (!OnHomeIsland()) {
        WorldMapAt(0);
        return false;
    }
    const auto list = GetAllDecorOnMapNotFixed(id);
    if (list.empty()) return false;
    // Stays the answer when Amelia is absent. The strict comparison below also keeps the earlier
    // decoration on a tie.
    Decoration* nearest = list.front();
    if (const Character* amelia = Amelia()) {
        const engine::Vec3 at = amelia->position();
        for (Decoration* d : list)
            if (FlatDistanceSq(WorldPos(d), at) < FlatDistanceSq(WorldPos(nearest), at)) nearest = d;
    }
    ArrowFind::Get().Show(nearest);
    return true;
}

// Takes the list by value because it is sorted here. Without a camera the distances are measured
// from a default position, so the call still yields a result.
bool MapManager::PointAtNearestToCamera(std::vector<Decoration*> list) {
    if (list.empty()) return false;
    const CameraController* cam = CameraController::Instance();
    const engine::Vec3 at = cam ? WorldPos(cam) : engine::Vec3{};
    std::stable_sort(list.begin(), list.end(), [at](const Decoration* a, const Decoration* b) {
        return FlatDistanceSq(WorldPos(a), at) < FlatDistanceSq(WorldPos(b), at);
    });
    ArrowFind::Get().Show(&list.front()->gameObject(), 2);
    return true;
}

// ---- plots, buildings, tools ---------------------------------------------------------------------

bool MapManager::FindPlot(const std::string& id, bool isOpenFunctionPanel) {
    // One pass gathers three candidates: a plot already growing the crop, an empty plot and the
    // first live plot. They are preferred in that order, so a busy plot with another crop is
    // pointed at only when neither of the others exists.
    Farm* planted = nullptr;
    Farm* empty = nullptr;
    Farm* first = nullptr;
    for (const auto& ref : farms) {
        Farm* f = ref.get();
        // The list holds references whose objects may be gone, so each one is resolved and checked
        // before use.
        if (!f) continue;
        if (!first) first = f;
        if (!planted && f->PlantId == id) planted = f;
        if (!empty && !f->HasPlant()) empty = f;
    }
    Farm* target = planted ? planted : empty ? empty : first;
    if (!target) {
        // The island has no plot at all: at home the shop opens, elsewhere the world map points to
        // island 0.
        if (OnHomeIsland()) ShopTab(0);
        else WorldMapAt(0);
        return false;
    }
    ArrowFind::Get().Show(target, true, id, isOpenFunctionPanel);
    return true;
}

bool MapManager::FindBuilding(const std::string& id, bool isOpenFunctionPanel) {
    BuildingObject* building = GetBuildingById(id);
    // The building is not on this map. At home the shop opens only if the table marks the building
    // as buildable, and the result is false either way.
    if (!building) {
        if (!OnHomeIsland()) {
            WorldMapAt(0);
        } else if (const data::BuildingData* row = data::ConfigWrapperBuilding::GetMaxBuildingData(id); row && row->buildable) {
            ShopTab(0);
            BuildingPanelServices::Get().ShowHandAtBuilding(id);
        }
        return false;
    }
    // An ordinary building gets the arrow at once. A variant obstacle stands for every obstacle
    // with the same base id, so the search widens to that group.
    auto* obstacle = dynamic_cast<Obstacle*>(building);
    if (!obstacle || !obstacle->isBuildingVariant) {
        ArrowFind::Get().Show(building, "", isOpenFunctionPanel);
        return true;
    }
    Character* amelia = Amelia();
    const Cell from = amelia ? amelia->CellPos() : Cell{};
    std::vector<Obstacle*> candidates;
    for (Obstacle* o : engine::Runtime::Current().FindAll<Obstacle>())
        if (o->buildingBaseId == obstacle->buildingBaseId) candidates.push_back(o);
    // Sorted once, nearest to Amelia first, so each pass below can stop at its first match.
    std::stable_sort(candidates.begin(), candidates.end(), [from](const Obstacle* a, const Obstacle* b) {
        return IsometricPathFinding::GetDistance(from, a->OriginPos) < IsometricPathFinding::GetDistance(from, b->OriginPos);
    });
    auto point = [&](Obstacle* o) {
        ArrowFind::Get().Show(o, "", isOpenFunctionPanel);
        return true;
    };
    // First choice is the nearest variant that is below its highest level and that Amelia can
    // reach.
    for (Obstacle* o : candidates)
        if (data::DataWrapperBuilding::GetBuildingLevel(o->id) < data::ConfigWrapperBuilding::GetBuildingMaxLevel(o->id) &&
            CanReachNextTo(AMELIA, *o))
            return point(o);
    // Second choice is the nearest variant still at level 0, reachable or not. If the others are
    // at their highest level and one at level 0 is cut off, the arrow goes to that one.
    for (Obstacle* o : candidates)
        if (data::DataWrapperBuilding::GetBuildingLevel(o->id) == 0) return point(o);
    return false;
}

bool MapManager::FindTool(const std::string& id, bool isOpenFunctionPanel) {
    std::optional<std::string> madeBy = data::ConfigWrapperItem::GetToolCraftFrom(id);
    // The check for an empty name also protects the read of maker[0] below.
    if (!madeBy || madeBy->empty()) return false;
    std::string maker = *madeBy;
    if (maker[0] == 'b') {
        // Below the maker's unlock level, t_41 is looked up at b_0_18 instead. The swap comes
        // before the lookup, so the world map and shop steps below also use the replacement.
        if (id == "t_41")
            if (const data::BuildingData* row = data::ConfigWrapperBuilding::GetMaxBuildingData(maker);
                row && data::DataWrapperInfo::Level() < row->unlockLevel)
                maker = "b_0_18";
        if (BuildingObject* b = GetBuildingById(maker)) {
            ArrowFind::Get().Show(b, id, isOpenFunctionPanel);
            return true;
        }
        // The building id itself tells which island it belongs to, so a maker from elsewhere leads
        // to that island and not simply to the home one.
        const int island = ExtractMapIdFromBuildingId(maker);
        if (island != CurrentMapId()) {
            WorldMapAt(island);
        } else if (const data::BuildingData* row = data::ConfigWrapperBuilding::GetMaxBuildingData(maker); row && row->buildable) {
            ShopTab(0);
            BuildingPanelServices::Get().ShowHandAtBuilding(maker);
        }
        return false;
    }
    if (maker[0] == 'd') {
        // A decoration that makes the tool is chosen by distance to the camera. If none is on the
        // map, the decoration's shop tab opens and the result is false.
        if (PointAtNearestToCamera(GetAllDecorOnMapById(maker))) return true;
        ShopTab(3);
        return false;
    }
    return false;
}

// ---- materials -----------------------------------------------------------------------------------

bool MapManager::FindMaterial(const std::string& id, bool isOpenFunctionPanel) {
    // Points into the table row and copies nothing. It stays null when the id has no row, which
    // ends the search below.
    const std::vector<std::string>* sources = nullptr;
    if (id[0] == 'm') {
        if (const data::MaterialData* row = data::ConfigWrapperItem::GetMaterialData(id)) sources = &row->createFrom;
    } else if (const data::SpecialItemData* row = data::ConfigWrapperItem::GetSpecialItemData(id)) {
        sources = &row->createFrom;
    }
    if (!sources) return false;
    // Minerals are tried before the other sources, wherever they stand in the list: for {"b_1",
    // "r_2"} the mineral comes first.
    if (std::any_of(sources->begin(), sources->end(), [](const std::string& s) { return StartsWith(s, "r_"); }) &&
        FindMaterialMinerals(*sources, isOpenFunctionPanel))
        return true;
    // Stops at the first source that gives true. One that merely opens the shop or the world map
    // returns false, so the loop moves on to the next source.
    for (size_t i = 0; i < sources->size(); ++i)
        if (FindFromSource(*sources, i, isOpenFunctionPanel)) return true;
    return false;
}

// The order of preference is: accessible minerals in Amelia's zone, accessible ones next door,
// minerals in other open zones, a plot growing the crop, then blocked minerals in her zone and
// next door, and last whatever is left.
bool MapManager::FindMaterialMinerals(const std::vector<std::string>& sources, bool isOpenFunctionPanel) {
    const Character* amelia = Amelia();
    const data::ZoneData* current = amelia ? GetCurrentZone(amelia->CellPos()) : nullptr;
    const std::set<int> adjacent = current ? GetAdjacentZones(current->zoneId) : std::set<int>{};
    std::vector<Mineral*> inCurrent, inAdjacent, others;
    for (const std::string& source : sources) {
        auto it = mineralsById.find(source);
        if (it == mineralsById.end()) continue;
        for (const auto& ref : it->second) {
            Mineral* m = ref.get();
            if (!m) continue;
            const int zone = GetZone(m->OriginPos);
            // Tested before the lock check, so a mineral in Amelia's own zone stays in the search
            // even if that zone is not marked as unlocked.
            if (current && zone == current->zoneId) inCurrent.push_back(m);
            else if (!IsZoneUnlock(m->OriginPos)) continue;  // closed, or on no zone at all
            else if (adjacent.count(zone)) inAdjacent.push_back(m);
            else others.push_back(m);
        }
    }
    for (auto* list : {&inCurrent, &inAdjacent}) {
        // The sort is done in place, so the first accessible mineral is the nearest, and the
        // fallbacks further down can take the front of the same lists.
        SortByOwnCharacter(*list);
        for (Mineral* m : *list)
            if (IsAccessible(m, m->mainCharacter)) return PointAt(m);
    }
    // Access is not checked here, so the arrow may lead to a mineral that the player cannot mine
    // yet.
    if (!others.empty()) {
        SortByOwnCharacter(others);
        return PointAt(others.front());
    }
    // Looks only for a plot that already grows the first crop in the list. Empty plots are left to
    // FindFromSource.
    auto crop = std::find_if(sources.begin(), sources.end(), [](const std::string& s) { return StartsWith(s, "p"); });
    if (crop != sources.end())
        for (const auto& ref : farms)
            if (Farm* f = ref.get(); f && f->PlantId == *crop) {
                ArrowFind::Get().Show(f, true, *crop, isOpenFunctionPanel);
                return true;
            }
    if (!inCurrent.empty()) return PointAt(inCurrent.front());
    if (!inAdjacent.empty()) return PointAt(inAdjacent.front());
    // The three lists are empty here, so any live mineral left lies in a closed zone or on no
    // zone.
    for (const std::string& source : sources) {
        if (!StartsWith(source, "r")) continue;
        auto it = mineralsById.find(source);
        if (it == mineralsById.end()) continue;
        auto& registered = it->second;
        // Dead references must go before the sort and before front() is read, because both use the
        // object behind them. This cleans the map's own registry, not a copy.
        std::erase_if(registered, [](const engine::Ref<Mineral>& r) { return !r; });
        if (registered.empty()) continue;
        const Character* own = OwnCharacter(registered.front().get());
        // One fixed point serves the whole sort, taken before the order changes. Without a
        // character it is the first mineral's own position, so that mineral stays in front at
        // distance 0.
        const engine::Vec3 at = own ? own->position() : WorldPos(registered.front().get());
        std::stable_sort(registered.begin(), registered.end(), [at](const engine::Ref<Mineral>& a, const engine::Ref<Mineral>& b) {
            return engine::Vec3::Distance(WorldPos(a.get()), at) < engine::Vec3::Distance(WorldPos(b.get()), at);
        });
        return PointAt(registered.front().get());
    }
    return false;
}

// Takes the list and an index instead of one id because the animal case accepts a match with any
// source in the list.
bool MapManager::FindFromSource(const std::vector<std::string>& sources, size_t i, bool isOpenFunctionPanel) {
    const std::string& source = sources[i];
    if (source.empty()) return false;
    auto& panels = BuildingPanelServices::Get();
    switch (source[0]) {
        case 'p': {
            Farm* first = nullptr;
            for (const auto& ref : farms) {
                Farm* f = ref.get();
                if (!f) continue;
                // Kept in case no plot is empty, so that a busy plot still gets the arrow.
                if (!first) first = f;
                if (!f->HasPlant()) {
                    ArrowFind::Get().Show(f, true, source, isOpenFunctionPanel);
                    return true;
                }
            }
            if (first) {
                ArrowFind::Get().Show(first, true, source, isOpenFunctionPanel);
                return true;
            }
            if (!OnHomeIsland()) {
                WorldMapAt(0);
            } else {
                ShopTab(0);
                panels.ShowHandAtBuilding(Farm::PLOT_ID);
            }
            return false;
        }
        case 't': {
            if (Tree* t = GetTreeByID(source)) {
                ArrowFind::Get().Show(t);
                return true;
            }
            // The shop opens only for a known tree whose level the player has reached. Otherwise
            // nothing is shown.
            if (const data::TreeData* row = data::ConfigWrapperTree::GetTreeData(source);
                row && data::DataWrapperInfo::Level() >= row->unlockLevel) {
                ShopTab(2);
                panels.ShowHandAtTree(source);
            }
            return false;
        }
        case 'd': return PointAtNearestToCamera(GetAllDecorOnMapById(source));
        case 'o': return PointAtOrderSource(source);
        case 'a': {
            // With sources {"a_1", "a_2"}, an a_2 on the map satisfies the search even while index
            // 0 is being tried.
            for (const auto& ref : animals)
                if (Animal* a = ref.get(); a && std::find(sources.begin(), sources.end(), a->id) != sources.end()) {
                    ArrowFind::Get().Show(a);
                    return true;
                }
            if (!OnHomeIsland()) {
                WorldMapAt(0);
            } else {
                HudServices::Get().UIPlayOnClickBuildingIcon();
                ShopTab(1);
                // The hand points at the source of this index, not at another animal in the list.
                panels.ShowHandAtAnimal(source);
            }
            return false;
        }
        case 'b': {
            if (BuildingObject* b = GetBuildingById(source)) {
                ArrowFind::Get().Show(b, "", isOpenFunctionPanel);
                return true;
            }
            // Away from home the player is sent to island 0 before the table is asked whether the
            // building can be built.
            if (!OnHomeIsland()) {
                WorldMapAt(0);
            } else if (const data::BuildingData* row = data::ConfigWrapperBuilding::GetBuildingData(source, 1); row && row->buildable) {
                ShopTab(0);
                panels.ShowHandAtBuilding(source);
            }
            return false;
        }
        // Mineral ids end here, because FindMaterial has already tried them together.
        default: return false;
    }
}

// ---- minerals and plots --------------------------------------------------------------------------

bool MapManager::FindResource(const std::string& id) {
    // Any mineral will do, so zones, locks and reach are all passed over.
    if (id == "r_any") return FindNearestMineral(GetAllMinerals());
    const data::ResourceData* row = data::ConfigWrapperResource::GetResourceData(id);
    Character* amelia = Amelia();
    const Cell ameliaCell = amelia ? amelia->CellPos() : Cell{};
    const data::ZoneData* current = amelia ? GetCurrentZone(ameliaCell) : nullptr;
    const std::set<int> adjacent = current ? GetAdjacentZones(current->zoneId) : std::set<int>{};

    std::vector<Mineral*> minerals;
    // A registered id uses its own minerals, even if they are all gone by now. An id that was
    // never registered uses the minerals named in its row's createFrom.
    if (auto it = mineralsById.find(id); it != mineralsById.end()) {
        for (const auto& ref : it->second)
            if (Mineral* m = ref.get()) minerals.push_back(m);
    } else {
        minerals = GetSourceMinerals(row);
        if (minerals.empty()) return false;
    }
    std::vector<Mineral*> accessible, inCurrent, inAdjacent, others;
    for (Mineral* m : minerals) {
        const int zone = GetZone(m->OriginPos);
        // Access for Amelia is tested before the zone, so an accessible mineral is kept even in a
        // zone that is not unlocked. The blocked ones are kept only in her zone or in an open one.
        if (IsAccessible(m, AMELIA)) accessible.push_back(m);
        else if (current && zone == current->zoneId) inCurrent.push_back(m);
        else if (!IsZoneUnlock(m->OriginPos)) continue;
        else if (adjacent.count(zone)) inAdjacent.push_back(m);
        else others.push_back(m);
    }
    // The first list that is not empty decides, whatever the distances: an accessible mineral nine
    // cells away beats a blocked one in her zone two cells away.
    for (auto* list : {&accessible, &inCurrent, &inAdjacent, &others})
        if (!list->empty()) {
            SortByCellDistance(*list, ameliaCell);
            return PointAt(list->front());
        }
    // Reached when the id's own minerals are gone or lie, blocked, in closed zones. The minerals
    // it can be made from are tried next, and without any of those the nearest of its own.
    std::vector<Mineral*> sources = GetSourceMinerals(row);
    if (sources.empty()) return FindNearestMineral(minerals);
    std::vector<Mineral*> reachable;
    for (Mineral* m : sources)
        if (CanReachNextTo(AMELIA, *m)) reachable.push_back(m);
    // A reference to whichever list is used, so the sort below orders that list in place. Without
    // Amelia the registration order stands.
    std::vector<Mineral*>& pick = reachable.empty() ? sources : reachable;
    if (amelia) SortByWorldDistance(pick, amelia->position());
    return PointAt(pick.front());
}

bool MapManager::FindNearestMineral(const std::vector<Mineral*>& list) {
    std::vector<Mineral*> alive;
    for (Mineral* m : list)
        if (m) alive.push_back(m);
    if (alive.empty()) return false;
    Mineral* nearest = alive.front();
    // The character of the first live mineral serves as the measuring point for the whole list.
    // Without one, the first live mineral is the answer.
    if (const Character* own = OwnCharacter(nearest)) {
        const engine::Vec3 at = own->position();
        for (Mineral* m : alive)
            if (engine::Vec3::Distance(WorldPos(m), at) < engine::Vec3::Distance(WorldPos(nearest), at)) nearest = m;
    }
    return PointAt(nearest);
}

// Changes the caller's list: null entries are removed and the rest is sorted by distance to the
// given character. Access is then judged for each mineral's own character, who may be a different
// one.
bool MapManager::TryFindAccessibleMineral(std::vector<Mineral*>& list, Character* character) {
    std::erase(list, nullptr);
    SortByCellDistance(list, character ? character->CellPos() : Cell{});
    for (Mineral* m : list)
        if (IsAccessible(m, m->mainCharacter)) return PointAt(m);
    return false;
}

MineralClassification MapManager::ClassifyMineralsByZone(const std::vector<Mineral*>& list, int currentZoneId,
                                                         const std::set<int>& adjacentZoneIds) const {
    MineralClassification out;
    for (Mineral* m : list) {
        if (!m) continue;
        const int zone = GetZone(m->OriginPos);
        // Has to come before the comparison below, or a current zone of NO_ZONE would match every
        // mineral that lies on no zone.
        if (zone == NO_ZONE) continue;  // no zone counts as closed
        // The current zone is accepted without a lock check, while a neighbouring zone must be
        // open. Minerals anywhere else are left out of the result.
        if (zone == currentZoneId) out.InCurrentZone.push_back(m);
        else if (adjacentZoneIds.count(zone) && IsZoneUnlock(m->OriginPos)) out.InAdjacentZones.push_back(m);
    }
    return out;
}

// Keeps the order of createFrom and, within a source, the order of registration. A source listed
// twice gives its minerals twice, and a null row gives an empty list.
std::vector<Mineral*> MapManager::GetSourceMinerals(const data::ResourceData* row) const {
    std::vector<Mineral*> out;
    if (!row) return out;
    for (const std::string& source : row->createFrom)
        if (auto it = mineralsById.find(source); it != mineralsById.end())
            for (const auto& ref : it->second)
                if (Mineral* m = ref.get()) out.push_back(m);
    return out;
}

// Moves on to the nearest plot that has a plant not yet ready to harvest. With no current plot,
// distances are measured from a default position.
void MapManager::FindNextFarm(Farm* currentFarm) {
    Farm* next = nullptr;
    const engine::Vec3 from = currentFarm ? WorldPos(currentFarm) : engine::Vec3{};
    for (const auto& ref : farms) {
        Farm* f = ref.get();
        // The current plot must be skipped, since at distance 0 it would otherwise be chosen
        // again.
        if (!f || f == currentFarm || !f->HasPlant() || f->CanHarvest) continue;
        if (!next || FlatDistanceSq(WorldPos(f), from) < FlatDistanceSq(WorldPos(next), from)) next = f;
    }
    // With no other growing plot, neither the arrow nor the click happens.
    if (!next) return;
    ArrowFind::Get().Show(next, false, "", false);
    // Runs the plot's own click handling after the arrow is set, so the player need not tap the
    // plot.
    next->OnClick();
}

}  // namespace isle::world
