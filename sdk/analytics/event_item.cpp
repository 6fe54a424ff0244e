// Wire and record forms of the analytics records.
#include "engine/bounded_json.h"
#include "sdk/analytics/event_item.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include <msgpack.hpp>

#include "engine/json_text_raw.h"
#include "sdk/core/msgpack_fields.h"

namespace isle::sdk {
namespace {

using ojson = nlohmann::ordered_json;

// Converts events between EventItem and three outside forms: MessagePack arrays read by position,
// page JSON with the parameters as one object, and record JSON with the parameters as a list of
// name and value objects. PackEvent and ReadEvent are a pair, as are WriteRecordJson and the
// from_json functions, so a change to one side needs the same change on the other. The readers
// take missing or null fields as empty and throw on a wrong type. Dump turns JSON trees into text
// and replaces invalid UTF-8 instead of throwing.
std::string Dump(const ojson& j) { return j.dump(-1, ' ', false, ojson::error_handler_t::replace); }

// Fields are known by position, without keys: an event "e" with seq 0 becomes ["e", [["seq",
// "0"]]].
void PackEvent(msgpack::packer<msgpack::sbuffer>& pk, const EventItem& e) {
    pk.pack_array(2);
    pk.pack(e.eventName);
    pk.pack_array(static_cast<uint32_t>(e.parameters.size()));
    for (const auto& p : e.parameters) {
        pk.pack_array(2);
        pk.pack(p.name);
        pk.pack(p.value);
    }
}

// Short arrays are accepted and leave the remaining fields empty, a nil parameter is skipped, and
// elements past the second are ignored.
EventItem ReadEvent(const msgpack::object& o) {
    if (o.type != msgpack::type::ARRAY) throw DecodeError("an event is not an array");
    EventItem e;
    const auto& items = o.via.array;
    if (items.size > 0) mp::ReadField(items.ptr[0], e.eventName, "eventName");
    if (items.size > 1 && items.ptr[1].type != msgpack::type::NIL) {
        const auto& list = items.ptr[1];
        if (list.type != msgpack::type::ARRAY) throw DecodeError("field parameters is not an array");
        for (uint32_t i = 0; i < list.via.array.size; ++i) {
            const auto& po = list.via.array.ptr[i];
            if (po.type == msgpack::type::NIL) continue;
            if (po.type != msgpack::type::ARRAY) throw DecodeError("a parameter is not an array");
            Parameter p;
            if (po.via.array.size > 0) mp::ReadField(po.via.array.ptr[0], p.name, "name");
            if (po.via.array.size > 1) mp::ReadField(po.via.array.ptr[1], p.value, "value");
            e.parameters.push_back(std::move(p));
        }
    }
    return e;
}

// A missing key and a null both read as empty text, so a record without an eventName is still
// accepted.
std::string ReadText(const ojson& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return {};
    return it->get<std::string>();  // a non-text value throws: the record is refused
}

}  // namespace

Parameter::Parameter(std::string n, double v) : name(std::move(n)) {
    char buf[64];
    // Gives the shortest text that reads back as the same double, whatever the locale; 64
    // characters are enough for it. No terminator is written, so res.ptr marks the end.
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    value.assign(buf, res.ptr);
}

ojson Parameter::ToJson() const { return ojson{{"name", name}, {"value", value}}; }

void EventItem::AddParameter(Parameter parameter) {
    // A replaced parameter moves to the back of the list rather than keeping its place, which is
    // what puts a fresh stamp last.
    auto it = std::find_if(parameters.begin(), parameters.end(),
                           [&](const Parameter& p) { return p.name == parameter.name; });
    if (it != parameters.end()) parameters.erase(it);
    parameters.push_back(std::move(parameter));
}

// The pointer leads into parameters and is no longer valid once the list changes, for example
// through AddParameter.
const Parameter* EventItem::Find(const std::string& name) const {
    for (const auto& p : parameters) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

ojson EventItem::ToJson() const {
    ojson params = ojson::object();
    for (const auto& p : parameters) {
        // A repeated name keeps its last value but its first place.
        params[p.name] = p.value;
    }
    return ojson{{"eventName", eventName}, {"parameters", std::move(params)}};
}

std::string EventItem::ToJsonString() const {
    ojson list = ojson::array();
    for (const auto& p : parameters) list.push_back(p.ToJson());
    return Dump(ojson{{"eventName", eventName}, {"parameters", std::move(list)}});
}

namespace {

// The fixed text of a record. The keys must stay the ones from_json reads; RecordJsonBound counts
// these pieces by their size, but the comma and brace between parameters by hand.
constexpr std::string_view RECORD_OPEN = "{\"eventName\":", RECORD_LIST = ",\"parameters\":[",
                           PARAMETER_NAME = "{\"name\":", PARAMETER_VALUE = ",\"value\":", RECORD_CLOSE = "]}";

// Does no bounds check; the room comes from RecordJsonBound.
char* Put(char* out, std::string_view text) {
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

}  // namespace

size_t EventItem::RecordJsonBound() const {
    size_t size = RECORD_OPEN.size() + engine::JsonStringBound(eventName.size()) + RECORD_LIST.size() + RECORD_CLOSE.size();
    for (const auto& p : parameters) {
        // The two single bytes are the separating comma and the closing brace. The first parameter
        // has no comma, so the bound is at least one byte too high when there are parameters.
        size += 1 + PARAMETER_NAME.size() + engine::JsonStringBound(p.name.size()) + PARAMETER_VALUE.size() +
                engine::JsonStringBound(p.value.size()) + 1;
    }
    return size;
}

// Writes straight into the buffer without building a JSON tree. An event "e" with seq 0 gives
// {"eventName":"e","parameters":[{"name":"seq","value":"0"}]}.
char* EventItem::WriteRecordJson(char* out) const {
    out = engine::WriteJsonString(Put(out, RECORD_OPEN), eventName);
    out = Put(out, RECORD_LIST);
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (i) *out++ = ',';
        out = engine::WriteJsonString(Put(out, PARAMETER_NAME), parameters[i].name);
        out = engine::WriteJsonString(Put(out, PARAMETER_VALUE), parameters[i].value);
        *out++ = '}';
    }
    return Put(out, RECORD_CLOSE);
}

void EventItem::AppendRecordJson(std::string& out) const {
    // Kept as an offset, because the resize below may move the text. The string grows to the
    // bound, is written in place, then shrinks to the end that WriteRecordJson returns.
    const size_t at = out.size();
    out.resize(at + RecordJsonBound());
    out.resize(static_cast<size_t>(WriteRecordJson(out.data() + at) - out.data()));
}

std::string EventItem::ToRecordJson() const {
    std::string out;
    AppendRecordJson(out);
    return out;
}

std::optional<EventItem> EventItem::FromRecordJson(const std::string& text) {
    ojson j = engine::ParseJsonText<nlohmann::ordered_json>(text);
    if (j.is_null()) return std::nullopt;
    return j.get<EventItem>();
}

void to_json(ojson& j, const Parameter& p) { j = p.ToJson(); }

void from_json(const ojson& j, Parameter& p) {
    if (!j.is_object()) throw DecodeError("a parameter is not an object");
    p.name = ReadText(j, "name");
    p.value = ReadText(j, "value");
}

void to_json(ojson& j, const EventItem& e) {
    ojson list = ojson::array();
    for (const auto& p : e.parameters) list.push_back(p.ToJson());
    j = ojson{{"eventName", e.eventName}, {"parameters", std::move(list)}};
}

void from_json(const ojson& j, EventItem& e) {
    if (!j.is_object()) throw DecodeError("an event is not an object");
    e.eventName = ReadText(j, "eventName");
    // Comes before the early return, so an event that is read into again does not keep its old
    // parameters when the record has none.
    e.parameters.clear();
    auto it = j.find("parameters");
    if (it == j.end() || it->is_null()) return;
    if (!it->is_array()) throw DecodeError("parameters is not an array");
    for (const auto& p : *it) {
        if (p.is_null()) continue;
        e.parameters.push_back(p.get<Parameter>());
    }
}

std::string EventPage::ToMessagePack(const std::vector<EventItem>& page) {
    msgpack::sbuffer buffer;
    msgpack::packer<msgpack::sbuffer> pk(buffer);
    pk.pack_array(static_cast<uint32_t>(page.size()));
    for (const auto& e : page) PackEvent(pk, e);
    return std::string(buffer.data(), buffer.size());
}

// Uses the object form of the parameters, so repeated names merge into one here, while the
// MessagePack page keeps both.
std::string EventPage::ToJson(const std::vector<EventItem>& page) {
    ojson list = ojson::array();
    for (const auto& e : page) list.push_back(e.ToJson());
    return Dump(list);
}

std::vector<EventItem> EventPage::FromMessagePack(const std::string& bytes) {
    // The handle owns the memory behind the object and must live until the loop has copied the
    // texts out.
    auto handle = mp::UnpackOne(bytes);
    const msgpack::object& o = handle.get();
    if (o.type != msgpack::type::ARRAY) throw DecodeError("the page is not an array");
    std::vector<EventItem> out;
    out.reserve(o.via.array.size);
    for (uint32_t i = 0; i < o.via.array.size; ++i) {
        if (o.via.array.ptr[i].type == msgpack::type::NIL) continue;
        out.push_back(ReadEvent(o.via.array.ptr[i]));
    }
    return out;
}

}  // namespace isle::sdk
