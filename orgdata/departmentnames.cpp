/*
 * Turns the department index into the names table used by reports: one row per index row, with the
 * same two IDs and a NODENAME chosen by DepStringMode. It also pairs a person's work-site and
 * department names from that table. Mode 3 uses ParentDepartmentRows and reads names already
 * written for earlier rows, which works because a parent row always precedes its child.
 * BuildDepartmentNames reads the index without a tree and passes it to DepartmentNamesFromIndex.
 */
#include "departmentnames.h"

#include "columns.h"
#include "departmentindex.h"
#include "translation.h"

#include <array>
#include <vector>

std::unique_ptr<TPhisicalTable> DepartmentNamesFromIndex(const TCustomPhisicalTable& index,
                                                         const TDepartmentOptions& options) {
    auto names = std::make_unique<TPhisicalTable>();
    names->AddColumn(std::make_unique<TIntegerColumn>())->Name = QStringLiteral("DEPARTMENTID");
    names->AddColumn(std::make_unique<TIntegerColumn>())->Name = QStringLiteral("SUBDEPARTMENTID");
    TColumn* nameColumn = names->AddColumn(std::make_unique<TColumn>());
    nameColumn->Name = QStringLiteral("NODENAME");

    // Modes outside 0..3 fall back to 0, so 7 is written like 0.
    const int mode = options.DepStringMode >= 0 && options.DepStringMode <= 3 ? options.DepStringMode : 0;
    const QString& divider = options.DepStringDivider;
    const QString unknown = TranslateText(QStringLiteral("<неизвестно>"));
    const QString unknownParent = TranslateText(QStringLiteral("<неизвесно>"));
    // Only mode 3 needs the parent rows; the other modes leave the vector empty and never index
    // it.
    const std::vector<int> parents = mode == 3 ? ParentDepartmentRows(index) : std::vector<int>();
    const TColumn& worksites = index.Columns(dicDepartmentID);
    const TColumn& departments = index.Columns(dicSubDepartmentID);
    const TColumn& parentIDs = index.Columns(dicParentID);

    for (int row = 0; row < index.RowCount(); ++row) {
        const QVariant worksite = worksites.GetData(row);
        const QVariant department = departments.GetData(row);
        const int departmentID = department.toInt();
        const QString& own = index.Columns(dicNodeName).GetString(row);
        const auto worksiteName = [&] {
            const int worksiteRow = FindWorksiteRow(index, worksite.toInt());
            return worksiteRow < 0 ? unknown : DepartmentRowName(index, worksiteRow);
        };
        // The work site, and for a department its own name after the divider.
        const auto underWorksite = [&] {
            // For the root or a work-site row this is just the work-site name; the root's ID of -1
            // finds row 0, its own caption. Work site "North", divider "." and department "Lab"
            // give "North.Lab".
            return departmentID < 0 ? worksiteName() : worksiteName() + divider + own;
        };

        QString name;
        switch (mode) {
        case 1:
            name = underWorksite();
            break;
        case 2:
            name = own;
            break;
        case 3:
            if (departmentID < 0 || parentIDs.GetData(row).toInt() == departmentID) {
                name = underWorksite();
            } else {
                const int parent = parents[static_cast<std::size_t>(row)];
                // nameColumn already holds the finished path of the earlier parent row, so paths
                // build up level by level: "North.Lab", then "North.Lab.Room".
                name = (parent < 0 ? unknownParent : nameColumn->GetString(parent)) + divider + own;
            }
            break;
        default:
            // Every row gets its own name unless its work site has no row; the root and free
            // departments find row 0 and keep their own name.
            name = FindWorksiteRow(index, worksite.toInt()) < 0 ? unknown : own;
            break;
        }
        const std::array<QVariant, 3> values{worksite, department, name};
        names->AddRow(values);
    }
    return names;
}

std::unique_ptr<TPhisicalTable> BuildDepartmentNames(TFbStatement& statement, const QString& rootCaption,
                                                     const TDepartmentOptions& options) {
    const auto index =
        BuildDepartmentIndex(nullptr, statement, TranslateText(rootCaption), options.HasSubdivisions);
    return DepartmentNamesFromIndex(*index, options);
}

TDepartmentPair PersonDepartmentPair(const TCustomPhisicalTable& names, int worksiteID, int departmentID,
                                     const TDepartmentOptions& options) {
    TDepartmentPair pair{DepartmentRowName(names, FindWorksiteRow(names, worksiteID)),
                         DepartmentRowName(names, FindDepartmentRow(names, departmentID))};
    // With divider ".", department path "North.Lab.Room" gives WorkSite "North.Lab.Room" and
    // WorkSubSite "Lab.Room". With no divider found, WorkSubSite takes the work-site name, read
    // before the next line overwrites it.
    if (options.DepStringMode == 3 && !pair.WorkSubSite.isEmpty()) {
        const QString& divider = options.DepStringDivider;
        QString path = std::move(pair.WorkSubSite);
        const qsizetype at = divider.isEmpty() ? -1 : path.indexOf(divider);
        pair.WorkSubSite = at < 0 ? pair.WorkSite : path.mid(at + divider.size());
        pair.WorkSite = std::move(path);
    }
    return pair;
}
