#pragma once

#include <QString>

#include <vector>

class TFbStatement;

// One access-control zone in the work group dialog. A checked zone is a workplace of the group;
// the database keeps a row only for the zones that are not (W$WORKZONES).
struct TWorkZone {
    int Number = 0;
    QString Name;
    QString Text; // as listed: the name and " (Зона n)"
    bool Checked = false;
    // Zone 0 (outside every controlled area) is never a workplace: listed, but not checkable.
    bool Enabled() const { return Number != 0; }
};

// The check list "Зоны, являющиеся рабочим местом" of one work group (extended schema only).
class TWorkZoneList {
public:
    // Every zone in number order, checked unless the group has an exclusion row for it. groupId
    // -1: a new group, every zone but 0 checked.
    void Load(TFbStatement& statement, int groupId);

    const std::vector<TWorkZone>& Items() const { return fItems; }
    int Count() const { return static_cast<int>(fItems.size()); }
    // Zone 0 stays unchecked whatever it is told.
    void SetChecked(int index, bool checked);
    // The pop-up menu: "Выделить все", "Убрать выделение", "Инвертировать выделение".
    void SelectAll();
    void ClearSelection();
    void InvertSelection();
    bool AnyChecked() const;

    // Inserts an exclusion row for every listed zone but 0 that is not checked. The caller has
    // deleted the group's earlier rows.
    void WriteExclusions(TFbStatement& statement, int groupId) const;

private:
    std::vector<TWorkZone> fItems;
};
