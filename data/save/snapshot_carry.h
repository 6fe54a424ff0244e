// Carries one change of the live player record into an older copy of it (the tutorial's snapshot), so
// the copy gains what the change gave without taking what happened between the two.
#pragma once
#include <nlohmann/json.hpp>

namespace isle::data {

// `before` and `after` are the live record's JSON around the change; `copy` gets the same change:
// counts move by the same amount (a count set to 0 is set to 0), other values and new keys are set,
// keys gone are removed, elements appended are appended. Array elements are matched by their first
// member when it is text (an item's id, a card's id), else by their place.
void CarryChange(nlohmann::ordered_json& copy, const nlohmann::ordered_json& before, const nlohmann::ordered_json& after);

}  // namespace isle::data
