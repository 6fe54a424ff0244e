// Server roots by role and environment. The build's roots come from the settings; a configuration
// answer may replace them, but only with an allowed origin: https on a host the settings allow, or
// plain http on the loopback back-end the build points at. The token goes nowhere else.
#pragma once
#include <mutex>
#include <set>
#include <string>

#include "sdk/core/config_response.h"
#include "sdk/core/environment.h"
#include "sdk/core/request_info.h"
#include "sdk/core/uri_extension.h"

namespace isle::sdk {

struct BuildRoots {
    std::string toviConfig;
    std::string sso;
    std::string toviProd;
    std::string toviDev;
    std::string game;
    std::string ads;
    std::string analytic;
    std::string sessionTime;
};

// One per runtime. Thread-safe: the background sender reads roots from its pool thread.
class DomainRoots {
public:
    DomainRoots();

    // Replaces every base root and the configuration root, allows their origins, and points the
    // effective roots at Production.
    void SetBuildRoots(const BuildRoots& roots);
    // Allows https on `host` (its default port).
    void AllowHost(const std::string& host);
    // Empty when a received root may be used; otherwise why not.
    std::string WhyRefused(const std::string& root) const;
    bool IsAllowedRoot(const std::string& root) const { return WhyRefused(root).empty(); }

    void SetDomain(Environment environment);
    // Replaces the base roots role by role; a missing or disallowed root keeps the old one.
    void SetDomain(const DomainConfig& domains);

    std::string domainToviConfig() const;
    std::string domainTovi() const;
    std::string domainSSO() const;
    std::string domainGame() const;
    std::string domainAds() const;
    std::string domainAnalytic() const;
    std::string domainSessionTime() const;

    std::string GetConfigUrl() const;
    std::string GetLoginUrl(RequestContentType type) const;
    std::string GetLogEventUrl(RequestContentType type) const;

private:
    mutable std::mutex mutex_;
    BuildRoots base_;
    BuildRoots effective_;  // toviProd holds domainTovi; toviDev unused
    struct Origin {
        std::string scheme;
        std::string host;
        int port = 0;  // the effective port: 80 or 443 when the url names none
        auto operator<=>(const Origin&) const = default;
    };
    static Origin OriginOf(const Uri& uri);
    std::set<Origin> allowedOrigins_;
};

struct DomainHelper {
    static DomainRoots& Current();  // of the current runtime
    static std::string FormatUrl(const std::string& domain, const std::string& api) { return domain + api; }
    static void SetDomain(Environment environment) { Current().SetDomain(environment); }
    static void SetDomain(const DomainConfig& domains) { Current().SetDomain(domains); }
    static std::string GetConfigUrl() { return Current().GetConfigUrl(); }
    // Ask the core for its content type (MessagePack for ToviCore).
    static std::string GetLoginUrl();
    static std::string GetLogEventUrl();
};

}  // namespace isle::sdk
