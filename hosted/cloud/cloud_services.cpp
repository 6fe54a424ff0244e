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
    auth_ = std::make_shared<HttpAuthService>(http, root_, rt.files().root(), [clock] { return clock->NowMs(); });
    documents_ = std::make_shared<HttpDocumentStore>(http, root_, auth_.get());
    providers_ = std::make_shared<HttpSignInProviders>(http, root_, std::move(account));
}

void CloudServices::Use(std::shared_ptr<IAuthService> auth, std::shared_ptr<IDocumentStore> documents,
                        std::shared_ptr<ISignInProviders> providers) {
    documents_.reset();
    auth_ = std::move(auth);
    documents_ = std::move(documents);
    providers_ = std::move(providers);
}

}  // namespace isle::hosted
