/*
 * Looks the connection up in the runtime at every call and returns a pointer the caller does not
 * own, or null while unconnected, so each result needs a check.
 */
#include "cloud/signin/cloud_access.h"

#include "engine/runtime.h"
#include "hosted/cloud/cloud_services.h"

namespace isle::cloud {

hosted::IAuthService* CloudAccess::Auth() {
    auto& services = engine::Runtime::Current().Get<hosted::CloudServices>();
    return services.Connected() ? &services.Auth() : nullptr;
}

hosted::IDocumentStore* CloudAccess::Documents() {
    auto& services = engine::Runtime::Current().Get<hosted::CloudServices>();
    return services.Connected() ? &services.Documents() : nullptr;
}

}  // namespace isle::cloud
