// StoreObject: the storage entry; its count text is read like CountObject's.
#include "data/save/store_object.h"

#include "data/save/count_object.h"
#include "frame/constants.h"

namespace isle::data {

// Fills text and number from the same value, so the two agree before any serialization hook has
// run; currentIDs starts empty.
StoreObject::StoreObject(std::string id_, int count_)
    : id(std::move(id_)), count(std::to_string(count_)), countValue(count_) {}

StoreObject StoreObject::Zero() { return StoreObject(frame::Constants::ID::GIFT_ID, 0); }

void StoreObject::OnBeforeSerialize() const { count = std::to_string(countValue); }
void StoreObject::OnAfterDeserialize() { countValue = ReadStoredCount(count, "StoreObject"); }

bool StoreObject::Equals(const StoreObject& x, const StoreObject& y) {
    return x.id == y.id && x.countValue == y.countValue;
}
// Hashes the same two fields that Equals compares, so equal entries get equal hashes.
int StoreObject::GetHashCode(const StoreObject& obj) { return CountHash(obj.id, obj.countValue); }

}  // namespace isle::data
