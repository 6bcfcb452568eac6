#pragma once

// Helpers of the widget tests: a QApplication on the offscreen platform for the whole test
// program, answering a modal dialog from inside its exec(), finding controls by name.

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList& texts, std::ostream* os) {
    *os << '"' << texts.join(QStringLiteral("\", \"")).toStdString() << '"';
}

// Watches for the next modal dialog while the object lives and runs answer on it once, inside the
// dialog's own event loop. A dialog the answer leaves open is ended with done(-1) after a few
// seconds, so that a broken test fails instead of hanging.
class TModalAnswer {
public:
    explicit TModalAnswer(std::function<void(QDialog&)> answer);

    bool Answered() const { return fAnswered; }

private:
    void Poll();

    std::function<void(QDialog&)> fAnswer;
    QTimer fPoll;
    bool fAnswered = false;
};

// The child of parent named name (objectName) as the class the test expects; fails the test loudly
// and returns nullptr when there is none.
template <class TChild> TChild* FindNamed(const QObject& parent, const QString& name) {
    auto* child = parent.findChild<TChild*>(name);
    EXPECT_NE(child, nullptr) << "no " << TChild::staticMetaObject.className() << " named \""
                              << name.toStdString() << "\"";
    return child;
}

// The controls under root that a screen reader could not name: buttons without text or accessible
// name, and fields, lists, grids and combo boxes without an accessible name (the parts Qt builds
// inside its own composite controls are left out). Each is listed by class and object name.
QStringList UnnamedControls(const QWidget& root);

// The dialog an answer gets, as the class the test expects; fails the test when it is another.
template <class TDialog> TDialog* DialogAs(QDialog& dialog) {
    auto* typed = qobject_cast<TDialog*>(&dialog);
    EXPECT_NE(typed, nullptr) << "a " << TDialog::staticMetaObject.className() << " was expected, not a "
                              << dialog.metaObject()->className();
    return typed;
}
