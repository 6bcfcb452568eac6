#pragma once

#include <QString>

// The global options the department code depends on. The caller copies them from the program's
// options; they are parameters here so that reports and tests can choose their own.
struct TDepartmentOptions {
    // How a department is written in reports: 0 own name (work site checked), 1 work site and
    // department, 2 own name, 3 full path. Any other value is taken as 0.
    int DepStringMode = 0;
    // Placed between the names of mode 1 and 3.
    QString DepStringDivider = QStringLiteral(".");
    // The database has the department tables (SUBDIVISIONS, SDVTREE, OWNER.OW_SDV_ID).
    bool HasSubdivisions = true;
};
