// Test helper: one object of a shipped island scene, read as the scene loader reads it, for fixtures of
// the lower folders that stand parts of the real island (its UI, its controllers) in a small test.
#pragma once
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/bounded_json.h"
#include "engine/scene.h"
#include "isle/source_dir.h"

namespace isle::data::testing {

// An object of a shipped island scene by its name, anywhere in the tree; null when there is none. The
// objects whose types lie in the layers above the test's (not registered there) are left out.
inline nlohmann::json ShippedSceneObject(const std::string& scene, const std::string& name) {
    std::ifstream f(std::filesystem::path(ISLE_SOURCE_DIR) / "content" / "scenes" / (scene + ".json"));
    std::function<nlohmann::json(const nlohmann::json&)> find = [&](const nlohmann::json& o) -> nlohmann::json {
        if (o.value("name", "") == name) return o;
        for (const auto& c : o.value("children", nlohmann::json::array()))
            if (auto hit = find(c); !hit.is_null()) return hit;
        return nullptr;
    };
    const std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    const nlohmann::json doc = engine::ParseJsonText(engine::WithoutUnregisteredObjects(text));
    for (const auto& root : doc.at("objects"))
        if (auto hit = find(root); !hit.is_null()) return hit;
    return nullptr;
}

// That object built through the scene loader into the active scene.
inline engine::GameObject* AddShippedSceneObject(engine::Runtime& rt, const std::string& scene, const std::string& name) {
    auto& scenes = rt.scenes();
    auto go = scenes.BuildObject(ShippedSceneObject(scene, name), "content/scenes/" + scene + ".json", name);
    return scenes.GetActiveScene()->Add(std::move(go));
}

}  // namespace isle::data::testing
