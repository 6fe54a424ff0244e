// The configuration server's JSON answer and the server roots it may carry.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "sdk/core/environment.h"
#include "sdk/core/json_fields.h"

namespace isle::sdk {

// New base roots by role; an absent role is none.
struct DomainConfig {
    std::optional<std::string> game;
    std::optional<std::string> toviProd;
    std::optional<std::string> toviDev;
    std::optional<std::string> sso;
    std::optional<std::string> ads;
    std::optional<std::string> toviAnalytic;
    std::optional<std::string> toviSessionTime;

    // S is deduced const when writing and non-const when reading, so one list serves both
    // directions. The strings are the JSON keys: renaming one changes the format. An absent role
    // is written as null, and null reads back as absent.
    template <class S, class V>
    static void Fields(S& s, V&& v) {
        v("game", s.game);
        v("toviProd", s.toviProd);
        v("toviDev", s.toviDev);
        v("sso", s.sso);
        v("ads", s.ads);
        v("toviAnalytic", s.toviAnalytic);
        v("toviSessionTime", s.toviSessionTime);
    }
    bool operator==(const DomainConfig&) const = default;
};
ISLE_SDK_JSON_RECORD(DomainConfig)

struct ConfigResponse {
    // Read as a bare number with no range check; DomainRoots::SetDomain ignores a value outside
    // the enum.
    Environment environment = Environment::Production;
    std::optional<std::string> data;
    bool enableLogError = false;
    std::optional<DomainConfig> domains;
    // A missing or null key keeps the default: an answer with only backgroundInterval 3000 leaves
    // the maximum at 5000.
    int32_t backgroundInterval = 2000;     // ms
    int32_t backgroundIntervalMax = 5000;  // ms

    // A deep copy, nested domains included, because the members are plain values.
    ConfigResponse Clone() const { return *this; }

    template <class S, class V>
    static void Fields(S& s, V&& v) {
        v("environment", s.environment);
        v("data", s.data);
        v("enableLogError", s.enableLogError);
        v("domains", s.domains);
        v("backgroundInterval", s.backgroundInterval);
        v("backgroundIntervalMax", s.backgroundIntervalMax);
    }
    bool operator==(const ConfigResponse&) const = default;
};
// Has to follow the complete struct in the same namespace, where nlohmann's argument-dependent
// lookup finds the generated functions.
ISLE_SDK_JSON_RECORD(ConfigResponse)

// The geolocation service's answer; only the country code is read.
struct GeoInfo {
    // Stays empty when the answer lacks the key or holds null; an answer that is not an object
    // throws.
    std::string country;

    template <class S, class V>
    static void Fields(S& s, V&& v) {
        v("country", s.country);
    }
};
ISLE_SDK_JSON_RECORD(GeoInfo)

}  // namespace isle::sdk
