// How the back-end substitute answers: a body with its content type, or an ErrorMessage for a failure.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace httplib {
struct Response;
}  // namespace httplib

namespace isle::backend {

void Answer(httplib::Response& res, int status, const std::string& body, const char* type);
// The JSON ErrorMessage {StatusCode, Message} with the same status.
void AnswerError(httplib::Response& res, int status, const std::string& message);
// A body that is a JSON array of at most `maxIds` texts; otherwise answers 400 with `message` (and
// logs why under `cls`) and gives none.
std::optional<std::vector<std::string>> ReadIdArray(const std::string& body, size_t maxIds, httplib::Response& res,
                                                    const char* cls, const std::string& message);

}  // namespace isle::backend
