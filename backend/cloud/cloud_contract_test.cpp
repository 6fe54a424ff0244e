// The document store's contract through HTTP on each of isle-cloud's engines.
#include <gtest/gtest.h>

#include "backend/cloud/cloud_test_support.h"
#include "hosted/cloud/document_store_contract.h"

namespace isle::backend::cloud {
namespace {

using hosted::contract::DocumentStoreContract;

std::unique_ptr<hosted::contract::DocumentStoreEnv> OnSqlite() {
    auto env = std::make_unique<testing::HttpContractEnv>([](const std::filesystem::path& folder) {
        CloudOptions options;
        options.databasePath = (folder / "cloud.db").string();
        return std::make_unique<CloudServer>(options);
    });
    if (!env->Ready()) return nullptr;
    return env;
}

INSTANTIATE_TEST_SUITE_P(Http, DocumentStoreContract,
                         ::testing::Values(hosted::contract::DocumentStoreKind{"sqlite", OnSqlite}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace isle::backend::cloud
