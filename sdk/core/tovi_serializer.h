// Turning answers into values (formatters, response resolvers, ToviSerializer) and records into
// request bodies (request resolvers). Text answers stay text, the login answer is MessagePack for the
// core, every other record is a JSON object.
#pragma once
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/bounded_json.h"
#include "engine/log.h"
#include "sdk/core/constants.h"
#include "sdk/core/login_info.h"
#include "sdk/core/login_response.h"
#include "sdk/core/mail_box_item.h"
#include "sdk/core/msgpack_fields.h"
#include "sdk/core/request_info.h"

namespace isle::sdk {

bool IsValidUtf8(const std::string& bytes);
std::string DemangledName(const char* mangled);

template <class T>
std::string TypeName() {
    return DemangledName(typeid(T).name());
}

// A JSON mapper reads objects only, so bare array answers go through an "Items" wrapper.
struct JsonHelper {
    template <class T>
    static std::vector<T> ArrayFromJson(const std::string& answer) {
        auto j = engine::ParseBoundedJson("{ \"Items\": " + answer + "}");
        if (!j.at("Items").is_array()) throw std::invalid_argument("the answer is not a JSON array");
        std::vector<T> items;
        for (const auto& e : j.at("Items")) {
            T item{};
            from_json(e, item);
            items.push_back(std::move(item));
        }
        return items;
    }
    template <class T>
    static std::string ArrayToJsonString(const std::vector<T>& items) {
        nlohmann::ordered_json arr = nlohmann::ordered_json::array();
        for (const auto& item : items) {
            nlohmann::ordered_json e;
            to_json(e, item);
            arr.push_back(std::move(e));
        }
        nlohmann::ordered_json j;
        j["Items"] = std::move(arr);
        return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    }
};

// ---- formatters: Deserialize gives the value, none for an encoded null, and throws when it cannot.

template <class T>
class IResponseFormatter {
public:
    virtual ~IResponseFormatter() = default;
    virtual std::optional<T> Deserialize(const std::string& bytes) const = 0;
};

class StringFormatter final : public IResponseFormatter<std::string> {
public:
    std::optional<std::string> Deserialize(const std::string& bytes) const override {
        if (bytes.empty() || !IsValidUtf8(bytes)) return std::string();
        return bytes;
    }
};

template <class T>
class JsonFormatter final : public IResponseFormatter<T> {
public:
    // An empty answer is a normal "nothing" of the server, not a decoding failure.
    std::optional<T> Deserialize(const std::string& bytes) const override {
        if (bytes.empty()) return std::nullopt;
        auto j = engine::ParseBoundedJson(bytes);  // throws parse_error or JsonRefused
        if (j.is_null()) return std::nullopt;
        T value{};
        from_json(j, value);
        return value;
    }
};

class LoginResponseMessagePackFormatter final : public IResponseFormatter<LoginResponse> {
public:
    explicit LoginResponseMessagePackFormatter(const Constants& constants) : constants_(constants) {}
    std::optional<LoginResponse> Deserialize(const std::string& bytes) const override {
        return LoginResponse::FromMessagePack(bytes, LoginResponse::WithDefaults(constants_));
    }

private:
    const Constants& constants_;
};

class LoginResponseJsonFormatter final : public IResponseFormatter<LoginResponse> {
public:
    explicit LoginResponseJsonFormatter(const Constants& constants) : constants_(constants) {}
    std::optional<LoginResponse> Deserialize(const std::string& bytes) const override {
        if (bytes.empty()) return std::nullopt;
        auto j = engine::ParseBoundedJson(bytes);
        if (j.is_null()) return std::nullopt;
        LoginResponse value = LoginResponse::WithDefaults(constants_);
        from_json(j, value);
        return value;
    }

private:
    const Constants& constants_;
};

// The mail list: a JSON array, read through the "Items" wrapper; no answer is no mail.
class MailBoxItemFormatter final : public IResponseFormatter<std::vector<MailBoxItem>> {
public:
    std::optional<std::vector<MailBoxItem>> Deserialize(const std::string& bytes) const override {
        if (bytes.empty()) return std::vector<MailBoxItem>();
        return JsonHelper::ArrayFromJson<MailBoxItem>(bytes);
    }
};

// ---- response resolvers

class IToviResponseResolver {
public:
    virtual ~IToviResponseResolver() = default;
    virtual const IResponseFormatter<LoginResponse>& GetLoginResponseFormatter() const = 0;
    virtual const IResponseFormatter<std::vector<MailBoxItem>>& GetMailBoxResponseFormatter() const = 0;
};

// The core's: the login answer is MessagePack.
class ToviResponseResolver final : public IToviResponseResolver {
public:
    explicit ToviResponseResolver(const Constants& constants) : login_(constants) {}
    const IResponseFormatter<LoginResponse>& GetLoginResponseFormatter() const override { return login_; }
    const IResponseFormatter<std::vector<MailBoxItem>>& GetMailBoxResponseFormatter() const override { return mail_; }

private:
    LoginResponseMessagePackFormatter login_;
    MailBoxItemFormatter mail_;
};

class JsonResonseResolver final : public IToviResponseResolver {
public:
    explicit JsonResonseResolver(const Constants& constants) : login_(constants) {}
    const IResponseFormatter<LoginResponse>& GetLoginResponseFormatter() const override { return login_; }
    const IResponseFormatter<std::vector<MailBoxItem>>& GetMailBoxResponseFormatter() const override { return mail_; }

private:
    LoginResponseJsonFormatter login_;
    MailBoxItemFormatter mail_;
};

// Picks the formatter by answer type: text, the login answer and the mail list from the core's
// resolver, else JSON.
class ResponseResolver {
public:
    explicit ResponseResolver(const IToviResponseResolver& core) : core_(core) {}

