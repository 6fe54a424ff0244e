// The hosted authentication and document store the sign-in reaches: a test's own when it put one,
// else isle-cloud's connection; none before it is connected.
#pragma once
#include <memory>

#include "hosted/cloud/auth_service.h"
#include "hosted/cloud/document_store.h"

namespace isle::cloud {

struct CloudAccess {
    std::shared_ptr<hosted::IAuthService> auth;
    std::shared_ptr<hosted::IDocumentStore> documents;

    static hosted::IAuthService* Auth();
    static hosted::IDocumentStore* Documents();
};

}  // namespace isle::cloud
