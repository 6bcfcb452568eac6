/*
 * Routes the library's error and question messages one of three ways, checked in this order: to a
 * test record file named by an environment variable, to stderr when no box can be shown, or to a
 * modal QMessageBox. ShowHelpError and AskHelpQuestion both try RecordForTest first, so a test
 * setting never opens a box. Only after that does CanShowBoxes choose between PrintToStderr and
 * ShowBox.
 */
#include "messages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QThread>

#include <cstdio>

namespace {

enum class TKind { Error, Question };

// Appends the message to the test's record file; false when no test asked for one.
bool RecordForTest(TKind kind, const QString& text) {
    const QString path = qEnvironmentVariable("VIRELO_TEST_MESSAGES");
    if (path.isEmpty())
        return false;
    QFile file(path);
    // When the file cannot be opened the message is dropped, but it still counts as recorded, so
    // no box appears.
    if (file.open(QIODevice::Append)) {
        QString line =
            (kind == TKind::Error ? QStringLiteral("error\t") : QStringLiteral("question\t")) + text;
        // Escaping the line breaks keeps one message per line: error text "a" newline "b" is
        // written as "error", a tab, "a\nb" with a literal backslash, then one real newline.
        file.write(line.replace(u'\n', QStringLiteral("\\n")).append(u'\n').toUtf8());
    }
    return true;
}

bool CanShowBoxes() {
    // Boxes need a widget application and the GUI thread. A missing instance makes the cast yield
    // null, so the second check, which dereferences the instance, is only reached when there is
    // one.
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr &&
           QThread::currentThread() == QCoreApplication::instance()->thread();
}

void PrintToStderr(const QString& text) {
    std::fprintf(stderr, "%s\n", (QStringLiteral("Помощь: ") + text).toLocal8Bit().constData());
}

int ShowBox(QMessageBox::Icon icon, const QString& text, QMessageBox::StandardButtons buttons,
            const QString& name) {
    QMessageBox box(icon, QStringLiteral("Помощь"), text, buttons, QApplication::activeWindow());
    box.setObjectName(name);
    box.setAccessibleName(QStringLiteral("Помощь"));
    // The host may carry no Qt translation; the answers are Russian like the question.
    if (QAbstractButton* yes = box.button(QMessageBox::Yes))
        yes->setText(QStringLiteral("Да"));
    if (QAbstractButton* no = box.button(QMessageBox::No))
        no->setText(QStringLiteral("Нет"));
    // exec blocks until the user closes the box and returns the StandardButton pressed.
    return box.exec();
}

} // namespace

void ShowHelpError(const QString& text) {
    if (RecordForTest(TKind::Error, text))
        return;
    if (!CanShowBoxes())
        return PrintToStderr(text);
    ShowBox(QMessageBox::Critical, text, QMessageBox::Ok, QStringLiteral("helpErrorBox"));
}

THelpAnswer AskHelpQuestion(const QString& text) {
    if (RecordForTest(TKind::Question, text))
        return qEnvironmentVariable("VIRELO_TEST_ANSWER") == u"yes" ? THelpAnswer::Yes : THelpAnswer::No;
    if (!CanShowBoxes()) {
        PrintToStderr(text);
        return THelpAnswer::NotAsked;
    }
    return ShowBox(QMessageBox::Warning, text, QMessageBox::Yes | QMessageBox::No,
                   QStringLiteral("helpQuestionBox")) == QMessageBox::Yes
               ? THelpAnswer::Yes
               : THelpAnswer::No;
}
