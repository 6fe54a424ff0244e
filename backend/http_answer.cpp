// The back-end's answers.
#include "backend/http_answer.h"

#include <httplib.h>

#include <nlohmann/json.hpp>

#include "backend/log_value.h"
#include "engine/bounded_json.h"
#include "engine/log.h"
#include "sdk/core/error_message.h"

namespace isle::backend {

void Answer(httplib::Response& res, int status, const std::string& body, const char* type) {
    res.status = status;
    res.set_content(body, type);
}

void AnswerError(httplib::Response& res, int status, const std::string& message) {
    nlohmann::ordered_json j = sdk::ErrorMessage{status, message};
    Answer(res, status, JsonText(j), "application/json");
}

std::string JsonText(const nlohmann::ordered_json& j) {
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string RowField(std::string text) {
    for (auto& c : text) {
        if (c == '|') c = '/';
    }
    return text;
}

std::optional<std::vector<std::string>> ReadIdArray(const std::string& body, size_t maxIds, httplib::Response& res,
                                                    const char* cls, const std::string& message) {
    std::vector<std::string> ids;
    try {
        auto j = engine::ParseBoundedJson(body);
        if (!j.is_array() || j.size() > maxIds) throw std::invalid_argument("not an array of ids");
        for (const auto& id : j) ids.push_back(id.get<std::string>());
    } catch (const std::exception& e) {
        engine::Log::Warn(cls, message + ": " + LogValue(e.what()));
        AnswerError(res, 400, message);
        return std::nullopt;
    }
    return ids;
}

}  // namespace isle::backend
