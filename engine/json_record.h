// The one JSON convention of every saved or configured record: keys in declaration order, a missing key
// keeps the field's default, unknown keys are ignored, optional hooks run before write and after read.
//
// Usage, in the record's own header and namespace, after the struct:
//
//     struct CountObject {
//         std::string id;
//         mutable std::string count = "0";   // refreshed by the const before-write hook
//         int countValue = 0;                // not listed, so never stored
//         void OnBeforeSerialize() const;    // optional; must be const (see below)
//         void OnAfterDeserialize();         // optional
//     };
//     ISLE_JSON_RECORD(CountObject, id, count)
//
//     struct Derived : Base { int extra = 0; };
//     ISLE_JSON_RECORD_DERIVED(Derived, Base, extra)   // base keys first, then the own ones
//
// and then `nlohmann::ordered_json j = record;` / `j.get<CountObject>()`, or the text helpers
// `isle::engine::WriteJson(record)` and `isle::engine::ReadJson(text, record, "ClassName")`.
//
// Rules the macro gives:
// - to_json/from_json are templated on the JSON type; use nlohmann::ordered_json (nlohmann::json sorts keys).
// - Reading: a key whose value has the wrong type (or an integer out of the field's range) is logged as a
//   warning with the record's name and leaves that field as it was; the rest of the record is still read.
//   A value that is not an object leaves the whole record at its defaults. A list with one unreadable
//   element keeps its default as a whole (a list of records never fails: each record reads leniently).
// - float fields (also inside vectors) are written as the shortest text that reads back as the same float,
//   so 0.1f is stored as 0.1, not 0.10000000149011612.
// - OnBeforeSerialize is called on the const record being written, so it is declared const and the fields
//   it refreshes are `mutable`; a non-const one is a compile error rather than a silently skipped hook.
// - `json_record::AppendValue(text, record)` appends the same text as the document's compact dump, written
//   straight from the fields (the large saves are written so).
// - `VisitJsonFields(record, f)` calls `f(key, field)` for every saved field in key order, base keys
//   first, without running the hooks; `json_record::HasFields<T>` tells whether T is such a record.
// - The macros go at namespace scope, in the record's namespace (found by ADL); up to 256 fields.
#pragma once
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/bounded_json.h"
#include "engine/json_text.h"
#include "engine/log.h"

namespace isle::engine {

namespace json_record {

template <class J>
concept JsonType = nlohmann::detail::is_basic_json<J>::value;

template <class T>
concept HasBeforeWrite = requires(const T& t) { t.OnBeforeSerialize(); };
template <class T>
concept HasMutatingBeforeWrite = requires(T& t) { t.OnBeforeSerialize(); };
template <class T>
concept HasAfterRead = requires(T& t) { t.OnAfterDeserialize(); };

template <class T>
struct IsVector : std::false_type {};
template <class U, class A>
struct IsVector<std::vector<U, A>> : std::true_type {};

// The double whose shortest text is the float's shortest text (falls back to the exact value in the
// rare case where going through double would round to another float).
inline double ShortestFloat(float f) {
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, f);
    double d = 0;
    auto back = std::from_chars(buf, res.ptr, d);
    if (back.ec != std::errc{} || static_cast<float>(d) != f) return static_cast<double>(f);
    return d;
}

template <class J, class T>
J ToValue(const T& v) {
    if constexpr (std::is_same_v<T, float>) {
        return J(ShortestFloat(v));
    } else if constexpr (IsVector<T>::value && !std::is_same_v<T, std::vector<bool>>) {
        J arr = J::array();
        for (const auto& e : v) arr.push_back(ToValue<J>(e));
        return arr;
    } else {
        return J(v);
    }
}

template <class J, class T>
void WriteField(J& j, const char* key, const T& v) {
    j[key] = ToValue<J>(v);
}

// Reads `src` into `out`; on failure returns false with a reason and `out` may be partly written.
template <class J, class T>
bool ReadValue(const J& src, T& out, std::string& why) {
    if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
        using L = std::numeric_limits<T>;
        if (src.is_number_unsigned()) {
            auto u = src.template get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(L::max())) return why = "out of range", false;
            out = static_cast<T>(u);
        } else if (src.is_number_integer()) {
            auto s = src.template get<std::int64_t>();
            if constexpr (std::is_unsigned_v<T>) {
                if (s < 0) return why = "out of range", false;
            }
            if (s < static_cast<std::int64_t>(L::lowest()) ||
                (s > 0 && static_cast<std::uint64_t>(s) > static_cast<std::uint64_t>(L::max())))
                return why = "out of range", false;
            out = static_cast<T>(s);
        } else if (src.is_number_float()) {
            // Truncates like a cast, but only when the value fits.
            double d = src.template get<double>();
            const double lo = static_cast<double>(L::lowest());
            const double hiExclusive = static_cast<double>(L::max() / 2 + 1) * 2.0;
            if (!std::isfinite(d) || d < lo || d >= hiExclusive) return why = "out of range", false;
            out = static_cast<T>(d);
        } else {
            return why = "not a number", false;
        }
        return true;
    } else if constexpr (IsVector<T>::value && !std::is_same_v<T, std::vector<bool>>) {
        if (!src.is_array()) return why = "not an array", false;
        T result;
        result.reserve(src.size());
        for (const auto& e : src) {
            typename T::value_type item{};
            if (!ReadValue(e, item, why)) return false;
            result.push_back(std::move(item));
        }
        out = std::move(result);
        return true;
    } else {
        try {
            src.get_to(out);
            return true;
        } catch (const nlohmann::detail::exception& e) {
            why = e.what();
            return false;
        }
    }
}

