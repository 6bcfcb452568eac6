/*
 * Connects the help library to the rest of the program. The constructor routes every RequestHelp
 * to ShowTopic and watches all key presses in the application for an unmodified F1, and the
 * destructor undoes both. When the library failed to load, each request shows its start error
 * instead of a topic.
 */
#include "helpsystem.h"

#include "dialogbuttons.h"
#include "htmlhelpobj.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {

std::unique_ptr<THtmlHelpObj> LoadProgramHelp() {
    try {
        return std::make_unique<THtmlHelpObj>();
    } catch (const std::exception&) {
        return nullptr; // every request then reports the failed start
    }
}

} // namespace

THelpSystem::THelpSystem() : THelpSystem(LoadProgramHelp()) {}

THelpSystem::THelpSystem(std::unique_ptr<THtmlHelpObj> help) : fHelp(std::move(help)) {
    // The handler ignores the window it is given; only the topic reaches the library.
    SetHelpHandler([this](QWidget*, int topic) { ShowTopic(topic); });
    qApp->installEventFilter(this);
}

THelpSystem::~THelpSystem() {
    qApp->removeEventFilter(this);
    SetHelpHandler({});
}

void THelpSystem::ShowTopic(int topic) const {
    if (fHelp)
        fHelp->ShowHelpTopic(topic);
    else
        THtmlHelpObj::ShowInitError();
}

void THelpSystem::ShowContents() const {
    if (fHelp)
        fHelp->HelpContents();
    else
        THtmlHelpObj::ShowInitError();
}

bool THelpSystem::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier)
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    const int topic = HelpTopicOf(widget);
    // With no topic on the widget or its ancestors the key passes on; a handled F1 is consumed.
    if (topic < 0)
        return false;
    RequestHelp(widget->window(), topic);
    return true;
}
