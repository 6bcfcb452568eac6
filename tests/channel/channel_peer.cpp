// Another workstation of the channel in a process of its own: registers under its address, pings
// a workstation and waits for the echo.
//   channel_peer DATABASE USER PASSWORD LOGIN OPERATOR_PASSWORD OWN_ADDRESS TARGET_ADDRESS
// Exit code 0: the echo came back byte for byte; 1: no echo in time; 2: wrong echo; 3: could not
// register or post.
#include "fbdatabase.h"
#include "frame.h"
#include "peerstation.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 8) {
        std::fprintf(stderr,
                     "usage: channel_peer DATABASE USER PASSWORD LOGIN PASSWORD OWN_ADDRESS TARGET\n");
        return 3;
    }
    try {
        TFbDatabase database;
        database.Connect(args[1], args[2], args[3]);
        TIBNOperator op;
        op.Lgn = args[4];
        op.Pwd = args[5];
        TPeerStation peer(database, op, args[6].toStdString());
        if (!peer.Register())
            return 3;
        const std::string target = args[7].toStdString();
        const std::vector<std::uint8_t> ping = EncodeFrame(TFrameContent::Ping(peer.Address(), target));

        int result = 1;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &app, [&] {
            if (!peer.PingReplies().empty()) {
                result = peer.PingReplies().front() == ping ? 0 : 2;
                app.quit();
            } else if (peer.Listening() && peer.Post(target, ping) < 1) {
                // (Posted on every poll once listening: a workstation's first wait may swallow one.)
                result = 3;
                app.quit();
            }
        });
        poll.start(500);
        QTimer::singleShot(30000, &app, &QCoreApplication::quit);
        app.exec();
        return result;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 3;
    }
}
