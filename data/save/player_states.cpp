// Constructors that stamp the clock's now, and the card collection's dictionary hooks.
#include "data/save/player_states.h"

#include "data/save/time_manager_hook.h"

namespace isle::data {

RelationshipData::RelationshipData(std::string userId_, RelationshipType type_)
    : userId(std::move(userId_)),
      type(type_),
      followTime(TimeManagerHook::UnixTimeNow()),
      lastInteractionTime(TimeManagerHook::UnixTimeNow()) {}

CardState::CardState(std::string cardId_)
    : cardId(std::move(cardId_)), unlockTimestamp(TimeManagerHook::UnixTimeNow()) {}

namespace {

template <class V>
void Flatten(const OrderedDict<std::string, V>& dict, std::vector<std::string>& keys, std::vector<V>& values) {
    keys.clear();
    values.clear();
    for (const auto& [k, v] : dict) {
        keys.push_back(k);
        values.push_back(v);
    }
}

// Lists of different lengths leave the dictionary empty; a repeated key keeps the later value.
template <class V>
void Rebuild(OrderedDict<std::string, V>& dict, const std::vector<std::string>& keys, const std::vector<V>& values) {
    dict.Clear();
    if (keys.size() != values.size() || keys.empty()) return;
    for (size_t i = 0; i < keys.size(); ++i) dict.Set(keys[i], values[i]);
}

}  // namespace

void CardCollectionState::OnBeforeSerialize() const {
    Flatten(cards, _cardKeys, _cardValues);
    Flatten(setProgress, _setProgressKeys, _setProgressValues);
}

void CardCollectionState::OnAfterDeserialize() {
    Rebuild(cards, _cardKeys, _cardValues);
    Rebuild(setProgress, _setProgressKeys, _setProgressValues);
}

}  // namespace isle::data
