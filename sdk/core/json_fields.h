// Records to and from JSON through one field list per record, keys in declaration order.
// A record lists its fields once in `template <class S, class V> static void Fields(S& self, V&& visit)`.
#pragma once
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace isle::sdk::json {

template <class J>
inline constexpr bool IS_JSON = nlohmann::detail::is_basic_json<J>::value;

template <class J, class F>
void Put(J& j, const char* key, const F& value);

template <class J, class F>
J ToValue(const F& value) {
    if constexpr (std::is_enum_v<F>) {
        return J(static_cast<std::underlying_type_t<F>>(value));
    } else {
        return J(value);
    }
}

template <class J, class F>
void Put(J& j, const char* key, const F& value) {
    j[key] = ToValue<J>(value);
}

template <class J, class F>
void Put(J& j, const char* key, const std::optional<F>& value) {
    if (value) {
        Put(j, key, *value);
    } else {
        j[key] = nullptr;
    }
}

template <class J, class F>
void FromValue(const J& e, F& out) {
    if constexpr (std::is_enum_v<F>) {
        out = static_cast<F>(e.template get<std::underlying_type_t<F>>());
    } else {
        e.get_to(out);
    }
}

// A missing key keeps the default; a null keeps it too, except for optionals, where it means none.
template <class J, class F>
void Get(const J& j, const char* key, F& out) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return;
    FromValue(*it, out);
}

template <class J, class F>
void Get(const J& j, const char* key, std::optional<F>& out) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (it->is_null()) {
        out.reset();
        return;
    }
    F value = out.value_or(F{});
    FromValue(*it, value);
    out = std::move(value);
}

template <class J, class T>
void WriteRecord(J& j, const T& record) {
    j = J::object();
    T::Fields(record, [&](const char* key, const auto& field) { Put(j, key, field); });
}

template <class J, class T>
void ReadRecord(const J& j, T& record) {
    if (!j.is_object()) {
        throw nlohmann::detail::type_error::create(302, "type must be object, but is " + std::string(j.type_name()), &j);
    }
    T::Fields(record, [&](const char* key, auto& field) { Get(j, key, field); });
}

}  // namespace isle::sdk::json

// Declares to_json/from_json for a record with a Fields list, for nlohmann::json and ordered_json alike.
#define ISLE_SDK_JSON_RECORD(Type)                                                   \
    template <class J, std::enable_if_t<::isle::sdk::json::IS_JSON<J>, int> = 0>     \
    void to_json(J& j, const Type& v) {                                              \
        ::isle::sdk::json::WriteRecord(j, v);                                        \
    }                                                                                \
    template <class J, std::enable_if_t<::isle::sdk::json::IS_JSON<J>, int> = 0>     \
    void from_json(const J& j, Type& v) {                                            \
        ::isle::sdk::json::ReadRecord(j, v);                                         \
    }
