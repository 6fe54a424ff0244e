/*
 * Applies the difference between two JSON values to a third by walking all three together.
 * CarryChange recurses through objects by key, hands arrays to CarryArray and numbers to
 * CarryNumber, and replaces anything else whole. CarryArray calls back into CarryChange for
 * elements that changed. Only `copy` is written, in place.
 */
#include "data/save/snapshot_carry.h"

#include <algorithm>
#include <optional>
#include <string>

namespace isle::data {
namespace {
using Json = nlohmann::ordered_json;

// Relies on ordered_json keeping insertion order, so begin() is the member written first. The key
// is part of the result, as in "id=ss_000", so equal texts under different keys don't match.
std::optional<std::string> Identity(const Json& element) {
    if (!element.is_object() || element.empty()) return std::nullopt;
    const auto& first = element.begin().value();
    if (!first.is_string()) return std::nullopt;
    return element.begin().key() + "=" + first.get<std::string>();
}

Json* FindById(Json& array, const std::string& id) {
    for (auto& e : array)
        if (Identity(e) == id) return &e;
    return nullptr;
}

// The copy's counterpart of `array`'s element `at` of `before`: the same id, or the same place.
Json* Counterpart(Json& copy, const Json& before, size_t at) {
    if (auto id = Identity(before[at])) return FindById(copy, *id);
    return at < copy.size() ? &copy[at] : nullptr;
}

// Moves by the difference: with copy 50, before 120 and after 100, the copy becomes 30. Without a
// number on both sides there is no difference to take, so `after` is set as it is.
void CarryNumber(Json& copy, const Json& before, const Json& after) {
    if (after == 0 || !copy.is_number() || !before.is_number()) {
        copy = after;
        return;
    }
    if (after.is_number_integer() && before.is_number_integer() && copy.is_number_integer())
        copy = copy.get<int64_t>() + (after.get<int64_t>() - before.get<int64_t>());
    else
        copy = copy.get<double>() + (after.get<double>() - before.get<double>());
}

void CarryArray(Json& copy, const Json& before, const Json& after) {
    const size_t common = std::min(before.size(), after.size());
    for (size_t i = 0; i < common; ++i) {
        if (before[i] == after[i]) continue;
        if (Json* mine = Counterpart(copy, before, i)) CarryChange(*mine, before[i], after[i]);
        else copy.push_back(after[i]);
    }
    for (size_t i = common; i < after.size(); ++i) {
        // An element new to the live record may be in the copy already (an item both came to hold).
        Json* mine = nullptr;
        if (auto id = Identity(after[i])) mine = FindById(copy, *id);
        if (!mine) {
            copy.push_back(after[i]);
            continue;
        }
        // Counting from 0 adds the whole amount: a copy holding 5 that meets a new 3 ends at 8.
        // Members that aren't numbers stay as the copy has them.
        for (auto it = after[i].begin(); it != after[i].end(); ++it)
            if (it->is_number() && mine->contains(it.key()) && (*mine)[it.key()].is_number())
                CarryNumber((*mine)[it.key()], Json(0), *it);
    }
    for (size_t i = common; i < before.size(); ++i) {
        if (auto id = Identity(before[i])) {
            for (auto it = copy.begin(); it != copy.end(); ++it)
                if (Identity(*it) == *id) {
                    // Erasing invalidates the iterators, so the loop must stop here.
                    copy.erase(it);
                    break;
                }
        } else if (!copy.empty() && copy.back() == before[i]) {
            copy.erase(copy.end() - 1);
        }
    }
}
}  // namespace

void CarryChange(Json& copy, const Json& before, const Json& after) {
    // An unchanged part leaves the copy alone, even where the copy differs from both.
    if (before == after) return;
    if (after.is_object() && before.is_object() && copy.is_object()) {
        for (auto it = after.begin(); it != after.end(); ++it) {
            auto was = before.find(it.key());
            if (was == before.end() || !copy.contains(it.key())) copy[it.key()] = *it;
            else CarryChange(copy[it.key()], *was, *it);
        }
        for (auto it = before.begin(); it != before.end(); ++it)
            if (!after.contains(it.key())) copy.erase(it.key());
        return;
    }
    if (after.is_array() && before.is_array() && copy.is_array()) {
        CarryArray(copy, before, after);
        return;
    }
    if (after.is_number() && !after.is_boolean()) {
        CarryNumber(copy, before, after);
        return;
    }
    copy = after;
}

}  // namespace isle::data
