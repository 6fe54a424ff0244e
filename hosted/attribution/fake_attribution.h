// An attribution service for tests: it keeps every event in order.
#pragma once
#include "hosted/attribution/attribution_service.h"

namespace isle::hosted {

class FakeAttribution : public IAttributionService {
public:
    std::vector<AttributionEvent> events;
    void SendEvent(const AttributionEvent& event) override { events.push_back(event); }
};

}  // namespace isle::hosted
