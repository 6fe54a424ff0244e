#include "cloud/signin/cloud_access.h"

#include "engine/runtime.h"
#include "hosted/cloud/cloud_services.h"

namespace isle::cloud {

hosted::IAuthService* CloudAccess::Auth() {
    auto& rt = engine::Runtime::Current();
    if (auto& own = rt.Get<CloudAccess>().auth) return own.get();
    auto& services = rt.Get<hosted::CloudServices>();
    return services.Connected() ? &services.Auth() : nullptr;
}

hosted::IDocumentStore* CloudAccess::Documents() {
    auto& rt = engine::Runtime::Current();
    if (auto& own = rt.Get<CloudAccess>().documents) return own.get();
    auto& services = rt.Get<hosted::CloudServices>();
    return services.Connected() ? &services.Documents() : nullptr;
}

}  // namespace isle::cloud
