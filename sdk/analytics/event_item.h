// The analytics records: an event is a name and an ordered list of text parameters. Pages go to the
// analytic server as MessagePack (or JSON); spill files and the queue journal hold the record JSON.
#pragma once
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace isle::sdk {

struct Parameter {
    std::string name;
    std::string value;

    Parameter() = default;
    Parameter(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
    Parameter(std::string n, const char* v) : name(std::move(n)), value(v ? v : "") {}
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    Parameter(std::string n, T v) : name(std::move(n)), value(std::to_string(static_cast<int64_t>(v))) {}
    Parameter(std::string n, double v);

    nlohmann::ordered_json ToJson() const;
    bool operator==(const Parameter&) const = default;
};

struct EventItem {
    std::string eventName;
    std::vector<Parameter> parameters;

    EventItem() = default;
    explicit EventItem(std::string name) : eventName(std::move(name)) {}
    EventItem(std::string name, std::vector<Parameter> params)
        : eventName(std::move(name)), parameters(std::move(params)) {}

    // Names stay unique: an earlier entry of the same name goes, the new one is appended.
    void AddParameter(Parameter parameter);
    const Parameter* Find(const std::string& name) const;

    // The event object of a JSON page: {"eventName", "parameters": {name: value, ...}}.
    nlohmann::ordered_json ToJson() const;
    // {"eventName", "parameters": [{"name","value"}, ...]} as text.
    std::string ToJsonString() const;
    // The record form of spill files: one line, no line break; invalid UTF-8 is replaced, never thrown.
    std::string ToRecordJson() const;
    void AppendRecordJson(std::string& out) const;
    // The record form written at `out`, which has room for RecordJsonBound() bytes; returns its end.
    char* WriteRecordJson(char* out) const;
    size_t RecordJsonBound() const;
    // Reads the record form; none for a JSON null; throws on text that is not a record.
    static std::optional<EventItem> FromRecordJson(const std::string& text);

    bool operator==(const EventItem&) const = default;
};

void to_json(nlohmann::ordered_json& j, const Parameter& p);
void from_json(const nlohmann::ordered_json& j, Parameter& p);
void to_json(nlohmann::ordered_json& j, const EventItem& e);
void from_json(const nlohmann::ordered_json& j, EventItem& e);

struct CounterItem {
    std::string paramterName;
    int64_t value = 0;
    CounterItem(std::string name, int64_t v) : paramterName(std::move(name)), value(v) {}
    Parameter ToParamter() const { return Parameter(paramterName, value); }
};

// A page on the wire: an array of events in page order.
struct EventPage {
    static std::string ToMessagePack(const std::vector<EventItem>& page);
    static std::string ToJson(const std::vector<EventItem>& page);
    // Throws DecodeError for bytes that are not a page; a nil event is skipped.
    static std::vector<EventItem> FromMessagePack(const std::string& bytes);
};

}  // namespace isle::sdk
