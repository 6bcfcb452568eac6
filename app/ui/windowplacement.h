#pragma once

#include <QString>

class QSplitter;
class QWidget;
class TChINIFile;

// Window sizes and splitter positions remembered between runs, in the section WINDOWS of the
// program's settings file under a name per window. Without a settings file (tests, tools) nothing
// is remembered.

// The settings file the placements go to (not owned); nullptr forgets them.
void SetPlacementSettings(TChINIFile* settings);

// Gives the window its remembered size and position now, and remembers them when it hides.
void RememberPlacement(QWidget& window, const QString& name);
// The same for a splitter's positions.
void RememberSplitter(QSplitter& splitter, const QString& name);
