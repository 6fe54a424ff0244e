// Connecting the runtime to isle-cloud.
#include "hosted/cloud/cloud_services.h"

#include "engine/runtime.h"

namespace isle::hosted {

void CloudServices::Connect(engine::Runtime& rt, std::string root, std::string account) {
    root_ = std::move(root);
    auto& http = rt.Get<engine::HttpClient>();
    auto clock = rt.clockPtr();
    // The store's requests name the user, so it goes before the sign-in it reads.
    documents_.reset();
    auth_ = std::make_unique<HttpAuthService>(http, root_, rt.files().root(), [clock] { return clock->NowMs(); });
    documents_ = std::make_unique<HttpDocumentStore>(http, root_, auth_.get());
    providers_ = std::make_unique<HttpSignInProviders>(http, root_, std::move(account));
}

}  // namespace isle::hosted
