// The cross-promotion campaign server of the back-end substitute: the seeded campaign list answered to
// GET /api/camp/get and the status reports of POST /api/camp/update kept, both without login. The
// creatives themselves are files, served like every other creative under /media/.
#pragma once
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace isle::backend {

class CampaignStore {
public:
    static constexpr const char* LIST_PATH = "/api/camp/get";
    static constexpr const char* UPDATE_PATH = "/api/camp/update";

    // A list of campaigns as the game reads them; throws std::invalid_argument naming the first fault.
    static nlohmann::ordered_json CheckCampaigns(const nlohmann::json& list);
    // Replaces the answered list.
    void SetCampaigns(nlohmann::ordered_json campaigns);
    std::vector<nlohmann::json> Reports() const;  // the status reports received, in order

    // False for another path.
    bool Handle(const httplib::Request& req, httplib::Response& res);

private:
    mutable std::mutex mutex_;
    nlohmann::ordered_json campaigns_ = nlohmann::ordered_json::array();
    std::vector<nlohmann::json> reports_;
};

}  // namespace isle::backend
