// The JSON body of a server error, and the server's maintenance status.
#pragma once
#include <cstdint>
#include <string>

#include "sdk/core/json_fields.h"

namespace isle::sdk {

struct StatusCode {
    static constexpr int32_t Maintain = 600;
};

struct ErrorMessage {
    int32_t StatusCode = 0;
    std::string Message;

    template <class S, class V>
    static void Fields(S& s, V&& v) {
        v("StatusCode", s.StatusCode);
        v("Message", s.Message);
    }
    bool operator==(const ErrorMessage&) const = default;
};
ISLE_SDK_JSON_RECORD(ErrorMessage)

}  // namespace isle::sdk
