// The core's configuration request (GetConfig): always ends in exactly one call of its success
// callback, with the server's answer or with a default in Production.
#pragma once
#include <functional>
#include <string>

#include "sdk/core/config_response.h"

namespace isle::sdk {

class ToviBehaviour;

class ToviConfigClient {
public:
    explicit ToviConfigClient(ToviBehaviour& core) : core_(core) {}
    void GetConfig(std::function<void(const ConfigResponse&)> onSuccess, const std::string& deviceId);

private:
    void ApplyDefaultConfig(const std::function<void(const ConfigResponse&)>& onSuccess, bool emptyData,
                            bool& successCalled);

    ToviBehaviour& core_;
};

}  // namespace isle::sdk
