// The analytics service of this machine: one JSON line per event or user property, appended to a file
// in the data folder. A parameter keeps its kind: {"name": ..., "text"|"int"|"double": value}.
#pragma once
#include <filesystem>

#include "hosted/analytics/analytics_service.h"

namespace isle::hosted {

class EmbeddedAnalytics : public IAnalyticsService {
public:
    static constexpr const char* FILE_NAME = "analytics_events.jsonl";

    explicit EmbeddedAnalytics(const std::filesystem::path& folder) : file_(folder / FILE_NAME) {}
    void LogEvent(const AnalyticsEvent& event) override;
    void SetUserProperty(const std::string& name, const std::string& value) override;

    const std::filesystem::path& file() const { return file_; }
    // The events of a file written by this service, in order; unreadable lines are skipped.
    static std::vector<AnalyticsEvent> ReadEvents(const std::filesystem::path& file);

private:
    std::filesystem::path file_;
};

}  // namespace isle::hosted
