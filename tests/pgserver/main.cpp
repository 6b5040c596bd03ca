// The test program of the register on a database server: one server for every test in it.

#include <gtest/gtest.h>

#include "PgServer.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    auto* server = new ftf::test::PgServer;
    ftf::test::PgServer::Instance() = server;
    ::testing::AddGlobalTestEnvironment(server);  // gtest owns and deletes it
    return RUN_ALL_TESTS();
}
