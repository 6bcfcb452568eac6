#pragma once

#include "phisicaltable.h"

#include <QString>

#include <memory>
#include <vector>

class TFbStatement;

// The department index: every unit of the organisation, one row each, in tree order.
//   row 0         the root: people without a work site (-1, -1, caption, node, -1)
//   work sites    (WS_ID, -1, WS_NAME, node, -1), by name
//   departments   (WS_ID or -1, SDV_ID, SDV_NAME, node, SDV_PARENT): first those outside every
//                 work site, then those of each work site in the order of the work sites; inside
//                 one group by depth, then by name, so a department's parent always comes first.
enum TDepartmentIndexColumn : int {
    dicDepartmentID = 0,    // DEPARTMENTID: the work site of the row, -1 for none
    dicSubDepartmentID = 1, // SUBDEPARTMENTID: the department, -1 for the root and work sites
    dicNodeName = 2,        // NODENAME: display name, right-trimmed
    dicTreeNode = 3,        // TREENODE: the tree node showing the row, 0 without a tree
    dicParentID = 4         // PARENTID: SDV_PARENT of a department, -1 otherwise
};

// The record a tree node keeps about its row.
struct TDepartmentNodeData {
    int WorksiteID = -1;
    int ParentID = -1;
    int DepartmentID = -1;
};

// A tree that mirrors the department index (the check tree of the people selection). Nodes are
// the sink's own handles; the index stores them in TREENODE.
class TDepartmentTreeSink {
public:
    virtual ~TDepartmentTreeSink() = default;
    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;
    // Deletes every node (and the records they carry).
    virtual void Clear() = 0;
    // Appends a node as the last child of parent (0: at the top level) and returns its handle,
    // which must not be 0.
    virtual int AddNode(int parent, const QString& text, const TDepartmentNodeData& data) = 0;
};

// Reads the units through statement (on its transaction) and builds the index; departments only
// when the database has them. With a tree, the tree is cleared and filled inside one update
// bracket once every row has been read: a failing read leaves the tree as it was.
std::unique_ptr<TPhisicalTable> BuildDepartmentIndex(TDepartmentTreeSink* tree, TFbStatement& statement,
                                                     const QString& rootCaption, bool hasSubdivisions);

// Fills tree with the rows of index (cleared first, inside one update bracket) and stores the
// node handles in TREENODE.
void MirrorDepartmentIndex(TDepartmentTreeSink& tree, TCustomPhisicalTable& index);

// Lookups on the index or on a table with the same first three columns (the department names):
// a negative ID gives row 0; otherwise the work-site row of that work site or the row of that
// department; -1 when there is none.
int FindWorksiteRow(const TCustomPhisicalTable& index, int worksiteID);
int FindDepartmentRow(const TCustomPhisicalTable& index, int departmentID);
// NODENAME of a row; empty for row -1 (a lookup that found nothing).
QString DepartmentRowName(const TCustomPhisicalTable& index, int row);

// For each row, the row of its parent department: the first earlier row whose SUBDEPARTMENTID is
// the row's PARENTID. -1 for rows that are no department below another department, and for a
// department whose parent is missing.
std::vector<int> ParentDepartmentRows(const TCustomPhisicalTable& index);

// For each row, the row whose node is its parent in the tree, -1 for the top level (the root and
// the work sites). A department of depth 0 hangs under its work site (under the root when it
// has none), a deeper one under its parent department, or under its work site when the parent
// is missing. A parent always comes before its children.
std::vector<int> DepartmentTreeParents(const TCustomPhisicalTable& index);
