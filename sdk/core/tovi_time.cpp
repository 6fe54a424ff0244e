// Server time: GET /api/time/utctime on the general SDK server, a decimal tick count.
#include "sdk/core/tovi_time.h"

#include <charconv>

#include "sdk/core/domain_helper.h"
#include "sdk/core/tovi_behaviour.h"

namespace isle::sdk {

std::string ToviTime::TimeUrl() { return DomainHelper::FormatUrl(DomainHelper::Current().domainTovi(), "/api/time/utctime"); }

void ToviTime::GetUTCTime(std::function<void(DateTime)> onSuccess, std::function<void(const std::string&)> onFail) {
    ToviBehaviour* core = ToviBehaviour::GetInstance();
    if (!core) return;
    auto fail = [onFail](const std::string& text) {
        if (onFail) onFail(text);
    };
    std::optional<RequestInfo> request;
    try {
        request.emplace(TimeUrl(), "GET");
    } catch (const std::exception& e) {
        fail(e.what());
        return;
    }
    auto onText = [onSuccess, fail](std::string text) {
        int64_t ticks = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), ticks);
        if (text.empty() || ec != std::errc() || end != text.data() + text.size() || ticks < 0) {
            engine::Log::Error("ToviTime", "GetUTCTime: the answer is not a tick count");
            fail("the server time is not a number");
            return;
        }
        try {
            if (onSuccess) onSuccess(DateTime::FromTicks(ticks));
        } catch (const std::exception& e) {
            fail(e.what());
        }
    };
    core->StartCoroutine(core->SendRequest<std::string>(
        std::move(*request), onText, [fail](int64_t, const std::string& error) { fail(error); }, false));
}

}  // namespace isle::sdk
