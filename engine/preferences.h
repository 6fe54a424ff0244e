// The key-value preference store: int, float and string values, saved whole to a file in the data
// folder and loaded when the runtime starts.
#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <variant>

namespace isle::engine {

class Preferences {
public:
    explicit Preferences(std::filesystem::path file);

    int GetInt(const std::string& key, int def = 0) const;
    float GetFloat(const std::string& key, float def = 0) const;
    std::string GetString(const std::string& key, const std::string& def = "") const;
    void SetInt(const std::string& key, int v);
    void SetFloat(const std::string& key, float v);
    void SetString(const std::string& key, std::string v);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();
    bool Save();
    void Load();
    const std::filesystem::path& file() const { return file_; }

private:
    using Value = std::variant<int, float, std::string>;
    std::filesystem::path file_;
    std::map<std::string, Value> values_;
    bool dirty_ = false;
};

}  // namespace isle::engine
