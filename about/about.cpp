/*
 * Builds and runs the modal about dialog behind the two C functions the library exports.
 * set_comment stores its text in a function-local static that show_about reads on each call, so
 * the comment has to be set before the window is shown. show_about builds every label on a dialog
 * on the stack through Line. It also asks an already loaded Firebird client for its version and
 * reads the database name from the environment, then blocks in exec until the window is closed.
 */
#include "about.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <dlfcn.h>

// Texts are built on the heap, never as QStringLiteral: the program unloads the library after
// show_about, and a text that outlived it would point into unmapped memory.

namespace {

// Holds the comment from set_comment until show_about reads it, for as long as the library stays
// loaded; it is empty until set.
QString& Comment() {
    static QString comment;
    return comment;
}

// The version of the Firebird client the program has loaded; empty when it has none.
QString FirebirdClientVersion() {
    // RTLD_NOLOAD returns a handle only when the client is already in the process and never loads
    // it, so a program without Firebird gets no version line; the dlclose below drops only this
    // extra reference.
    void* client = dlopen("libfbclient.so.2", RTLD_NOW | RTLD_NOLOAD);
    if (!client)
        return {};
    QString version;
    using TGetClientVersion = void (*)(char*);
    if (const auto get = reinterpret_cast<TGetClientVersion>(dlsym(client, "isc_get_client_version"))) {
        // Zero-filled, so the text is terminated even when the client writes nothing into it.
        char buffer[256] = {};
        get(buffer);
        version = QString::fromLatin1(buffer);
    }
    dlclose(client);
    return version;
}

// Each label gets a fixed object name, an accessible name equal to its text, and can be selected
// with the mouse.
QLabel* Line(QDialog& dialog, QVBoxLayout& layout, const QString& text, const char* name) {
    auto* label = new QLabel(text, &dialog);
    label->setObjectName(QString::fromLatin1(name));
    label->setAccessibleName(text);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout.addWidget(label);
    return label;
}

} // namespace

void set_comment(const char16_t* comment) {
    // A null pointer clears the comment, so the next window shows no comment line.
    Comment() = comment ? QString::fromUtf16(comment) : QString();
}

void show_about(void) {
    // An open modal dialog is preferred as parent, so the window stacks above it and not beneath
    // it.
    QDialog dialog(QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                                     : QApplication::activeWindow());
    dialog.setObjectName(QString::fromUtf8("AboutDialog"));
    dialog.setWindowTitle(QString::fromUtf8("О программе"));
    auto* layout = new QVBoxLayout(&dialog);
    // The window takes the size the labels ask for and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(24, 18, 24, 12);

    QLabel* name = Line(dialog, *layout, QString::fromUtf8("Zentrop"), "ProgramName");
    QFont big = name->font();
    // Example: a 10 point font becomes 18 point, bold.
    big.setPointSizeF(big.pointSizeF() * 1.8);
    big.setBold(true);
    name->setFont(big);
    if (!Comment().isEmpty())
        Line(dialog, *layout, Comment(), "Comment");
    layout->addSpacing(8);
    Line(dialog, *layout, QString::fromUtf8("Версия %1").arg(QString::fromUtf8(ZENTROP_ABOUT_VERSION)),
         "Version");
    Line(dialog, *layout, QString::fromUtf8("© 2026 Zentrop"), "Copyright");
    layout->addSpacing(8);
    Line(dialog, *layout, QString::fromUtf8("Qt %1").arg(QString::fromLatin1(qVersion())), "QtVersion");
    const QString firebird = FirebirdClientVersion();
    if (!firebird.isEmpty())
        Line(dialog, *layout, QString::fromUtf8("Клиент Firebird: %1").arg(firebird), "FirebirdVersion");
    const QString database = qEnvironmentVariable("ZENTROP_ABOUT_DATABASE");
    if (!database.isEmpty())
        Line(dialog, *layout, QString::fromUtf8("База данных: %1").arg(database), "Database");

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setText(QString::fromUtf8("OK"));
    ok->setObjectName(QString::fromUtf8("OkButton"));
    ok->setAccessibleName(QString::fromUtf8("OK"));
    ok->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    layout->addSpacing(8);
    layout->addWidget(buttons);
    // Blocks until OK or close; the dialog on the stack deletes every child widget on return, so
    // none of them outlives the call.
    dialog.exec();
}
