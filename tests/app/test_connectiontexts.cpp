// Texts of the database session: the database name from ZAZ.ini, the workstation address and
// the user's text of a server exception.
#include "connectionname.h"
#include "serverexception.h"

#include <gtest/gtest.h>

TEST(ZazDatabaseName, FollowsLocationAndProtocol) {
    struct Case {
        const char* location;
        const char* protocol;
        const char* path;
        const char* expected;
    };
    const Case cases[] = {
        {"LOCAL", "TCP", "/var/db/zaz.fdb", "/var/db/zaz.fdb"},
        {"local", "NETBEUI", "C:\\db\\zaz.fdb", "C:\\db\\zaz.fdb"}, // local wins over any protocol
        {"server", "TCP", "C:\\db\\zaz.fdb", "server:C:/db/zaz.fdb"},
        {"", "TCP", "/db/zaz.fdb", ":/db/zaz.fdb"},
        {"server", "netbeui", "db/zaz.fdb", "\\\\server\\db\\zaz.fdb"},
        {"server", "IPX", "db/zaz.fdb", "server@db\\zaz.fdb"},
        {"server", "SPX", "db\\zaz.fdb", "server:db/zaz.fdb"}, // unknown protocols mean TCP
    };
    for (const Case& c : cases) {
        TZazSettings settings;
        settings.Location = c.location;
        settings.Protocol = c.protocol;
        settings.Path = c.path;
        EXPECT_EQ(ZazDatabaseName(settings), QString(c.expected)) << c.location << " " << c.protocol;
    }
}

TEST(WorkstationAddress, IsTypeInstanceAndUpperCasedComputerName) {
    EXPECT_EQ(WorkstationAddress(QStringLiteral(" buh-pc3 ")), QStringLiteral("60:0:BUH-PC3"));
}

TEST(FormatServerException, KeepsTheNumberAndTheCyrillicMessage) {
    struct Case {
        QString message;
        QString expected;
    };
    const Case cases[] = {
        {QStringLiteral("exception 3\r\nE_OPERATOR_LOGIN\r\nНеверное имя пользователя или пароль"),
         QStringLiteral("Ошибка 3:\r\nНеверное имя пользователя или пароль.")},
        {QStringLiteral("EXCEPTION 12\r\nE_LOCKED\r\nЗапись заблокирована.\r\nAt procedure 'P' line: 1, col: 3"),
         QStringLiteral("Ошибка 12:\r\nЗапись заблокирована.")},
        // Without a line break the whole rest is the label and the message is empty.
        {QStringLiteral("Exception 5"), QStringLiteral("Ошибка 5:\r\n.")},
        {QStringLiteral("violation of FOREIGN KEY constraint"), QStringLiteral("violation of FOREIGN KEY constraint")},
        {QString(), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatServerException(c.message), c.expected) << c.message.toStdString();
}
