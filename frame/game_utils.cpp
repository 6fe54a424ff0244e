// Translation lookups over the runtime's string table.
#include "frame/game_utils.h"

#include "engine/runtime.h"

namespace isle::frame {
namespace {
// Wraps the strings as format arguments in their given order; an empty list gives an empty list.
std::vector<engine::FormatArg> Args(const std::vector<std::string>& aug) {
    std::vector<engine::FormatArg> out;
    out.reserve(aug.size());
    for (auto& a : aug) out.emplace_back(a);
    return out;
}
}  // namespace

// The instance is held by the current runtime, so switching to another runtime means another
// table, loaded anew.
Localization& Localization::Get() { return engine::Runtime::Current().Get<Localization>(); }

// The pointer is set before Load runs and Load's outcome is not looked at here, so the table is
// read once and later calls do not retry. The directory is taken from the runtime that is current
// at the first call.
engine::StringTable& Localization::Table() {
    if (!table) {
        auto& assets = engine::Runtime::Current().assets();
        table = std::make_unique<engine::StringTable>(engine::StringTable::DirectoryReader(assets.root()));
        table->Load();
    }
    return *table;
}

std::string GameUtils::GetTranslateText(const std::string& key) { return Localization::Get().Table().GetLocalizedString(key); }

std::string GameUtils::GetTranslateText(const std::string& key, const std::vector<std::string>& aug) {
    auto args = Args(aug);
    return Localization::Get().Table().GetLocalizedString(key, args);
}

// Handing back the lookup itself lets a caller tell a missing key from a text that happens to
// equal its key.
engine::StringLookup GameUtils::GetTranslateTextAsync(const std::string& key) {
    return Localization::Get().Table().GetLocalizedStringAsync(key);
}

engine::StringLookup GameUtils::GetTranslateTextAsync(const std::string& key, const std::vector<std::string>& aug) {
    return Localization::Get().Table().GetLocalizedStringAsync(key, Args(aug));
}

bool GameUtils::ContainTranslateText(const std::string& key) { return Localization::Get().Table().Contains(key); }

// Arguments only fill placeholders; whether the key has a text does not depend on them.
bool GameUtils::ContainTranslateText(const std::string& key, const std::vector<std::string>&) {
    return ContainTranslateText(key);
}

}  // namespace isle::frame
