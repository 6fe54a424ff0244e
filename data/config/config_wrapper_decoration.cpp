// Decoration table: base rows take their level key, variant rows fill a level key only when it is free.
#include "data/config/config_wrapper_decoration.h"

#include "data/config/config_loader.h"
#include "data/config/config_wrapper_building.h"

namespace isle::data {
namespace {
// Loads the decoration rows and answers lookups by id, level and variant. LoadConfig keeps the
// rows in one vector and fills the maps with pointers into it, so the vector must not change
// without the maps being rebuilt. The static functions read the current instance and give null, 0
// or an empty result when there is none. This list is returned by reference in that case, so it
// needs static lifetime.
const std::vector<DecorationData> NO_DECORATIONS;
}

void ConfigWrapperDecoration::LoadConfig(const ConfigSource& source) {
    SetInstance();
    // The assignment drops the old rows, so row pointers handed out earlier must not be kept
    // across a reload; the maps are cleared next for the same reason.
    decorationDatas = LoadTable<DecorationData>(source, "ConfigDecorations");
    decorations.clear();
    decorationKeyOrder.clear();
    decorationVariants.clear();
    maxLevelDecoration.clear();
    uniqueDecorations.clear();
    uniqueOrder.clear();
    for (const DecorationData& row : decorationDatas) {
        std::string key = LevelKey(row.id, row.level);
        auto it = decorations.find(key);
        if (it == decorations.end()) {
            decorations.emplace(key, &row);
            decorationKeyOrder.push_back(key);
        } else if (row.currentID.empty()) {
            // A base row replaces whatever holds the key, so the last base row wins, while among
            // variants alone the first stays. The key is not pushed again, which keeps one entry
            // per key in decorationKeyOrder.
            it->second = &row;
        }
        if (!row.currentID.empty()) decorationVariants[VariantKey(row.id, row.currentID, row.level)] = &row;
        // Keeps the highest level as written in the row; clamping happens only when a key is made
        // from it.
        auto [max, fresh] = maxLevelDecoration.emplace(row.id, row.level);
        if (!fresh && row.level > max->second) max->second = row.level;
        // The emplace runs only for rows with a cost id and succeeds once per id, so the first
        // priced row is kept and uniqueOrder has no repeats.
        if (!row.cost.id.empty() && uniqueDecorations.emplace(row.id, &row).second) uniqueOrder.push_back(row.id);
    }
}

std::string ConfigWrapperDecoration::GetDecorationDataKey(const std::string& id, int level) {
    return LevelKey(id, level);
}

std::string ConfigWrapperDecoration::GetDecorationVariantKey(const std::string& id, const std::string& currentID,
                                                             int level) {
    return VariantKey(id, currentID, level);
}

const DecorationData* ConfigWrapperDecoration::GetDecorationData(const std::string& id, int level,
                                                                 const std::string& currentID) {
    if (!Instance()) return nullptr;
    const auto& self = *Instance();
    if (!currentID.empty()) {
        auto v = self.decorationVariants.find(VariantKey(id, currentID, level));
        if (v != self.decorationVariants.end()) return v->second;
    }
    auto d = self.decorations.find(LevelKey(id, level));
    if (d != self.decorations.end()) return d->second;
    // Reached for gaps as well as for levels above the top: with rows 1 and 4, both 2 and 9 give
    // row 4. An unknown id has top level 0, which is clamped to key level 1 and finds nothing.
    auto top = self.decorations.find(LevelKey(id, GetDecorationMaxLevel(id)));
    return top == self.decorations.end() ? nullptr : top->second;
}

int ConfigWrapperDecoration::GetDecorationMaxLevel(const std::string& id) {
    if (!Instance()) return 0;
    auto it = Instance()->maxLevelDecoration.find(id);
    return it == Instance()->maxLevelDecoration.end() ? 0 : it->second;
}

bool ConfigWrapperDecoration::IsStorageObject(const std::string& id) { return id.rfind("d_", 0) == 0; }

std::vector<const DecorationData*> ConfigWrapperDecoration::GetAllVariantsForDecoration(const std::string& id) {
    std::vector<const DecorationData*> rows;
    for (const DecorationData& row : GetAllDecorationData())
        if (row.id == id) rows.push_back(&row);
    return rows;
}

std::vector<const DecorationData*> ConfigWrapperDecoration::GetAllBaseDecorations() {
    std::vector<const DecorationData*> rows;
    if (!Instance()) return rows;
    // The lookup cannot throw, since a key enters the order together with its map entry.
    for (const std::string& key : Instance()->decorationKeyOrder) rows.push_back(Instance()->decorations.at(key));
    return rows;
}

const std::vector<DecorationData>& ConfigWrapperDecoration::GetAllDecorationData() {
    return Instance() ? Instance()->decorationDatas : NO_DECORATIONS;
}

std::vector<const DecorationData*> ConfigWrapperDecoration::GetUniqueDecorations() {
    std::vector<const DecorationData*> rows;
    if (!Instance()) return rows;
    for (const std::string& id : Instance()->uniqueOrder) rows.push_back(Instance()->uniqueDecorations.at(id));
    return rows;
}

// Checks the rows one by one, so an id appears once for each of its matching gate rows.
std::vector<std::string> ConfigWrapperDecoration::GetUnlockByLevelUp(int level) {
    std::vector<std::string> ids;
    for (const DecorationData& row : GetAllDecorationData())
        if (row.unlockLevel == level && row.isGate) ids.push_back(row.id);
    return ids;
}

}  // namespace isle::data
