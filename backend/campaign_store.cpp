// The campaign routes.
#include "backend/campaign_store.h"

#include <httplib.h>

#include <stdexcept>

#include "backend/http_answer.h"
#include "backend/log_value.h"
#include "engine/bounded_json.h"
#include "engine/log.h"

namespace isle::backend {
namespace {
// Answers the two campaign routes from memory. CheckCampaigns builds a fresh list without touching
// the store, so a seed it refuses leaves the served list alone, and SetCampaigns swaps a finished
// list in. Handle answers a copy of that list and appends each well-formed status report to the
// ones Reports copies out. One mutex guards both lists.
constexpr const char* CLS = "CampaignStore";
}  // namespace

// Copies known keys only and fills in absent ones, so Handle finds arrImages in every campaign and
// a string url in every element. {"id": "b"} becomes id "b" with empty pknId and targetUrl, no
// images and time 0.
nlohmann::ordered_json CampaignStore::CheckCampaigns(const nlohmann::json& list) {
    if (!list.is_array()) throw std::invalid_argument("not a list");
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const auto& c : list) {
        if (!c.is_object() || !c.value("id", nlohmann::json()).is_string() || c["id"].get<std::string>().empty())
            throw std::invalid_argument("a campaign needs an id");
        nlohmann::ordered_json campaign;
        campaign["id"] = c["id"];
        campaign["pknId"] = c.value("pknId", "");
        campaign["targetUrl"] = c.value("targetUrl", "");
        campaign["arrImages"] = nlohmann::ordered_json::array();
        for (const auto& e : c.value("arrImages", nlohmann::json::array())) {
            if (!e.is_object()) throw std::invalid_argument("an element is not an object");
            campaign["arrImages"].push_back(
                {{"type", e.value("type", "")}, {"url", e.value("url", "")}, {"name", e.value("name", "")}});
        }
        campaign["time"] = c.value("time", int64_t{0});
        out.push_back(std::move(campaign));
    }
    return out;
}

// Stores the list unchecked, so it must have the shape CheckCampaigns gives: Handle reads each url
// as a string and throws on another type.
void CampaignStore::SetCampaigns(nlohmann::ordered_json campaigns) {
    std::lock_guard lock(mutex_);
    campaigns_ = std::move(campaigns);
}

std::vector<nlohmann::json> CampaignStore::Reports() const {
    std::lock_guard lock(mutex_);
    return reports_;
}

bool CampaignStore::Handle(const httplib::Request& req, httplib::Response& res) {
    if (req.path == LIST_PATH) {
        if (req.method != "GET") return AnswerError(res, 405, "Method Not Allowed"), true;
        if (req.get_param_value("appId").empty()) return AnswerError(res, 400, "appId is missing"), true;
        nlohmann::ordered_json answer;
        answer["code"] = 0;
        {
            std::lock_guard lock(mutex_);
            // The copy is taken under the lock; the rewriting of urls below then works on it alone
            // and never alters the stored list.
            answer["result"] = campaigns_;
        }
        // A creative named by its path ("/media/...") is on this server, whichever port it listens on.
        const std::string host = req.get_header_value("Host");
        for (auto& campaign : answer["result"])
            for (auto& element : campaign["arrImages"])
                if (const std::string url = element["url"].get<std::string>(); !host.empty() && url.rfind("/", 0) == 0)
                    element["url"] = "http://" + host + url;
        Answer(res, 200, JsonText(answer), "application/json");
        return true;
    }
    if (req.path == UPDATE_PATH) {
        if (req.method != "POST") return AnswerError(res, 405, "Method Not Allowed"), true;
        nlohmann::json report;
        try {
            // Parsing ends before the lock is taken, and a failure returns 400 before anything is
            // stored.
            report = engine::ParseBoundedJson(req.body);
            if (!report.is_object()) throw std::invalid_argument("not an object");
        } catch (const std::exception& e) {
            engine::Log::Warn(CLS, "status report refused: " + LogValue(e.what()));
            return AnswerError(res, 400, "Malformed status report"), true;
        }
        {
            std::lock_guard lock(mutex_);
            reports_.push_back(std::move(report));
        }
        Answer(res, 200, R"({"code":0})", "application/json");
        return true;
    }
    return false;
}

}  // namespace isle::backend
