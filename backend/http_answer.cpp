// The back-end's answers.
#include "backend/http_answer.h"

#include <httplib.h>

#include <nlohmann/json.hpp>

#include "sdk/core/error_message.h"

namespace isle::backend {

void Answer(httplib::Response& res, int status, const std::string& body, const char* type) {
    res.status = status;
    res.set_content(body, type);
}

void AnswerError(httplib::Response& res, int status, const std::string& message) {
    nlohmann::ordered_json j = sdk::ErrorMessage{status, message};
    Answer(res, status, j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace),
           "application/json");
}

}  // namespace isle::backend