// Where the next key is looked for first. Records are read in the order they are written, so the key
// after the one found last is nearly always the one asked for: one compare, where an ordered object's
// find walks half its keys.
struct KeyCursor {
    size_t next = 0;
};

// The value under `key`, or null.
template <class J>
const J* FindKey(const J& j, const char* key, KeyCursor& at) {
    if constexpr (std::is_same_v<J, nlohmann::ordered_json>) {
        if (j.is_object()) {
            const auto& o = j.template get_ref<const typename J::object_t&>();
            if (at.next < o.size()) {
                const auto hinted = o.begin() + std::ptrdiff_t(at.next);
                if (hinted->first == key) {
                    ++at.next;
                    return &hinted->second;
                }
            }
            const auto it = o.find(key);
            if (it == o.end()) return nullptr;
            at.next = size_t(it - o.begin()) + 1;
            return &it->second;
        }
    }
    const auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}

template <class J, class T>
void ReadField(const J& j, const char* key, T& field, const char* record, KeyCursor& at) {
    const J* found = FindKey(j, key, at);
    if (!found) return;
    T tmp = field;
    std::string why;
    if (ReadValue(*found, tmp, why)) {
        field = std::move(tmp);
        return;
    }
    Log::Warn(record, std::string("key \"") + key + "\" unreadable (" + why + "); kept the default");
}

template <class J, class T>
void ReadField(const J& j, const char* key, T& field, const char* record) {
    KeyCursor at;
    ReadField(j, key, field, record, at);
}

template <class T>
void BeforeWrite(const T& v) {
    static_assert(!HasMutatingBeforeWrite<T> || HasBeforeWrite<T>,
                  "OnBeforeSerialize must be const; mark the fields it refreshes mutable");
    if constexpr (HasBeforeWrite<T>) v.OnBeforeSerialize();
}

template <class T>
void AfterRead(T& v) {
    if constexpr (HasAfterRead<T>) v.OnAfterDeserialize();
}

// A derived record runs only the hooks it declares itself; the base part runs the base's.
template <class T>
void OwnBeforeWrite(const T& v) {
    if constexpr (requires { &T::OnBeforeSerialize; }) {
        using P = decltype(&T::OnBeforeSerialize);
        static_assert(!std::is_same_v<P, void (T::*)()>,
                      "OnBeforeSerialize must be const; mark the fields it refreshes mutable");
        if constexpr (std::is_same_v<P, void (T::*)() const>) v.OnBeforeSerialize();
    }
}
template <class T>
void OwnAfterRead(T& v) {
    if constexpr (requires { &T::OnAfterDeserialize; }) {
        if constexpr (std::is_same_v<decltype(&T::OnAfterDeserialize), void (T::*)()>) AfterRead(v);
    }
}

template <class J>
bool ExpectObject(const J& j, const char* record) {
    if (j.is_object()) return true;
    Log::Warn(record, std::string("expected a JSON object, got ") + j.type_name() + "; kept the defaults");
    return false;
}

