// The hosted analytics service as the game sees it: named events with typed parameters, and user
// properties. It accepts everything and answers nothing.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace isle::hosted {

struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, int64_t, double> value;

    AnalyticsParameter(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
    AnalyticsParameter(std::string n, const char* v) : name(std::move(n)), value(std::string(v ? v : "")) {}
    AnalyticsParameter(std::string n, int64_t v) : name(std::move(n)), value(v) {}
    AnalyticsParameter(std::string n, double v) : name(std::move(n)), value(v) {}
};

struct AnalyticsEvent {
    std::string name;
    std::vector<AnalyticsParameter> parameters;
};

class IAnalyticsService {
public:
    virtual ~IAnalyticsService() = default;
    virtual void LogEvent(const AnalyticsEvent& event) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
};

struct AnalyticsHost {
    std::shared_ptr<IAnalyticsService> service;
};

}  // namespace isle::hosted
