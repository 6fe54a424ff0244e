// The game's connection to isle-cloud, one per runtime (Runtime::Get<CloudServices>()): its address, the
// sign-in service, the document store and the provider stand-ins' client. Tests put scripted fakes in
// their place with Use.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "hosted/cloud/http_cloud.h"

namespace isle::engine {
class Runtime;
}

namespace isle::hosted {

class CloudServices {
public:
    // Connects to isle-cloud at `root`; the user is kept in the runtime's data folder and the provider
    // stand-ins sign `account` in.
    void Connect(engine::Runtime& rt, std::string root, std::string account);
    // Services that stand apart from isle-cloud (scripted fakes); `providers` may be none.
    void Use(std::shared_ptr<IAuthService> auth, std::shared_ptr<IDocumentStore> documents,
             std::shared_ptr<ISignInProviders> providers = nullptr);
    bool Connected() const { return documents_ != nullptr; }
    const std::string& Root() const { return root_; }
    std::string RandomPlayerUrl() const { return root_ + "/v1/random-player"; }
    IAuthService& Auth() { return *auth_; }
    IDocumentStore& Documents() { return *documents_; }
    ISignInProviders& Providers() { return *providers_; }
    bool HasProviders() const { return providers_ != nullptr; }

private:
    std::string root_;
    std::shared_ptr<IAuthService> auth_;
    std::shared_ptr<IDocumentStore> documents_;
    std::shared_ptr<ISignInProviders> providers_;
};

}  // namespace isle::hosted
