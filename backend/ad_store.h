// The ad server of the back-end substitute: cross-promotion settings, campaigns from the seed, the
// shows and clicks reported (/api/ads/), the ad source per ad type, and creatives served by plain GET
// from a media folder (/media/<file name>).
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "sdk/ads/tovi_ads.h"

struct sqlite3;

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace isle::backend {

class Connection;

struct StoredAdAction {
    std::string userId;
    sdk::ActionAdsData action;
};

class BackendServer;

class AdStore {
public:
    static constexpr const char* PREFIX = "/api/ads/";
    static constexpr const char* MEDIA_PREFIX = "/media/";
    static constexpr int32_t DEFAULT_AD_SOURCE = 1;  // out-house unless seeded or scripted

    // Throws std::runtime_error when the database cannot be opened.
    explicit AdStore(const std::string& path);
    explicit AdStore(std::shared_ptr<Connection> connection);  // shared with other stores
    ~AdStore();
    AdStore(const AdStore&) = delete;
    AdStore& operator=(const AdStore&) = delete;

    void SetConfig(const sdk::ToviAds::AdsConfig& config);
    // The first campaign holding an item of a type is the one loaded for it.
    void AddCampaign(const sdk::Campaign& campaign);
    void SetAdSource(int32_t type, int32_t source);
    // Creatives are read from here; none set serves none.
    void SetMediaFolder(const std::string& folder);
    std::vector<StoredAdAction> Actions();

    // Answers GET MEDIA_PREFIX + name, without login; false for another path.
    bool HandleMedia(const httplib::Request& req, httplib::Response& res);
    bool Handle(const httplib::Request& req, httplib::Response& res, const std::string& userId, int64_t nowTicks);

private:
    std::shared_ptr<Connection> connection_;  // before mutex_ and db_, which are its
    std::recursive_mutex& mutex_;
    friend class BackendServer;  // lets tests observe the statements run
    sqlite3* db_ = nullptr;
    sdk::ToviAds::AdsConfig config_;
    std::vector<sdk::Campaign> campaigns_;
    std::map<int32_t, int32_t> sources_;
    std::string mediaFolder_;
};

}  // namespace isle::backend
