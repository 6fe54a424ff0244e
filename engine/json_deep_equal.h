// Equality of two JSON values as a document database compares them: maps by their key sets and values,
// whatever the keys' order; numbers by value, whatever their kind. The cloud service and its client
// both compare this way, so a transform the service applies and its check in the client agree.
#pragma once
#include <nlohmann/json.hpp>

namespace isle::engine {

bool DeepEqual(const nlohmann::ordered_json& a, const nlohmann::ordered_json& b);

}  // namespace isle::engine
