// What a saved record type promises about its keys inside a saved list. Every key the type writes is
// always there, except those added to the type after files were first written without them: older
// files lack those on purpose and read them as defaults. A list entry lacking any other key, or whose
// naming key holds an empty text, was damaged. Declared beside the records that differ:
//
//     ISLE_SAVED_KEYS(BuildingState, "id", "isFlip")   // named by "id"; "isFlip" came later
//     ISLE_SAVED_KEYS(EventPassQuestElementState, "", "requirementID")   // no naming key
#pragma once
#include <string_view>

namespace isle::data {

template <class T>
struct SavedKeys {
    // The key whose text names what the entry is (empty: none needed).
    static constexpr std::string_view name{};
    static constexpr bool AddedLater(std::string_view) { return false; }
};

}  // namespace isle::data

#define ISLE_SAVED_KEYS(Type, Name, ...)                                        \
    template <>                                                                 \
    struct SavedKeys<Type> {                                                    \
        static constexpr std::string_view name = Name;                          \
        static constexpr bool AddedLater(std::string_view key) {                \
            const std::string_view later[] = {std::string_view{} __VA_OPT__(, ) __VA_ARGS__}; \
            for (std::string_view k : later)                                    \
                if (!k.empty() && k == key) return true;                        \
            return false;                                                       \
        }                                                                       \
    };
