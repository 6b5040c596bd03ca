// Handing files from a second start to the running program over the per-user local socket.

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "../common/TempDir.h"
#include "UiFixture.h"
#include "ui/SingleInstance.h"

namespace ftf::test {
namespace {

using Files = std::vector<std::string>;

class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureApplication(); }
    TempDir dir;
    QString socket = QString::fromStdString(dir.File("fentorn.socket"));
};

TEST_F(SingleInstanceTest, WithoutARunningProgramNothingIsHandedOver) {
    EXPECT_FALSE(ui::HandToRunningInstance({"/srv/a.ffo370"}, socket, 200));
}

TEST_F(SingleInstanceTest, TheRunningProgramReceivesTheFilesAsAbsolutePaths) {
    ui::InstanceServer server;
    ASSERT_TRUE(server.Listen(socket));
    Files received;
    QObject::connect(&server, &ui::InstanceServer::FilesReceived, [&](const Files& f) { received = f; });
    const std::string cwd = std::filesystem::current_path().string();
    ASSERT_TRUE(ui::HandToRunningInstance({"/srv/Заказы/a.ffo370", "sel/b.ffs370"}, socket));
    QTRY_COMPARE(received.size(), std::size_t{2});
    EXPECT_EQ(received, (Files{"/srv/Заказы/a.ffo370", cwd + "/sel/b.ffs370"}));

    // A second program does not take the socket over from the first.
    ui::InstanceServer second;
    EXPECT_FALSE(second.Listen(socket));
}

TEST_F(SingleInstanceTest, ASocketLeftByAProgramThatEndedIsReplaced) {
    std::ofstream(socket.toStdString()) << "";
    ui::InstanceServer server;
    EXPECT_TRUE(server.Listen(socket));
}

}  // namespace
}  // namespace ftf::test
