// Saved state of the current island's decorations, with the per-kind numbering of their instances,
// put-away and harvests.
#pragma once
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "data/wrappers/data_wrapper_seams.h"

namespace isle::data {

class DataWrapperDecoration : public StateWrapper<DataWrapperDecoration> {
public:
    static std::string AssignDecorID(const std::string& decorType);
    // decorationCurrentID: the placed object's instance id field, written with the id used (may be null).
    static bool CreateDecoration(const std::string& typeID, std::string currentID, Vector2IntSerializable positon,
                                 bool isFlip, std::string* decorationCurrentID, int level);
    static std::shared_ptr<DecorationState> CreateNewDecorationState(const std::string& typeID, std::string currentID,
                                                                     Vector2IntSerializable position, bool isFlip,
                                                                     int level);
    static std::shared_ptr<DecorationState> GetDecorationStateOnMap(const std::string& typeID,
                                                                    const std::string& currentID,
                                                                    Vector2IntSerializable position, bool isFlip);
    static std::shared_ptr<DecorationState> GetDecorationStateByCurrentID(const std::string& id);
    static std::vector<std::shared_ptr<DecorationState>> GetAllDecorationStateOnMap(const std::string& id);
    static void MoveDecoration(const std::string& typeID, const std::string& currentID, Vector2IntSerializable oldPos,
                               Vector2IntSerializable newPos);
    static int GetDecorationLevel(const std::string& typeID, const std::string& currentID,
                                  Vector2IntSerializable position);
    static void PutDecorationAway(const std::string& typeID, const std::string& currentID,
                                  Vector2IntSerializable position);
    static void HarvestDecoration(const std::string& typeID, const std::string& currentID,
                                  Vector2IntSerializable position);
    static void AddNewDecorationID(const std::string& currentID);
    static bool IsDecorationNew(const std::string& currentID);
    static void RemoveDecorationID(const std::string& typeID, const std::string& currentID);

private:
    // Placements of this run that may still be taken back; not saved. Kept per game.
    static std::unordered_set<std::string>& NewIDs();
};

}  // namespace isle::data
