// Appending events as JSON lines, and reading them back.
#include "hosted/analytics/embedded_analytics.h"

#include <fstream>
#include <sstream>

#include "engine/bounded_json.h"
#include "engine/log.h"

namespace isle::hosted {
namespace {
constexpr const char* CLS = "EmbeddedAnalytics";

void Append(const std::filesystem::path& file, const nlohmann::ordered_json& line) {
    // A journal, not a record: a line torn by a crash is skipped by the reader.
    std::ofstream out(file, std::ios::app | std::ios::binary);
    // dump() without indentation escapes line breaks inside strings, so each record stays on one
    // line.
    out << line.dump() << '\n';
    // Writes are buffered, so a failure such as a full disk may only show after the flush; the
    // check has to follow it.
    out.flush();
    if (!out) engine::Log::Error(CLS, "could not append to " + file.string());
}
}  // namespace

void EmbeddedAnalytics::LogEvent(const AnalyticsEvent& event) {
    // Created as an array so that an event without parameters writes [] rather than null.
    nlohmann::ordered_json params = nlohmann::ordered_json::array();
    for (const auto& p : event.parameters) {
        nlohmann::ordered_json entry{{"name", p.name}};
        // The key records the variant's type: an int64_t 5 becomes "int": 5, which lets ReadEvents
        // rebuild the same alternative.
        if (auto* s = std::get_if<std::string>(&p.value)) entry["text"] = *s;
        else if (auto* i = std::get_if<int64_t>(&p.value)) entry["int"] = *i;
        else entry["double"] = std::get<double>(p.value);
        params.push_back(std::move(entry));
    }
    Append(file_, nlohmann::ordered_json{{"event", event.name}, {"parameters", std::move(params)}});
}

void EmbeddedAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
    // The line has no "event" key, so ReadEvents passes over it.
    Append(file_, nlohmann::ordered_json{{"user_property", name}, {"value", value}});
}

std::vector<AnalyticsEvent> EmbeddedAnalytics::ReadEvents(const std::filesystem::path& file) {
    std::vector<AnalyticsEvent> events;
    std::ifstream in(file, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        auto doc = engine::TryParseBoundedJson(line);
        // Covers torn lines and user properties alike: whatever isn't an object with a text
        // "event" is skipped and reading goes on.
        if (!doc.is_object() || !doc.contains("event") || !doc["event"].is_string()) continue;
        AnalyticsEvent e{doc["event"].get<std::string>(), {}};
        if (auto ps = doc.find("parameters"); ps != doc.end() && ps->is_array())
            for (const auto& p : *ps) {
                // A bad parameter is dropped by itself; its event and the other parameters are
                // kept.
                if (!p.is_object() || !p.contains("name") || !p["name"].is_string()) continue;
                const std::string name = p["name"].get<std::string>();
                // The explicit get type selects the matching AnalyticsParameter constructor, so
                // the value keeps its kind.
                if (p.contains("int") && p["int"].is_number_integer()) e.parameters.emplace_back(name, p["int"].get<int64_t>());
                else if (p.contains("double") && p["double"].is_number()) e.parameters.emplace_back(name, p["double"].get<double>());
                else if (p.contains("text") && p["text"].is_string()) e.parameters.emplace_back(name, p["text"].get<std::string>());
            }
        events.push_back(std::move(e));
    }
    return events;
}

}  // namespace isle::hosted
