// Addresses of the reserved reporting channels.
#include "sdk/analytics/tovi_bug.h"

#include "sdk/core/domain_helper.h"

namespace isle::sdk {

std::string ToviErrorLog::LogErrorUrl() { return DomainHelper::Current().domainGame() + "/api/log/error"; }
std::string ToviBug::LogBugUrl() { return DomainHelper::Current().domainGame() + "/api/bugs/log"; }

}  // namespace isle::sdk
