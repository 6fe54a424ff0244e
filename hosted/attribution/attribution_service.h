// The hosted attribution service as the game sees it: named events with a map of text values, sent
// without a reply.
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace isle::hosted {

struct AttributionEvent {
    std::string name;
    std::vector<std::pair<std::string, std::string>> values;  // in the order they were filled
};

// One paid ad impression's revenue, reported by the ad network's name.
struct AdRevenueReport {
    std::string network;
    double revenue = 0;  // US dollars
    std::string adUnit, adType, placement;
};

class IAttributionService {
public:
    virtual ~IAttributionService() = default;
    // Once the ad mediation is ready; a service with no start-up of its own ignores it.
    virtual void Start() {}
    virtual void SendEvent(const AttributionEvent& event) = 0;
    virtual void ReportAdRevenue(const AdRevenueReport& report) = 0;
};

struct AttributionHost {
    std::shared_ptr<IAttributionService> service;
};

}  // namespace isle::hosted
