// The device's secure store for secrets (tokens, credentials): text values in a file of its own in the
// data folder, readable and writable by this user alone, written whole on every change. Unlike the
// preference store it has no typed values and no deferred save: a secret is on disk when Set returns.
#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace isle::engine {

class Runtime;

class SecureStore {
public:
    static constexpr const char* FILE_NAME = "secure_store.json";

    explicit SecureStore(std::filesystem::path file);
    // The runtime's store, in its data folder.
    static SecureStore& Of(Runtime& rt);

    std::optional<std::string> Get(const std::string& key) const;
    bool HasKey(const std::string& key) const { return values_.count(key) > 0; }
    bool Set(const std::string& key, const std::string& value);
    bool Delete(const std::string& key);
    bool DeleteAll();

private:
    bool Write() const;
    std::filesystem::path file_;
    std::map<std::string, std::string> values_;
};

}  // namespace isle::engine
