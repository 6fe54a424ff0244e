// Preference store persisted as one JSON file: {"key": {"int": 3}} / {"float": 0.5} / {"string": "..."}.
#include "engine/bounded_json.h"
#include "engine/preferences.h"

#include <nlohmann/json.hpp>

#include "engine/files.h"
#include "engine/log.h"

namespace isle::engine {

// Holds typed values in memory, filled from the file on construction and written back only by
// Save. Setters and deletions change the map and raise dirty_, which Save uses to skip needless
// writes. A value's type travels with it, in the map as the variant's alternative and in the file
// as the name of the wrapper's single member.
Preferences::Preferences(std::filesystem::path file) : file_(std::move(file)) { Load(); }

void Preferences::Load() {
    values_.clear();
    auto text = ReadFile(file_);
    if (!text) return;
    try {
        auto j = engine::ParseJsonText(*text);
        for (auto& [k, v] : j.items()) {
            // An entry of another shape is skipped without failing the load, but it is then absent
            // from the next file written.
            if (!v.is_object() || v.size() != 1) continue;
            if (auto it = v.find("int"); it != v.end() && it->is_number_integer())
                values_[k] = it->get<int>();
            else if (auto f = v.find("float"); f != v.end() && f->is_number())
                values_[k] = f->get<float>();
            else if (auto s = v.find("string"); s != v.end() && s->is_string())
                values_[k] = s->get<std::string>();
        }
    } catch (const std::exception& e) {
        // Keep the unreadable file for inspection; start from empty preferences.
        Log::Error("Preferences", "cannot read " + file_.string() + ": " + e.what());
        // Moving the file aside keeps a later Save from writing over it.
        MoveFile(file_, file_.string() + ".invalid");
    }
}

bool Preferences::Save() {
    if (!dirty_) return true;
    nlohmann::json j = nlohmann::json::object();
    for (auto& [k, v] : values_) {
        if (auto* i = std::get_if<int>(&v))
            j[k] = {{"int", *i}};
        else if (auto* f = std::get_if<float>(&v))
            j[k] = {{"float", *f}};
        else
            j[k] = {{"string", std::get<std::string>(v)}};
    }
    // A failed write leaves dirty_ set, so the next Save tries again.
    if (!WriteFileAtomic(file_, j.dump())) return false;
    dirty_ = false;
    return true;
}

int Preferences::GetInt(const std::string& key, int def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    // Types are not converted: after SetFloat("a", 2), GetInt("a", 7) gives 7. The other getters
    // follow the same rule.
    if (auto* i = std::get_if<int>(&it->second)) return *i;
    return def;
}

float Preferences::GetFloat(const std::string& key, float def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (auto* f = std::get_if<float>(&it->second)) return *f;
    return def;
}

std::string Preferences::GetString(const std::string& key, const std::string& def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return def;
}

void Preferences::SetInt(const std::string& key, int v) {
    values_[key] = v;
    dirty_ = true;
}

void Preferences::SetFloat(const std::string& key, float v) {
    values_[key] = v;
    dirty_ = true;
}

void Preferences::SetString(const std::string& key, std::string v) {
    values_[key] = std::move(v);
    dirty_ = true;
}

bool Preferences::HasKey(const std::string& key) const { return values_.count(key) > 0; }

void Preferences::DeleteKey(const std::string& key) {
    // Deleting an absent key changes nothing and so causes no write.
    if (values_.erase(key)) dirty_ = true;
}

void Preferences::DeleteAll() {
    values_.clear();
    dirty_ = true;
}

}  // namespace isle::engine
