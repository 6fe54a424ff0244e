// Appending attribution events as JSON lines, and reading them back.
#include "hosted/attribution/embedded_attribution.h"

#include <fstream>

#include "engine/bounded_json.h"
#include "engine/log.h"

namespace isle::hosted {

// Turns an event or revenue report into one JSON object and appends it to file_; the static
// readers go through such a file line by line. Both kinds share the file and are told apart by
// their top key, "event" or "adRevenue", so a reader skips the other kind's lines along with those
// it cannot use. Append opens the file anew for each line, so no stream is held between calls.
void EmbeddedAttribution::SendEvent(const AttributionEvent& event) {
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    // A name filled twice keeps its first place but takes the last value: a=1, b=2, a=3 is written
    // as a=3, b=2.
    for (const auto& [k, v] : event.values) values[k] = v;
    Append(nlohmann::ordered_json{{"event", event.name}, {"values", std::move(values)}}.dump());
}

void EmbeddedAttribution::ReportAdRevenue(const AdRevenueReport& r) {
    Append(nlohmann::ordered_json{{"adRevenue",
                                   {{"network", r.network},
                                    {"revenue", r.revenue},
                                    {"currency", "USD"},
                                    {"adUnit", r.adUnit},
                                    {"adType", r.adType},
                                    {"placement", r.placement}}}}
               .dump());
}

void EmbeddedAttribution::Append(const std::string& line) {
    std::ofstream out(file_, std::ios::app | std::ios::binary);
    out << line << '\n';
    // Flushing before the check lets a failed write show here; left to the destructor it would go
    // unnoticed. The caller is not told, the line is only logged as lost.
    out.flush();
    if (!out) engine::Log::Error("EmbeddedAttribution", "could not append to " + file_.string());
}

std::vector<AttributionEvent> EmbeddedAttribution::ReadEvents(const std::filesystem::path& file) {
    std::vector<AttributionEvent> events;
    std::ifstream in(file, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        auto doc = engine::TryParseBoundedJson<nlohmann::ordered_json>(line);
        if (!doc.is_object() || !doc.contains("event") || !doc["event"].is_string()) continue;
        AttributionEvent e{doc["event"].get<std::string>(), {}};
        // An event with no usable "values" is still kept, with an empty list; a value that is not
        // text is left out by itself.
        if (auto vs = doc.find("values"); vs != doc.end() && vs->is_object())
            for (const auto& [k, v] : vs->items())
                if (v.is_string()) e.values.emplace_back(k, v.get<std::string>());
        events.push_back(std::move(e));
    }
    return events;
}

std::vector<AdRevenueReport> EmbeddedAttribution::ReadRevenues(const std::filesystem::path& file) {
    std::vector<AdRevenueReport> reports;
    std::ifstream in(file, std::ios::binary);
    std::string line;
    auto text = [](const nlohmann::ordered_json& o, const char* key) {
        auto it = o.find(key);
        return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    while (std::getline(in, line)) {
        auto doc = engine::TryParseBoundedJson<nlohmann::ordered_json>(line);
        if (!doc.is_object() || !doc.contains("adRevenue") || !doc["adRevenue"].is_object()) continue;
        const auto& r = doc["adRevenue"];
        // A missing or mistyped part does not drop the report: the revenue falls back to 0 and a
        // text to empty.
        const double revenue = r.contains("revenue") && r["revenue"].is_number() ? r["revenue"].get<double>() : 0;
        reports.push_back({text(r, "network"), revenue, text(r, "adUnit"), text(r, "adType"), text(r, "placement")});
    }
    return reports;
}

}  // namespace isle::hosted
