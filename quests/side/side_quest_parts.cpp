/*
 * Looks an object up by name, testing each child before that child's own descendants, never the
 * root itself; null means no match.
 */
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

}  // namespace isle::quests::side_parts
