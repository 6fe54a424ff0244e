/*
 * Compares two JSON values recursively: numbers across their kinds, objects by key, arrays by
 * position.
 */
#include "engine/json_deep_equal.h"

#include <cstdint>

namespace isle::engine {

bool DeepEqual(const nlohmann::ordered_json& a, const nlohmann::ordered_json& b) {
    using Json = nlohmann::ordered_json;
    if (a.is_number() && b.is_number()) {
        if (a.is_number_float() || b.is_number_float()) return a.get<double>() == b.get<double>();
        // For one signed and one unsigned integer, the sign is tested before the cast: -1 would
        // otherwise become 18446744073709551615 and equal that unsigned value.
        if (a.is_number_unsigned() != b.is_number_unsigned()) {
            const Json& s = a.is_number_unsigned() ? b : a;
            const Json& u = a.is_number_unsigned() ? a : b;
            return s.get<int64_t>() >= 0 && static_cast<uint64_t>(s.get<int64_t>()) == u.get<uint64_t>();
        }
        return a == b;
    }
    if (a.type() != b.type()) return false;
    if (a.is_object()) {
        // With equal sizes, finding each key of `a` in `b` is enough; `b` cannot hold an extra
        // one.
        if (a.size() != b.size()) return false;
        for (auto it = a.begin(); it != a.end(); ++it) {
            auto other = b.find(it.key());
            if (other == b.end() || !DeepEqual(it.value(), *other)) return false;
        }
        return true;
    }
    if (a.is_array()) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!DeepEqual(a[i], b[i])) return false;
        return true;
    }
    return a == b;
}

}  // namespace isle::engine
