// Which database names go to a Firebird server and which to the embedded engine, and the name a
// ZAZ.ini with a server port in its Location gives.
#include "connectionname.h"
#include "dbtarget.h"

#include <gtest/gtest.h>

TEST(ServerNames, ServerOrFile) {
    const struct {
        const char* Name;
        bool Server;
    } cases[] = {
        {"localhost:/var/zentrop/demo.fdb", true},
        {"localhost/3050:/var/zentrop/demo.fdb", true}, // a port
        {"db-server/gds_db:/data/zaz.fdb", true},       // a service name
        {"127.0.0.1/40123:/tmp/x/test.fdb", true},
        {"[::1]/3050:/data/zaz.fdb", true}, // an IPv6 address
        {"[fe80::1]:/data/zaz.fdb", true},
        {"inet://localhost:3050//data/zaz.fdb", true},
        {"INET4://server/data/zaz.fdb", true},
        {"\\\\server\\c\\data\\zaz.fdb", true}, // NetBEUI
        {"server:zaz", true},                   // an alias on the server
        {"/var/zentrop/demo.fdb", false},
        {"demo.fdb", false},
        {"/data/a:b.fdb", false}, // a colon inside a file name
        {"var/sub/x:y.fdb", false},
        {"", false},
        {":/data/zaz.fdb", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsServerDatabaseName(QString::fromUtf8(c.Name)), c.Server) << c.Name;
}

TEST(ServerNames, ZazIniLocationWithPortNamesTheServer) {
    TZazSettings settings;
    settings.Location = QStringLiteral("localhost/41234");
    settings.Path = QStringLiteral("\\var\\zentrop\\demo.fdb");
    const QString name = ZazDatabaseName(settings);
    EXPECT_EQ(name, QStringLiteral("localhost/41234:/var/zentrop/demo.fdb"));
    EXPECT_TRUE(IsServerDatabaseName(name));
}
