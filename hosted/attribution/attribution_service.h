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

class IAttributionService {
public:
    virtual ~IAttributionService() = default;
    virtual void SendEvent(const AttributionEvent& event) = 0;
};

struct AttributionHost {
    std::shared_ptr<IAttributionService> service;
};

}  // namespace isle::hosted
