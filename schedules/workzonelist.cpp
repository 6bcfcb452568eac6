/*
 * Holds the check list of zones for one work group: the list is loaded from ZONES, left-joined
 * with the group's W$WORKZONES exclusion rows, edited in memory, and written back as exclusion
 * rows. A zone is checked only when it is enabled and has no exclusion row. Each selection method
 * goes through Enabled(), so zone 0 can never become checked.
 */
#include "workzonelist.h"

#include "fbstatement.h"
#include "patternsql.h"
#include "translation.h"

#include <algorithm>

using namespace TemplateSql;

void TWorkZoneList::Load(TFbStatement& statement, int groupId) {
    fItems.clear();
    // The outer join lists every zone; WZ_ID is NULL exactly when the group has no exclusion row
    // for that zone.
    Execute(statement,
            QStringLiteral("select ZN_NUMBER,ZN_NAME,WZ_ID from zones left outer join W$WORKZONES on "
                           "(zones.ZN_NUMBER=W$WORKZONES.WZ_ZN_NUMBER and WZ_WG_ID=%1) order by 1")
                .arg(groupId));
    // Translated once before the loop and appended to each zone's name.
    const QString zoneWord = TranslateText(QStringLiteral(" (Зона "));
    for (; !statement.Eof(); statement.Next()) {
        TWorkZone zone;
        zone.Number = statement.Field(0).AsInteger();
        zone.Name = TrimRight(statement.Field(1).AsString());
        zone.Text = zone.Name + zoneWord + QString::number(zone.Number) + u')';
        zone.Checked = zone.Enabled() && statement.Field(2).IsNull();
        fItems.push_back(std::move(zone));
    }
    statement.Close();
}

void TWorkZoneList::SetChecked(int index, bool checked) {
    // An index outside 0 … Count()-1 throws instead of touching the vector.
    if (index < 0 || index >= Count())
        throw ERangeError::InvalidIndex(index);
    TWorkZone& zone = fItems[static_cast<std::size_t>(index)];
    zone.Checked = checked && zone.Enabled();
}

void TWorkZoneList::SelectAll() {
    for (TWorkZone& zone : fItems)
        zone.Checked = zone.Enabled();
}

void TWorkZoneList::ClearSelection() {
    for (TWorkZone& zone : fItems)
        zone.Checked = false;
}

void TWorkZoneList::InvertSelection() {
    for (TWorkZone& zone : fItems)
        zone.Checked = !zone.Checked && zone.Enabled();
}

bool TWorkZoneList::AnyChecked() const {
    return std::any_of(fItems.begin(), fItems.end(), [](const TWorkZone& zone) { return zone.Checked; });
}

void TWorkZoneList::WriteExclusions(TFbStatement& statement, int groupId) const {
    Begin(statement);
    // Prepared once for the group, run once per zone.
    statement.SetSQL(
        QStringLiteral("insert into W$WORKZONES (WZ_WG_ID,WZ_ZN_NUMBER) values (%1,:ZONE)").arg(groupId));
    for (const TWorkZone& zone : fItems) {
        // Checked zones are workplaces and get no row; zone 0 is skipped because it cannot be a
        // workplace at all.
        if (zone.Checked || !zone.Enabled())
            continue;
        // Only the ZONE parameter is rebound for each run; the group id is already part of the SQL
        // text.
        statement.ParamByName(QStringLiteral("ZONE")).SetInteger(zone.Number);
        statement.ExecQuery();
    }
}
