// How the back-end substitute answers: a body with its content type, or an ErrorMessage for a failure.
#pragma once
#include <string>

namespace httplib {
struct Response;
}  // namespace httplib

namespace isle::backend {

void Answer(httplib::Response& res, int status, const std::string& body, const char* type);
// The JSON ErrorMessage {StatusCode, Message} with the same status.
void AnswerError(httplib::Response& res, int status, const std::string& message);

}  // namespace isle::backend
