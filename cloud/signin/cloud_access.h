// The hosted authentication and document store the sign-in reaches through the runtime's connection
// (isle-cloud's, or the scripted services a test put in its place); none before it is connected.
#pragma once
#include "hosted/cloud/auth_service.h"
#include "hosted/cloud/document_store.h"

namespace isle::cloud {

struct CloudAccess {
    static hosted::IAuthService* Auth();
    static hosted::IDocumentStore* Documents();
};

}  // namespace isle::cloud
