#pragma once

#include "departmentoptions.h"
#include "phisicaltable.h"

#include <QString>

#include <memory>

class TFbStatement;

// The department names table of the reports: DEPARTMENTID, SUBDEPARTMENTID, NODENAME, one row per
// row of the department index and in its order, NODENAME written as options.DepStringMode asks:
//   0  the row's own name; "<неизвестно>" when its work site is not in the index
//   1  the work site's name (or "<неизвестно>"), for a department + divider + its own name
//   2  the row's own name
//   3  the full path: a work site or a root department as in 1; a deeper department the path of
//      its parent (or "<неизвесно>" when the parent is missing) + divider + its own name
// The lookups of departmentindex.h work on it.
std::unique_ptr<TPhisicalTable> DepartmentNamesFromIndex(const TCustomPhisicalTable& index,
                                                         const TDepartmentOptions& options);

// Builds the index without a tree (the root caption translated) and derives the names from it.
std::unique_ptr<TPhisicalTable> BuildDepartmentNames(TFbStatement& statement, const QString& rootCaption,
                                                     const TDepartmentOptions& options);

// The two texts a report prints for a person in its columns "Подразделение" and
// "Субподразделение".
struct TDepartmentPair {
    QString WorkSite;
    QString WorkSubSite;
};

// The names of the person's work site and department (-1 for none). With DepStringMode 3 and a
// department name, the first text becomes the department's full path and the second the path
// after its first divider (the work-site name when the path has no divider).
TDepartmentPair PersonDepartmentPair(const TCustomPhisicalTable& names, int worksiteID, int departmentID,
                                     const TDepartmentOptions& options);
