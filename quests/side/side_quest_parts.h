// How the side-quest templates are bound: a template (content/templates) is a tree of named objects,
// and each component finds its parts below it by name, so a copy binds to its own children.
#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/game_object.h"
#include "engine/ref.h"

namespace isle::quests::side_parts {

// The first object named `name` below `root` (depth first, inactive ones included).
engine::GameObject* FindDeep(const engine::GameObject& root, const std::string& name);

template <class T>
engine::Ref<T> Part(const engine::GameObject& root, const std::string& name) {
    auto* go = FindDeep(root, name);
    return engine::Ref<T>(go ? go->GetComponent<T>() : nullptr);
}
inline engine::Ref<engine::GameObject> PartObject(const engine::GameObject& root, const std::string& name) {
    return engine::Ref<engine::GameObject>(FindDeep(root, name));
}

}  // namespace isle::quests::side_parts
