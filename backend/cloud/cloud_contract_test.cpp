// The document store's contract through HTTP on each of isle-cloud's engines.
#include <gtest/gtest.h>

#include "backend/cloud/cloud_test_support.h"
#include "backend/cloud/postgres_cloud_database.h"
#include "hosted/cloud/document_store_contract.h"

namespace isle::backend::cloud {
namespace {

using hosted::contract::DocumentStoreContract;

// Runs the shared document store contract over HTTP, once per storage engine. Each factory gives
// HttpContractEnv a function that builds the servers, then hands the environment over only if it
// reports itself ready, and nullptr otherwise. SQLite gets one server on a file in the given
// folder, PostgreSQL two on one fresh database.
std::unique_ptr<hosted::contract::DocumentStoreEnv> OnSqlite() {
    auto env = std::make_unique<testing::HttpContractEnv>([](const std::filesystem::path& folder) {
        CloudOptions options;
        options.databasePath = (folder / "cloud.db").string();
        std::vector<std::unique_ptr<CloudServer>> servers;
        servers.push_back(std::make_unique<CloudServer>(options));
        return servers;
    });
    if (!env->Ready()) return nullptr;
    return env;
}

// Two instances over one database: half the clients on each, so commits cross between them.
std::unique_ptr<hosted::contract::DocumentStoreEnv> OnPostgres() {
    const std::string conninfo = testing::FreshPostgresDatabase();
    if (conninfo.empty()) return nullptr;
    auto env = std::make_unique<testing::HttpContractEnv>([&](const std::filesystem::path&) {
        std::vector<std::unique_ptr<CloudServer>> servers;
        for (int i = 0; i < 2; ++i) {
            // Each server owns a database object of its own; the shared conninfo is what makes
            // both see the same documents.
            servers.push_back(std::make_unique<CloudServer>(CloudOptions{}, std::make_unique<PostgresCloudDatabase>(conninfo)));
        }
        return servers;
    });
    if (!env->Ready()) return nullptr;
    return env;
}

// The kind's name becomes the test name's suffix, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Http, DocumentStoreContract,
                         ::testing::Values(hosted::contract::DocumentStoreKind{"sqlite", OnSqlite},
                                           hosted::contract::DocumentStoreKind{"postgresql", OnPostgres}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace isle::backend::cloud
