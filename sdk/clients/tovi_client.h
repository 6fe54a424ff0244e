// The call pattern every server client shares: a url from the root read now, a request started on the
// core, and success handlers whose reading failures reach the error callback as 500.
#pragma once
#include <charconv>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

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

    // A record's JSON body, keys in declaration order; invalid UTF-8 in a text is replaced, never thrown.
    template <class R>
    static std::string JsonText(const R& record) {
        return nlohmann::ordered_json(record).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    }

    // A GET whose text answer `parse` turns into the caller's value; a throwing parse reaches onError as 500.
    template <class T>
    static void GetParsed(ToviBehaviour& core, const std::string& root, const char* path, const std::string& query,
                          std::function<T(const std::string&)> parse, std::function<void(T)> onComplete,
                          ErrorCallback onError) {
        Get<std::string>(
            core, root, path, query,
            [parse = std::move(parse), onComplete = std::move(onComplete)](const std::string& answer) {
                T value = parse(answer);
                if (onComplete) onComplete(std::move(value));
            },
            std::move(onError));
    }

    // A request answered by the text "1": anything else reaches onError as 200 with the empty text.
    static void SendAck(ToviBehaviour& core, const std::string& url, const std::string& method,
                        std::optional<std::string> body, std::function<void()> onSuccess, ErrorCallback onError) {
        core.StartCoroutine(Send<std::string>(
            core, url, method, std::move(body),
            [onSuccess = std::move(onSuccess), onError](const std::string& answer) {
                if (answer != "1") {
                    if (onError) onError(200, "");
                    return;
                }
                if (onSuccess) onSuccess();
            },
            onError, true));
    }

    // A whole decimal integer of T with an optional leading sign; none for anything else.
    template <class T>
    static std::optional<T> ParseDecimal(std::string_view text) {
        T value{};
        if (!text.empty() && text.front() == '+') text.remove_prefix(1);
        if (text.empty()) return std::nullopt;
        auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec != std::errc() || p != text.data() + text.size()) return std::nullopt;
        return value;
    }

    // The text between separators, empty fields kept.
    static std::vector<std::string_view> Split(std::string_view text, char separator) {
        std::vector<std::string_view> parts;
        size_t start = 0;
        while (true) {
            size_t at = text.find(separator, start);
            parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
            if (at == std::string_view::npos) return parts;
            start = at + 1;
        }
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
