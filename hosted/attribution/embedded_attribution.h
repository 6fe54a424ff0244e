// The attribution service of this machine: one JSON line per event or revenue report, appended to a
// file in the data folder, an event's values as an object in the order they were filled.
#pragma once
#include <filesystem>

#include "hosted/attribution/attribution_service.h"

namespace isle::hosted {

class EmbeddedAttribution : public IAttributionService {
public:
    static constexpr const char* FILE_NAME = "attribution_events.jsonl";

    explicit EmbeddedAttribution(const std::filesystem::path& folder) : file_(folder / FILE_NAME) {}
    void SendEvent(const AttributionEvent& event) override;
    void ReportAdRevenue(const AdRevenueReport& report) override;
    static std::vector<AttributionEvent> ReadEvents(const std::filesystem::path& file);
    static std::vector<AdRevenueReport> ReadRevenues(const std::filesystem::path& file);

private:
    void Append(const std::string& line);
    std::filesystem::path file_;
};

}  // namespace isle::hosted
