#pragma once

#include <QObject>

#include <memory>

class QWidget;
class THtmlHelpObj;

// The program's help while the main window lives: owns the help library's wrapper, installs the
// help handler behind every "Помощь" button and an application-wide F1 filter that asks for the
// topic of the focused control (or of its nearest ancestor carrying one). The destructor removes
// both and unloads the library.
class THelpSystem : public QObject {
    Q_OBJECT
public:
    // Loads the help library the program's way; a failure leaves no help object.
    THelpSystem();
    // Takes a ready help object; nullptr stands for one that could not be created.
    explicit THelpSystem(std::unique_ptr<THtmlHelpObj> help);
    ~THelpSystem() override;

    // The single routine behind every help request.
    void ShowTopic(int topic) const;
    // "&Содержание" of the main menu.
    void ShowContents() const;

    THtmlHelpObj* Help() const { return fHelp.get(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<THtmlHelpObj> fHelp;
};