    template <class T>
    std::optional<T> Deserialize(const std::string& bytes) const {
        if constexpr (std::is_same_v<T, std::string>) {
            return StringFormatter().Deserialize(bytes);
        } else if constexpr (std::is_same_v<T, LoginResponse>) {
            return core_.GetLoginResponseFormatter().Deserialize(bytes);
        } else if constexpr (std::is_same_v<T, std::vector<MailBoxItem>>) {
            return core_.GetMailBoxResponseFormatter().Deserialize(bytes);
        } else {
            return JsonFormatter<T>().Deserialize(bytes);
        }
    }

private:
    const IToviResponseResolver& core_;
};

template <class T>
struct Decoded {
    std::optional<T> value;  // none for an encoded null
    std::string error;       // empty when decoding worked
    bool ok() const { return error.empty(); }
};

struct ToviSerializer {
    // Never throws: a failure is logged and returned as the error text.
    template <class T>
    static Decoded<T> Deserialize(const std::string& bytes, const ResponseResolver& resolver) {
        Decoded<T> out;
        try {
            out.value = resolver.Deserialize<T>(bytes);
        } catch (const std::exception& e) {
            out.error = e.what();
        } catch (...) {
            out.error = "unknown failure";
        }
        if (!out.ok()) {
            out.value.reset();
            engine::Log::Error("ToviSerializer",
                               "Failed to ToviSerializer Deserialize " + TypeName<T>() + " error: $" + out.error);
        }
        return out;
    }
};

// ---- request resolvers

class IToviRequestResolver {
public:
    virtual ~IToviRequestResolver() = default;
    virtual void Resolve(RequestInfo& request, const LoginInfo& info) const = 0;

    // Every other record goes as its JSON object; the content type stays as it is.
    template <class T>
    static void ResolveRecord(RequestInfo& request, const T& record) {
        nlohmann::ordered_json j;
        to_json(j, record);
        request.SetBodyRaw(j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    }
};

namespace core {
// The core's: the login record as its 18-element MessagePack array.
class ToviRequestResolver final : public IToviRequestResolver {
public:
    void Resolve(RequestInfo& request, const LoginInfo& info) const override {
        request.SetBodyRaw(info.ToMessagePack());
        request.SetMessagePackContentType();
    }
};
}  // namespace core

namespace resolvers {
class ToviRequestResolver final : public IToviRequestResolver {
public:
    void Resolve(RequestInfo& request, const LoginInfo& info) const override { ResolveRecord(request, info); }
};
}  // namespace resolvers

}  // namespace isle::sdk
