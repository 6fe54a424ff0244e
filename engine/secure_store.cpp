// The secure store's file: owner-only permissions, atomic replacement.
#include "engine/secure_store.h"

#include "engine/bounded_json.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/runtime.h"

namespace isle::engine {
namespace {
constexpr const char* CLS = "SecureStore";

struct SecureStoreSlot {
    std::unique_ptr<SecureStore> store;
};
}  // namespace

SecureStore::SecureStore(std::filesystem::path file) : file_(std::move(file)) {
    auto text = ReadFile(file_);
    if (!text) return;
    auto doc = TryParseBoundedJson(*text);
    // Valid JSON that is not an object, such as a list, is treated like malformed text. Moving the
    // file away keeps the next Write from replacing its contents.
    if (!doc.is_object()) {
        Log::Error(CLS, "the store is unreadable; " + file_.string() + " kept aside");
        MoveFile(file_, file_.string() + ".invalid");
        return;
    }
    // Values that are not strings are skipped: {"a":"x","b":3} loads only a, and the next Write
    // leaves b out of the file.
    for (const auto& [key, value] : doc.items())
        if (value.is_string()) values_[key] = value.get<std::string>();
}

SecureStore& SecureStore::Of(Runtime& rt) {
    auto& slot = rt.Get<SecureStoreSlot>();
    // Created on first use and kept in the runtime's slot, so later calls share one map of values.
    if (!slot.store) slot.store = std::make_unique<SecureStore>(rt.files().root() / FILE_NAME);
    return *slot.store;
}

std::optional<std::string> SecureStore::Get(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

bool SecureStore::Set(const std::string& key, const std::string& value) {
    // Memory changes before the disk, so after a failed write Get still returns the new value;
    // false means it was not fully stored.
    values_[key] = value;
    return Write();
}

bool SecureStore::Delete(const std::string& key) {
    // Deleting an absent key succeeds without touching the file.
    if (!values_.erase(key)) return true;
    return Write();
}

bool SecureStore::DeleteAll() {
    values_.clear();
    return Write();
}

bool SecureStore::Write() const {
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    for (const auto& [k, v] : values_) doc[k] = v;
    std::string error;
    if (!WriteFileAtomic(file_, doc.dump(), &error)) {
        Log::Error(CLS, "the store could not be written: " + error);
        return false;
    }
    std::error_code ec;
    std::filesystem::permissions(file_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::replace, ec);
    // A permissions failure also returns false, although the new contents are already written.
    if (ec) Log::Error(CLS, "the store's permissions could not be narrowed: " + ec.message());
    return !ec;
}

}  // namespace isle::engine
