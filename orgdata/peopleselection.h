#pragma once

#include "phisicaltable.h"
#include "typedlists.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TChINIFile;
class TDepartmentTreeSink;
class TFbStatement;

// How a report chooses its people: by ticked units, or from a list of persons.
enum TEasySelectType { estDepartment, estPeople };

// The picture of a tree node: its own flag and those of its descendants.
enum TDepartmentCheckState {
    dcsUnchecked,       // unchecked, no checked descendant
    dcsUncheckedPartly, // unchecked, some descendant checked
    dcsCheckedPartly,   // checked, some descendant unchecked, or a checked leaf
    dcsCheckedAll       // checked, every descendant checked
};

// What the people-selection frame shows and hands to its report: the department index with a
// checked flag per row, the mode, and the selected person IDs (OWNER.OW_ID). The frame binds its
// check tree to the rows (row i is node TREENODE of row i) and calls these operations; the
// selection never checks children by itself, only the subtree actions do.
class TPeopleSelection {
public:
    TPeopleSelection();
    ~TPeopleSelection();
    TPeopleSelection(const TPeopleSelection&) = delete;
    TPeopleSelection& operator=(const TPeopleSelection&) = delete;

    // Rebuilds the index with the root "<без подразделения>" (translated), mirrored in tree when
    // one is given; every row unchecked and the list cleared. On failure nothing changes, the tree
    // included.
    void BuildIndex(TFbStatement& statement, bool hasSubdivisions, TDepartmentTreeSink* tree = nullptr);
    // Takes an index built elsewhere, with the same effect.
    void SetIndex(std::unique_ptr<TPhisicalTable> index, bool hasSubdivisions);
    // nullptr before the first build.
    const TPhisicalTable* DepartmentsIndex() const { return fDepartmentsIndex.get(); }
    int RowCount() const { return fChecked.Count(); }

    TEasySelectType EasyState() const { return fEasyState; }
    void SetEasyState(TEasySelectType value) { fEasyState = value; }

    bool Checked(int row) const { return fChecked.Get(row); }
    void SetChecked(int row, bool value) { fChecked.Put(row, value); }
    // A click on the node's check picture, or Space on the selected node.
    void ToggleChecked(int row);
    // The tree menu, each on the row and all its descendants: "Выделить подразделения",
    // "Убрать выделение подразделений", "Инвертировать выделение подразделений".
    void CheckSubtree(int row);
    void UncheckSubtree(int row);
    void InvertSubtree(int row);
    void UncheckAll();
    // True when there are rows and each of them is checked.
    bool AllChecked() const;
    const TBooleanList& CheckedRows() const { return fChecked; }

    // The row of the row's parent node, -1 at the top level.
    int ParentRow(int row) const;
    // "Развернуть" and "Свернуть" are offered only for nodes with children.
    bool HasChildren(int row) const;
    // The rows in the order the tree shows them: each node followed by its subtree.
    const std::vector<int>& TreeOrder() const { return fTreeOrder; }
    // The picture of every row.
    std::vector<TDepartmentCheckState> CheckStates() const;

    const TIntegerList& SelectList() const { return fSelectList; }
    // The people picker's result, or anything else the host chooses.
    void SetSelectList(const TIntegerList& list) { fSelectList = list; }

    // The people of the checked units into the list (SelectPeopleByDepartments); selectAllSQL is
    // the OWNER relation's select-all statement. The mode stays: the frame's button switches to
    // estPeople itself, the host's OK keeps estDepartment for the departments text. On failure the
    // list stays as it was.
    void FillSelectListbyWorksites(TFbStatement& statement, const QStringList& selectAllSQL);
    // What the host dialog's OK does: by departments, fill the list (its failures refuse the OK);
    // by people, refuse an empty list with "Необходимо выбрать хотя бы одного человека.".
    void PrepareSelectList(TFbStatement& statement, const QStringList& selectAllSQL);

    // A selection saved in section SectionName of INI under the keys the caller names: the mode
    // (iniState, true = estDepartment), the person IDs (iniPeoples), the checked work sites as
    // WS_ID and departments as -SDV_ID (iniDeparts), the root (iniNoDepart) and work site 0
    // (ini0Depart). Loading skips pieces that are not numbers or name no unit.
    void LoadDepartments(const QString& SectionName, const QString& iniState, const QString& iniPeoples,
                         const QString& iniDeparts, const QString& iniNoDepart, const QString& ini0Depart,
                         const TChINIFile& INI);
    void SaveDepartments(const QString& SectionName, const QString& iniState, const QString& iniPeoples,
                         const QString& iniDeparts, const QString& iniNoDepart, const QString& ini0Depart,
                         TChINIFile& INI) const;
    // Nothing checked, an empty list, estDepartment.
    void LoadDefault();

    // The departments text of the report header: empty by people; by departments the names of the
    // checked rows in tree order joined by ", ", or "<все>" when every row is checked.
    QString GetDepartmentsString() const;
    // The count label: "Выбрано человек: N." or "Не выбрано.".
    QString SelectCountText() const;

private:
    enum TSubtreeAction { saCheck, saUncheck, saInvert };
    void ChangeSubtree(int row, TSubtreeAction action);

    std::unique_ptr<TPhisicalTable> fDepartmentsIndex;
    TBooleanList fChecked;
    std::vector<int> fParents;
    std::vector<int> fTreeOrder;
    TEasySelectType fEasyState = estDepartment;
    TIntegerList fSelectList;
    bool fHasSubdivisions = true;
};
