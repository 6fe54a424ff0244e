// CountObject and the count texts it shares with StoreObject, including the scrambled counts of older saves.
#include "data/save/count_object.h"

#include <functional>

#include "engine/log.h"
#include "frame/constants.h"
#include "frame/utils.h"

namespace isle::data {

using frame::Utils;

// Both fields that Equals compares go into the text, so equal records hash alike. The "_" keeps
// "a1" with 2 ("a1_2") apart from "a" with 12 ("a_12"). std::hash promises the same result only
// within one run, so the value must not be stored.
int CountHash(const std::string& id, int amount) {
    return static_cast<int>(std::hash<std::string>{}(id + "_" + std::to_string(amount)));
}

namespace {
// The unscrambled text of an older save's count, cut at its first "c".
std::string Unscrambled(std::string_view count) {
    std::string text = Utils::XOROperator(count);
    // A text without "c" stays whole, so "27" gives 27 just as "15c9f3e1-aa" gives 15; a leading
    // "c" leaves nothing to parse.
    if (auto cut = text.find('c'); cut != std::string::npos) text.resize(cut);
    return text;
}
}  // namespace

std::optional<int> TryReadStoredCount(std::string_view count) {
    if (auto plain = Utils::TryParseInt(count)) return *plain;
    if (auto unscrambled = Utils::TryParseInt(Unscrambled(count))) return *unscrambled;
    return std::nullopt;
}

int ReadStoredCount(std::string_view count, std::string_view cls) {
    if (auto value = TryReadStoredCount(count)) return *value;
    engine::Log::Error(cls, "Can not parse value of " + Unscrambled(count) + " after deserializing");
    return 1;
}

CountObject::CountObject(std::string id_, int count_)
    : id(std::move(id_)), count(std::to_string(count_)), countValue(count_) {}

CountObject CountObject::Zero() { return CountObject(frame::Constants::ID::GIFT_ID, 0); }

// count is mutable so that this const hook can refresh it. Reading leaves count as stored and sets
// only countValue.
void CountObject::OnBeforeSerialize() const { count = std::to_string(countValue); }
void CountObject::OnAfterDeserialize() { countValue = ReadStoredCount(count, "CountObject"); }

bool CountObject::Equals(const CountObject& x, const CountObject& y) {
    return x.id == y.id && x.countValue == y.countValue;
}
int CountObject::GetHashCode(const CountObject& obj) { return CountHash(obj.id, obj.countValue); }

}  // namespace isle::data
