// An analytics service for tests: it keeps every event and user property in order.
#pragma once
#include <utility>

#include "hosted/analytics/analytics_service.h"

namespace isle::hosted {

class FakeAnalytics : public IAnalyticsService {
public:
    std::vector<AnalyticsEvent> events;
    std::vector<std::pair<std::string, std::string>> userProperties;

    void LogEvent(const AnalyticsEvent& event) override { events.push_back(event); }
    void SetUserProperty(const std::string& name, const std::string& value) override {
        userProperties.emplace_back(name, value);
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& e : events) out.push_back(e.name);
        return out;
    }
};

}  // namespace isle::hosted
