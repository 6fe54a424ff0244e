// A sample record for custom user data, as a host would keep it beside the player's server record.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "sdk/core/json_fields.h"

namespace isle::sdk::samples {

struct CustomObject {
    std::string address;
    int32_t age = 0;
    int64_t birthDay = 0;  // ticks of 100 ns since 0001-01-01 UTC, as every SDK time
    bool isMale = false;
    int64_t updateTime = 0;
    std::vector<int32_t> progress;
    template <class S, class V>
    static void Fields(S& s, V&& v) {
        v("address", s.address);
        v("age", s.age);
        v("birthDay", s.birthDay);
        v("isMale", s.isMale);
        v("updateTime", s.updateTime);
        v("progress", s.progress);
    }
};
ISLE_SDK_JSON_RECORD(CustomObject)

}  // namespace isle::sdk::samples
