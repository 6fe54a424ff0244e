// Server roots: base roots per role, the effective roots of the current environment, and the host
// allow-list that keeps a configuration answer from sending the token to a foreign host.
#include "sdk/core/domain_helper.h"

#include "engine/log.h"
#include "engine/runtime.h"
#include "sdk/core/tovi_behaviour.h"
#include "sdk/core/uri_extension.h"

namespace isle::sdk {

// Keeps two sets of roots behind one mutex: base roots, which the build or a configuration answer
// supplies, and effective roots, which the getters and url builders read. A received root must
// pass WhyRefused before it replaces a base root. It reaches the getters only when
// SetDomain(Environment) next copies base to effective, so a configuration answer takes both
// calls, domains first. The DomainHelper functions at the end apply this to the current runtime
// and take the request format from the core.
DomainRoots::DomainRoots() { SetDomain(Environment::Production); }

namespace {

bool IsLoopback(const std::string& host) {
    return host == "127.0.0.1" || host == "localhost" || host == "::1" || host == "[::1]";
}

}  // namespace

DomainRoots::Origin DomainRoots::OriginOf(const Uri& uri) {
    return Origin{uri.scheme, uri.host, uri.port != 0 ? uri.port : (uri.scheme == "https" ? 443 : 80)};
}

void DomainRoots::SetBuildRoots(const BuildRoots& roots) {
    {
        std::lock_guard lock(mutex_);
        base_ = roots;
        // Set here because SetDomain(Environment) leaves the configuration root alone in both
        // environments.
        effective_.toviConfig = roots.toviConfig;
        for (const std::string* r : {&roots.toviConfig, &roots.sso, &roots.toviProd, &roots.toviDev, &roots.game,
                                     &roots.ads, &roots.analytic, &roots.sessionTime}) {
            // Origins are only added: those from an earlier call or from AllowHost stay allowed. A
            // root that does not parse adds none.
            if (auto uri = Uri::Parse(*r)) allowedOrigins_.insert(OriginOf(*uri));
        }
    }
    // Called after the block has released the lock, since SetDomain takes the same non-recursive
    // mutex and would otherwise deadlock.
    SetDomain(Environment::Production);
}

void DomainRoots::AllowHost(const std::string& host) {
    std::string lower = host;
    // The cast to unsigned char is needed because std::tolower is undefined for negative char
    // values.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::lock_guard lock(mutex_);
    allowedOrigins_.insert(Origin{"https", lower, 443});
}

std::string DomainRoots::WhyRefused(const std::string& root) const {
    auto uri = Uri::Parse(root);
    if (!uri) return "not an http or https url";
    // Paths are appended to the end of a root, so after a query or fragment they would become part
    // of it.
    if (!uri->query.empty() || !uri->fragment.empty()) return "a root carries no query or fragment";
    // Loopback is excused from https only; its exact origin must still be in the set below.
    if (uri->scheme != "https" && !IsLoopback(uri->host)) return "only https leaves this device";
    const Origin origin = OriginOf(*uri);
    std::lock_guard lock(mutex_);
    if (allowedOrigins_.count(origin)) return std::string();
    // The root is already refused here; the loop only picks the more precise reason when the host
    // is known under another scheme or port.
    for (const auto& allowed : allowedOrigins_) {
        if (allowed.host == origin.host) return "scheme or port not allowed for this host";
    }
    return "host not allowed";
}

void DomainRoots::SetDomain(Environment environment) {
    std::lock_guard lock(mutex_);
    // There is no default case: a value outside the enum changes nothing, and the roots in effect
    // stay.
    switch (environment) {
        case Environment::Production:
            effective_.game = base_.game;
            effective_.toviProd = base_.toviProd;
            effective_.sso = base_.sso;
            effective_.ads = base_.ads;
            effective_.analytic = base_.analytic;
            effective_.sessionTime = base_.sessionTime;
            break;
        case Environment::Development:
            // Only the effective roots are overwritten; the base roots survive, so a switch back
            // to Production restores each role.
            effective_.game = effective_.toviProd = effective_.sso = effective_.ads = effective_.analytic =
                effective_.sessionTime = base_.toviDev;
            break;
    }
}

void DomainRoots::SetDomain(const DomainConfig& domains) {
    // Each role is judged alone, so one refused root does not hold back the others. The lock is
    // taken only for the final write, because WhyRefused locks too. The allow-list does not grow
    // here, so a received root cannot open the way for further hosts.
    auto take = [&](const std::optional<std::string>& received, std::string BuildRoots::*field, const char* role) {
        if (!received) return;
        const std::string& root = *received;
        const std::string why = WhyRefused(root);
        if (!why.empty()) {
            engine::Log::Warn("DomainHelper", std::string("root for '") + role + "' refused, the built-in one stays: " +
                                                  why);
            return;
        }
        std::lock_guard lock(mutex_);
        base_.*field = root;
    };
    take(domains.game, &BuildRoots::game, "game");
    take(domains.toviProd, &BuildRoots::toviProd, "toviProd");
    take(domains.toviDev, &BuildRoots::toviDev, "toviDev");
    take(domains.sso, &BuildRoots::sso, "sso");
    take(domains.ads, &BuildRoots::ads, "ads");
    take(domains.toviAnalytic, &BuildRoots::analytic, "toviAnalytic");
    take(domains.toviSessionTime, &BuildRoots::sessionTime, "toviSessionTime");
}

// Returns a copy made under the lock, so the caller's string stays valid when another thread
// switches roots.
#define ISLE_ROOT_GETTER(name, field)          \
    std::string DomainRoots::name() const {    \
        std::lock_guard lock(mutex_);          \
        return effective_.field;               \
    }
ISLE_ROOT_GETTER(domainToviConfig, toviConfig)
ISLE_ROOT_GETTER(domainTovi, toviProd)
ISLE_ROOT_GETTER(domainSSO, sso)
ISLE_ROOT_GETTER(domainGame, game)
ISLE_ROOT_GETTER(domainAds, ads)
ISLE_ROOT_GETTER(domainAnalytic, analytic)
ISLE_ROOT_GETTER(domainSessionTime, sessionTime)
#undef ISLE_ROOT_GETTER

std::string DomainRoots::GetConfigUrl() const { return DomainHelper::FormatUrl(domainToviConfig(), "/api/config"); }

std::string DomainRoots::GetLoginUrl(RequestContentType type) const {
    return DomainHelper::FormatUrl(domainSSO(),
                                   type == RequestContentType::MessagePack ? "/api/auth/sdk/login" : "/api/auth/login");
}

std::string DomainRoots::GetLogEventUrl(RequestContentType type) const {
    return DomainHelper::FormatUrl(domainAnalytic(), type == RequestContentType::MessagePack
                                                         ? "/api/analytic/log/event/batch"
                                                         : "/api/analytic/log/eventbatch");
}

DomainRoots& DomainHelper::Current() { return ToviStatics::Current().roots; }

std::string DomainHelper::GetLoginUrl() {
    auto* core = ToviBehaviour::GetInstance();
    // Without a core instance the url is the one for JSON requests.
    return Current().GetLoginUrl(core ? core->GetRequestContentType() : RequestContentType::Json);
}

std::string DomainHelper::GetLogEventUrl() {
    auto* core = ToviBehaviour::GetInstance();
    return Current().GetLogEventUrl(core ? core->GetRequestContentType() : RequestContentType::Json);
}

}  // namespace isle::sdk