// The record's text straight from its fields, byte for byte the compact dump of `to_json`'s document
// (invalid UTF-8 replaced): the macro's records, numbers, texts and lists are written directly, any
// other value through the JSON library. A type writes itself with an `AppendJsonText(std::string&,
// const T&)` found beside it.
template <class T>
void AppendValue(std::string& out, const T& v) {
    if constexpr (requires { AppendJsonText(out, v); }) {
        AppendJsonText(out, v);
    } else if constexpr (std::is_same_v<T, bool>) {
        out += v ? "true" : "false";
    } else if constexpr (std::is_same_v<T, float>) {
        AppendJsonDouble(out, ShortestFloat(v));
    } else if constexpr (std::is_same_v<T, double>) {
        AppendJsonDouble(out, v);
    } else if constexpr (std::is_integral_v<T> && !std::is_same_v<T, char>) {
        AppendJsonInteger(out, v);
    } else if constexpr (std::is_same_v<T, std::string>) {
        AppendJsonString(out, v);
    } else if constexpr (IsVector<T>::value && !std::is_same_v<T, std::vector<bool>>) {
        out += '[';
        for (size_t i = 0; i < v.size(); ++i) {
            if (i) out += ',';
            AppendValue(out, v[i]);
        }
        out += ']';
    } else {
        out += nlohmann::ordered_json(v).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    }
}

struct IgnoreField {
    template <class V>
    void operator()(const char*, const V&) const {}
};
template <class T>
concept HasFields = requires(const T& t) { VisitJsonFields(t, IgnoreField{}); };

// One field: its key (with the comma that parts it from the one before), then its value.
template <class T>
void AppendField(std::string& out, bool& first, std::string_view key, const T& v) {
    if (!first) out += ',';
    first = false;
    out += key;
    AppendValue(out, v);
}

}  // namespace json_record

// Text helpers over ordered_json. WriteJson: compact when indent < 0.
template <class T>
std::string WriteJson(const T& record, int indent = -1) {
    nlohmann::ordered_json j = record;
    return j.dump(indent);
}

// Reads `text` as a fresh record (missing keys at constructor values) and moves it into `record`;
// malformed text, or text beyond the reader's bounds (it may come from a server or another player), is
// logged under `cls` and leaves `record` untouched.
template <class T>
bool ReadJson(std::string_view text, T& record, std::string_view cls) {
    std::string refused;
    auto j = TryParseBoundedJson<nlohmann::ordered_json>(text, &refused);
    if (j.is_discarded()) {
        Log::Error(cls, refused.empty() ? std::string("malformed JSON text") : "JSON text refused: " + refused);
        return false;
    }
    try {
        T tmp{};
        j.get_to(tmp);
        record = std::move(tmp);
        return true;
    } catch (const nlohmann::detail::exception& e) {
        Log::Error(cls, std::string("unreadable JSON: ") + e.what());
        return false;
    }
}

}  // namespace isle::engine

// --- field-list macros -------------------------------------------------------------------------------

#define ISLE_JR_PARENS ()
#define ISLE_JR_EXPAND(...) ISLE_JR_EXPAND4(ISLE_JR_EXPAND4(ISLE_JR_EXPAND4(ISLE_JR_EXPAND4(__VA_ARGS__))))
#define ISLE_JR_EXPAND4(...) ISLE_JR_EXPAND3(ISLE_JR_EXPAND3(ISLE_JR_EXPAND3(ISLE_JR_EXPAND3(__VA_ARGS__))))
#define ISLE_JR_EXPAND3(...) ISLE_JR_EXPAND2(ISLE_JR_EXPAND2(ISLE_JR_EXPAND2(ISLE_JR_EXPAND2(__VA_ARGS__))))
#define ISLE_JR_EXPAND2(...) ISLE_JR_EXPAND1(ISLE_JR_EXPAND1(ISLE_JR_EXPAND1(ISLE_JR_EXPAND1(__VA_ARGS__))))
#define ISLE_JR_EXPAND1(...) __VA_ARGS__
#define ISLE_JR_FOR_EACH(m, ...) __VA_OPT__(ISLE_JR_EXPAND(ISLE_JR_FOR_EACH_HELPER(m, __VA_ARGS__)))
#define ISLE_JR_FOR_EACH_HELPER(m, a1, ...) m(a1) __VA_OPT__(ISLE_JR_FOR_EACH_AGAIN ISLE_JR_PARENS(m, __VA_ARGS__))
#define ISLE_JR_FOR_EACH_AGAIN() ISLE_JR_FOR_EACH_HELPER

#define ISLE_JR_WRITE(f) ::isle::engine::json_record::WriteField(isle_j, #f, isle_v.f);
#define ISLE_JR_READ(f) ::isle::engine::json_record::ReadField(isle_j, #f, isle_v.f, isle_record, isle_at);
#define ISLE_JR_TEXT(f) ::isle::engine::json_record::AppendField(isle_out, isle_first, "\"" #f "\":", isle_v.f);
#define ISLE_JR_VISIT(f) isle_f(#f, isle_v.f);

