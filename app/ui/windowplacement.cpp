/*
 * Keeps window geometry and splitter state in the settings file given to SetPlacementSettings, as
 * Base64 text under the section WINDOWS. Restoring happens once, when RememberPlacement or
 * RememberSplitter is called. Saving happens on each hide of the window or each move of the
 * splitter. gSettings is read at every save, so a later SetPlacementSettings redirects or stops
 * saves for windows already registered.
 */
#include "windowplacement.h"

#include "chinifile.h"

#include <QEvent>
#include <QSplitter>
#include <QWidget>

namespace {

const QString kSection = QStringLiteral("WINDOWS");

TChINIFile* gSettings = nullptr;

// A missing key, or no settings file, reads as an empty array, which callers take as nothing
// remembered.
QByteArray Read(const QString& name) {
    return gSettings ? QByteArray::fromBase64(gSettings->ReadString(kSection, name, {}).toLatin1())
                     : QByteArray();
}

void Write(const QString& name, const QByteArray& state) {
    if (!gSettings)
        return;
    try {
        gSettings->WriteString(kSection, name, QString::fromLatin1(state.toBase64()));
    } catch (const std::exception&) {
        // A settings file that cannot be written costs the remembered size, nothing else.
    }
}

// Saves the window's geometry each time it hides (a dialog's close, the end of the program).
class TPlacementKeeper : public QObject {
public:
    // Parented to the window, the keeper is deleted with it, so RememberPlacement's bare new is
    // freed by Qt.
    TPlacementKeeper(QWidget& window, QString name) : QObject(&window), fName(std::move(name)) {
        window.installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Hide)
            Write(fName, static_cast<QWidget*>(watched)->saveGeometry());
        // Returning false lets the hide event go on to the window unchanged.
        return false;
    }

private:
    QString fName;
};

} // namespace

void SetPlacementSettings(TChINIFile* settings) {
    gSettings = settings;
}

void RememberPlacement(QWidget& window, const QString& name) {
    const QByteArray geometry = Read(name);
    if (!geometry.isEmpty())
        window.restoreGeometry(geometry);
    new TPlacementKeeper(window, name);
}

void RememberSplitter(QSplitter& splitter, const QString& name) {
    const QByteArray state = Read(name);
    if (!state.isEmpty())
        splitter.restoreState(state);
    // The lambda copies name and runs with the splitter as context, so it stops when the splitter
    // is destroyed.
    QObject::connect(&splitter, &QSplitter::splitterMoved, &splitter,
                     [&splitter, name] { Write(name, splitter.saveState()); });
}
