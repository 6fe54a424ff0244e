// The call pattern every server client shares: a url from the root read now, a request started on the
// core, and success handlers whose reading failures reach the error callback as 500.
#pragma once
#include <exception>
#include <functional>
#include <string>

#include "engine/log.h"
#include "engine/task.h"
#include "sdk/core/domain_helper.h"
#include "sdk/core/tovi_behaviour.h"

namespace isle::sdk {

struct ToviClient {
    using ErrorCallback = ToviBehaviour::ErrorCallback;

    // The request as a task; a url the transport cannot take is reported as 500 and gives a done task.
    template <class T>
    static engine::Task Send(ToviBehaviour& core, const std::string& url, const std::string& method,
                             std::optional<std::string> body, std::function<void(T)> onSuccess,
                             ErrorCallback onError, bool forceLogin);

    // Starts a GET of root + path + query on the core.
    template <class T>
    static void Get(ToviBehaviour& core, const std::string& root, const char* path, const std::string& query,
                    std::function<void(T)> onSuccess, ErrorCallback onError, bool forceLogin = true) {
        core.StartCoroutine(Send<T>(core, root + path + query, "GET", std::nullopt, std::move(onSuccess),
                                    std::move(onError), forceLogin));
    }
    template <class T>
    static void Post(ToviBehaviour& core, const std::string& root, const char* path, std::string body,
                     std::function<void(T)> onSuccess, ErrorCallback onError, bool forceLogin = true) {
        core.StartCoroutine(Send<T>(core, root + path, "POST", std::move(body), std::move(onSuccess),
                                    std::move(onError), forceLogin));
    }

private:
    static engine::Task Done() { co_return; }
};

template <class T>
engine::Task ToviClient::Send(ToviBehaviour& core, const std::string& url, const std::string& method,
                              std::optional<std::string> body, std::function<void(T)> onSuccess, ErrorCallback onError,
                              bool forceLogin) {
    std::optional<RequestInfo> request;
    try {
        request.emplace(url, method);
    } catch (const std::exception& e) {
        engine::Log::Warn("ToviClient", std::string("request not sent: ") + e.what());
        if (onError) onError(500, e.what());
        return Done();
    }
    if (body) request->SetBodyRaw(std::move(*body));
    std::function<void(T)> guarded;
    if (onSuccess) {
        guarded = [onSuccess = std::move(onSuccess), onError](T value) {
            try {
                onSuccess(std::move(value));
            } catch (const std::exception& e) {
                if (onError) onError(500, e.what());
            }
        };
    }
    return core.SendRequest<T>(std::move(*request), std::move(guarded), std::move(onError), forceLogin);
}

}  // namespace isle::sdk
