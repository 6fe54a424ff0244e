// The tests' throw-away PostgreSQL: a fresh database in the cluster the CTest fixture started.
#include <libpq-fe.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "backend/backend_store.h"
#include "backend/cloud/cloud_test_support.h"

namespace isle::backend::cloud::testing {

// Makes a new database for a test and returns its conninfo, built on the first line of the file
// that ISLE_TEST_POSTGRES names. Without that variable or line it returns an empty string and
// reports nothing; a failed connection or CREATE DATABASE also fails the test. The random name
// keeps tests apart in the shared cluster.
std::string FreshPostgresDatabase() {
    const char* file = std::getenv("ISLE_TEST_POSTGRES");
    if (!file || !*file) return {};
    std::ifstream in(file);
    std::string server;
    std::getline(in, server);
    if (server.empty()) return {};
    pg_conn* c = PQconnectdb((server + " dbname=postgres").c_str());
    if (PQstatus(c) != CONNECTION_OK) {
        ADD_FAILURE() << "the test PostgreSQL does not answer: " << PQerrorMessage(c);
        PQfinish(c);
        return {};
    }
    const std::string name = "isle_" + RandomHex(6);
    PGresult* r = PQexec(c, ("CREATE DATABASE " + name).c_str());
    const bool made = PQresultStatus(r) == PGRES_COMMAND_OK;
    if (!made) ADD_FAILURE() << "cannot make a test database: " << PQerrorMessage(c);
    PQclear(r);
    PQfinish(c);
    return made ? server + " dbname=" + name : std::string();
}

}  // namespace isle::backend::cloud::testing
