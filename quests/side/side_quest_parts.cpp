#include "quests/side/side_quest_parts.h"

namespace isle::quests::side_parts {

engine::GameObject* FindDeep(const engine::GameObject& root, const std::string& name) {
    for (size_t i = 0; i < root.childCount(); ++i) {
        auto* child = root.GetChild(i);
        if (child->name == name) return child;
        if (auto* found = FindDeep(*child, name)) return found;
    }
    return nullptr;
}

nlohmann::json Node(const std::string& name, const std::vector<std::string>& components,
                    std::vector<nlohmann::json> children, bool active) {
    nlohmann::json node = {{"name", name}};
    if (!active) node["active"] = false;
    nlohmann::json list = nlohmann::json::array({{{"type", "RectTransform"}}});
    for (const auto& c : components) list.push_back({{"type", c}});
    node["components"] = list;
    if (!children.empty()) node["children"] = children;
    return node;
}

}  // namespace isle::quests::side_parts
