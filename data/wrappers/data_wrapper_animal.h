// Saved state of the current island's animals: feeding and harvesting them.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "data/wrappers/data_wrapper_seams.h"

namespace isle::data {

// An animal is addressed by id and index together. The index is numbered separately for each id,
// so two animals of different ids may both have index 0.
class DataWrapperAnimal : public StateWrapper<DataWrapperAnimal> {
public:
    static std::shared_ptr<AnimalState> CreateAnimal(const std::string& id, Vector2IntSerializable position);
    static std::shared_ptr<AnimalState> GetAnimalState(const std::string& id, int index);
    static void UpdateAnimalPosition(const std::string& id, int index, Vector2IntSerializable position);
    static void FeedAnimal(const std::string& id, int index);
    static void HarvestAnimal(const std::string& id, int index);
    // Does nothing when no animal matches.
    static void RemoveAnimal(const std::string& id, int index);
};

}  // namespace isle::data
