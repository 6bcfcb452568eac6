/*
 * Sets up one offscreen QApplication for the whole test program as a gtest global environment,
 * answers modal dialogs by polling from a timer, and lists controls without accessible names. The
 * polling timer of TModalAnswer fires inside the dialog's own exec() loop, so the object must
 * exist before the code that opens the dialog runs, and it answers only the first visible modal
 * QDialog it sees.
 */
#include "uitesting.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

#include <memory>

namespace {

class TQtEnvironment : public testing::Environment {
public:
    void SetUp() override {
        // Dialogs are driven, never seen.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // QApplication keeps the argc and argv it is given, so both are members that live as long
        // as it does.
        fApplication = std::make_unique<QApplication>(fArgc, fArgv);
    }
    // The application goes away in TearDown, before static objects are destroyed at exit.
    void TearDown() override { fApplication.reset(); }

private:
    char fName[12] = "zentrop";
    // argv ends with a null pointer, as the C convention requires.
    char* fArgv[2] = {fName, nullptr};
    int fArgc = 1;
    std::unique_ptr<QApplication> fApplication;
};

// gtest owns the environment.
[[maybe_unused]] testing::Environment* const gQtEnvironment =
    testing::AddGlobalTestEnvironment(new TQtEnvironment);

// How often the timer looks for a modal dialog, and how long an answered dialog may stay open
// before it is forced shut.
constexpr int kPollMs = 10;
constexpr int kAnswerTimeoutMs = 5000;

} // namespace

TModalAnswer::TModalAnswer(std::function<void(QDialog&)> answer) : fAnswer(std::move(answer)) {
    fPoll.setInterval(kPollMs);
    // The timer itself is the context object, so the connection ends when the TModalAnswer and its
    // timer are destroyed.
    QObject::connect(&fPoll, &QTimer::timeout, &fPoll, [this] { Poll(); });
    fPoll.start();
}

void TModalAnswer::Poll() {
    // A modal widget that is not a QDialog gives nullptr and is ignored; a dialog not yet visible
    // is waited for on the next tick.
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible())
        return;
    // The timer stops before the answer runs, so the answer runs once even if it spins an event
    // loop or opens another modal dialog.
    fPoll.stop();
    fAnswered = true;
    // The answer may close and delete the dialog, which the QPointer then reports as null.
    const QPointer<QDialog> guard(dialog);
    fAnswer(*dialog);
    if (!guard)
        return;
    // The dialog is the timer's context, so the check is dropped if the dialog is destroyed first;
    // done(-1) ends its exec() with -1.
    QTimer::singleShot(kAnswerTimeoutMs, guard.data(), [guard] {
        if (guard && guard->isVisible()) {
            ADD_FAILURE() << "the answer left the dialog open";
            guard->done(-1);
        }
    });
}

// findChildren walks the whole tree under root, not only direct children.
QStringList UnnamedControls(const QWidget& root) {
    QStringList unnamed;
    for (const QWidget* widget : root.findChildren<QWidget*>()) {
        // Qt's own parts of a composite control are named through their owner.
        const QWidget* parent = widget->parentWidget();
        // Children of combo boxes, spin boxes, item views and scroll areas (viewports, scroll
        // bars) and widgets named with the qt_ prefix are skipped; scroll areas are matched by
        // class name.
        if (qobject_cast<const QComboBox*>(parent) || qobject_cast<const QAbstractSpinBox*>(parent) ||
            qobject_cast<const QAbstractItemView*>(parent) ||
            (parent && parent->inherits("QAbstractScrollArea")) ||
            widget->objectName().startsWith(QLatin1String("qt_")))
            continue;
        bool named = !widget->accessibleName().isEmpty();
        // A button also counts as named by its visible text with the mnemonic '&' removed, so
        // "&OK" counts but a text of "&" alone does not.
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            named = named || !button->text().remove(u'&').isEmpty();
        else if (!qobject_cast<const QLineEdit*>(widget) && !qobject_cast<const QComboBox*>(widget) &&
                 !qobject_cast<const QAbstractSpinBox*>(widget) &&
                 !qobject_cast<const QAbstractItemView*>(widget))
            continue;
        // Each entry reads as the class name followed by the quoted object name.
        if (!named)
            unnamed << QStringLiteral("%1 \"%2\"")
                           .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName());
    }
    return unnamed;
}
