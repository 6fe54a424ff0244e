// An attribution service for tests: it keeps every event and revenue report in order.
#pragma once
#include "hosted/attribution/attribution_service.h"

namespace isle::hosted {

class FakeAttribution : public IAttributionService {
public:
    std::vector<AttributionEvent> events;
    std::vector<AdRevenueReport> revenues;
    int starts = 0;
    void Start() override { ++starts; }
    void SendEvent(const AttributionEvent& event) override { events.push_back(event); }
    void ReportAdRevenue(const AdRevenueReport& report) override { revenues.push_back(report); }
};

}  // namespace isle::hosted