#define ISLE_JSON_RECORD(Type, ...)                                                              \
    template <::isle::engine::json_record::JsonType IsleJ>                                       \
    void to_json(IsleJ& isle_j, const Type& isle_v) {                                            \
        ::isle::engine::json_record::BeforeWrite(isle_v);                                        \
        isle_j = IsleJ::object();                                                                \
        ISLE_JR_FOR_EACH(ISLE_JR_WRITE, __VA_ARGS__)                                             \
    }                                                                                            \
    template <::isle::engine::json_record::JsonType IsleJ>                                       \
    void from_json(const IsleJ& isle_j, Type& isle_v) {                                          \
        [[maybe_unused]] const char* isle_record = #Type;                                        \
        if (!::isle::engine::json_record::ExpectObject(isle_j, isle_record)) return;             \
        [[maybe_unused]] ::isle::engine::json_record::KeyCursor isle_at;                          \
        ISLE_JR_FOR_EACH(ISLE_JR_READ, __VA_ARGS__)                                              \
        ::isle::engine::json_record::AfterRead(isle_v);                                          \
    }                                                                                            \
    template <class IsleT>                                                                       \
        requires ::std::is_same_v<IsleT, Type>                                                   \
    void AppendJsonText(::std::string& isle_out, const IsleT& isle_v) {                          \
        ::isle::engine::json_record::BeforeWrite(isle_v);                                        \
        isle_out += '{';                                                                         \
        [[maybe_unused]] bool isle_first = true;                                                 \
        ISLE_JR_FOR_EACH(ISLE_JR_TEXT, __VA_ARGS__)                                              \
        isle_out += '}';                                                                         \
    }                                                                                            \
    template <class IsleT, class IsleF>                                                          \
        requires ::std::is_same_v<IsleT, Type>                                                   \
    void VisitJsonFields(const IsleT& isle_v, IsleF&& isle_f) {                                  \
        ISLE_JR_FOR_EACH(ISLE_JR_VISIT, __VA_ARGS__)                                             \
    }

#define ISLE_JSON_RECORD_DERIVED(Type, Base, ...)                                                \
    template <::isle::engine::json_record::JsonType IsleJ>                                       \
    void to_json(IsleJ& isle_j, const Type& isle_v) {                                            \
        ::isle::engine::json_record::OwnBeforeWrite(isle_v);                                           \
        to_json(isle_j, static_cast<const Base&>(isle_v));                                       \
        ISLE_JR_FOR_EACH(ISLE_JR_WRITE, __VA_ARGS__)                                             \
    }                                                                                            \
    template <::isle::engine::json_record::JsonType IsleJ>                                       \
    void from_json(const IsleJ& isle_j, Type& isle_v) {                                          \
        [[maybe_unused]] const char* isle_record = #Type;                                        \
        if (!::isle::engine::json_record::ExpectObject(isle_j, isle_record)) return;             \
        [[maybe_unused]] ::isle::engine::json_record::KeyCursor isle_at;                          \
        from_json(isle_j, static_cast<Base&>(isle_v));                                           \
        ISLE_JR_FOR_EACH(ISLE_JR_READ, __VA_ARGS__)                                              \
        ::isle::engine::json_record::OwnAfterRead(isle_v);                                             \
    }                                                                                            \
    template <class IsleT>                                                                       \
        requires ::std::is_same_v<IsleT, Type>                                                   \
    void AppendJsonText(::std::string& isle_out, const IsleT& isle_v) {                          \
        ::isle::engine::json_record::OwnBeforeWrite(isle_v);                                     \
        /* the base's keys first: its text without its closing brace */                          \
        ::isle::engine::json_record::AppendValue(isle_out, static_cast<const Base&>(isle_v));    \
        isle_out.pop_back();                                                                     \
        [[maybe_unused]] bool isle_first = isle_out.back() == '{';                               \
        ISLE_JR_FOR_EACH(ISLE_JR_TEXT, __VA_ARGS__)                                              \
        isle_out += '}';                                                                         \
    }                                                                                            \
    template <class IsleT, class IsleF>                                                          \
        requires ::std::is_same_v<IsleT, Type>                                                   \
    void VisitJsonFields(const IsleT& isle_v, IsleF&& isle_f) {                                  \
        VisitJsonFields(static_cast<const Base&>(isle_v), isle_f);                               \
        ISLE_JR_FOR_EACH(ISLE_JR_VISIT, __VA_ARGS__)                                             \
    }
