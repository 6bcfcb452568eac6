// An about library for the tests: writes every call to the file named by ZENTROP_TEST_ABOUT_LOG,
// one line each ("set_comment <text>", "show_about"). Built once with each function left out.
#include <QFile>
#include <QString>

namespace {

void Log(const QString& line) {
    QFile log(qEnvironmentVariable("ZENTROP_TEST_ABOUT_LOG"));
    if (log.open(QIODevice::Append))
        log.write(line.toUtf8() + '\n');
}

} // namespace

#ifndef WITHOUT_SET_COMMENT
extern "C" __attribute__((visibility("default"))) void set_comment(const char16_t* comment) {
    Log(QStringLiteral("set_comment ") + QString::fromUtf16(comment));
}
#endif

#ifndef WITHOUT_SHOW_ABOUT
extern "C" __attribute__((visibility("default"))) void show_about() {
    Log(QStringLiteral("show_about"));
}
#endif
