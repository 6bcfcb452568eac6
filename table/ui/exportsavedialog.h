#pragma once

#include "exportflow.h"

#include <QString>
#include <QStringList>

class QFileDialog;
class QWidget;

// The save question of a report export: the program's export file types as filters, the proposed
// name with the first type's default extension. Switching the type in the dialog gives the name in
// its name field the new type's default extension.

// The chosen file and its type (TExportFileType: the filter's position from 1); an empty name when
// the user cancelled.
struct TExportFileChoice {
    QString FileName;
    int FileType = eftHTML;
};

// Asks where to save the export, offering types 0..high of ExportFileTypes (the overwrite question
// on, the folder must exist). proposedName comes without an extension.
TExportFileChoice AskExportFile(QWidget* owner, const QString& proposedName, int high = kExportFileTypesHigh);

// Makes dialog replace the extension of the name in its name field, and the suffix it appends, by
// the default extension of the type chosen (defaultExtensions in filter order, with their dots).
void SwitchExtensionWithType(QFileDialog& dialog, const QStringList& defaultExtensions);

// The name with its extension (from its last dot after the last folder separator) replaced by
// extension, or extension appended when it has none.
QString ChangeFileExtension(const QString& fileName, const QString& extension);
