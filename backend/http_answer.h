// How the back-end substitute answers: a body with its content type, or an ErrorMessage for a failure.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace httplib {
struct Response;
}  // namespace httplib

namespace isle::backend {

void Answer(httplib::Response& res, int status, const std::string& body, const char* type);
// JSON text that never throws: invalid UTF-8 in a stored text is replaced.
std::string JsonText(const nlohmann::ordered_json& j);
// A text put into a "|"-separated board row, its own "|" replaced so it cannot shift the row's fields.
std::string RowField(std::string text);
// The JSON ErrorMessage {StatusCode, Message} with the same status.
void AnswerError(httplib::Response& res, int status, const std::string& message);
// A body that is a JSON array of at most `maxIds` texts; otherwise answers 400 with `message` (and
// logs why under `cls`) and gives none.
std::optional<std::vector<std::string>> ReadIdArray(const std::string& body, size_t maxIds, httplib::Response& res,
                                                    const char* cls, const std::string& message);

}  // namespace isle::backend
