/*
 * Builds the table of active persons from a fixed SELECT over OWNER and its lookup tables. Before
 * running the query, it checks that the OWNER relation's selected columns match the fixed list
 * name by name and in order. Only then are the relation's visibility flags applied to the result
 * columns by position, with translated captions replacing result names. One shared table is built
 * on first request and kept in a file-level pointer. GetPeopleTableWhere builds separate, uncached
 * tables with a checked IN condition.
 */
#include "peopletable.h"

#include "fbstatement.h"
#include "metadatacache.h"
#include "metadataerror.h"
#include "querytotable.h"
#include "relation.h"
#include "sqlidentifier.h"
#include "translation.h"
#include "typelist.h"

#include <algorithm>
#include <array>

namespace {

// "12" or "1,-5,7": whole numbers separated by commas, blanks allowed around them.
bool IsIntegerList(const QString& values) {
    // Each comma-separated piece must convert with toLongLong after trimming. A doubled comma or
    // any non-digit text makes the whole list fail.
    const QStringList pieces = values.split(u',');
    return std::all_of(pieces.begin(), pieces.end(), [](const QString& piece) {
        bool ok = false;
        piece.trimmed().toLongLong(&ok);
        return ok;
    });
}

// A column of the people table: its SELECT expression, the relation column it shows and its
// caption (none: the column keeps its result name).
struct TPeopleColumnDef {
    const char* Select;
    const char* Field;
    const char* Caption;
};

// The entry order is the column order of both the SELECT and the result table. It must keep OW_ID
// at pcOwnerID and the department at pcDepartment. Field is compared with the relation's mark
// names, and a null Caption keeps the result name.
const std::array<TPeopleColumnDef, pcPeopleColumnCount> kPeopleColumns{{
    {"OWNER.OW_LASTNAME", "OW_LASTNAME", "Фамилия"},
    {"OWNER.OW_FIRSTNAME", "OW_FIRSTNAME", "Имя"},
    {"OWNER.OW_MIDDLENAME", "OW_MIDDLENAME", "Отчество"},
    {"WORKGROUPS.WG_NAME", "WG_NAME", "Рабочая группа"},
    {"JOBDEGREE.JD_NAME", "JD_NAME", "Должность"},
    {"WORKSITE.WS_NAME", "WS_NAME", "Подразделение"},
    {"OWNER.OW_WS_ID", "OW_WS_ID", nullptr},
    {"OWNER.OW_WG_ID", "OW_WG_ID", nullptr},
    {"OWNER.OW_JD_ID", "OW_JD_ID", nullptr},
    {"OWNER.OW_ID", "OW_ID", nullptr},
    {"SUBDIVISIONS.sdv_name", "OW_SDV_ID", "Субподразделение"},
    {"OWNER.OW_IDENT2", "OW_IDENT2", "Табельный номер"},
    {"OWNER.OW_PASSPORTSER", "OW_PASSPORTSER", "Серия паспорта"},
    {"OWNER.OW_PASSPORTNO", "OW_PASSPORTNO", "Номер паспорта"},
    {"OWNER.OW_PASSPORTDESTRIBUTOR", "OW_PASSPORTDESTRIBUTOR", "Паспорт выдан"},
    {"OWNER.OW_PASSPORTADDRESS", "OW_PASSPORTADDRESS", "Адрес по прописке"},
    {"OWNER.OW_ADDRESS", "OW_ADDRESS", "Адрес проживания"},
    {"OWNER.OW_PHONEWORK", "OW_PHONEWORK", "Телефон рабочий"},
    {"OWNER.OW_PHONEHOME", "OW_PHONEHOME", "Телефон домашний"},
}};

// Without departments the column stays, as a NULL of the department name's type.
const char* const kNoDepartmentColumn = "CAST(NULL AS VARCHAR(60)) AS SDV_NAME";

// Owns the shared table. The pointers handed out stay valid until FreePeopleTable or
// RefreshPeopleTable resets it.
std::unique_ptr<TPhisicalTable> gPeopleTable;

using TLinedUpMarks = std::array<const TMark*, pcPeopleColumnCount>;

[[noreturn]] void RaiseNotLinedUp(int column, const QString& expected, const QString& found) {
    const QString none = QStringLiteral("—");
    // Column numbers in the message are 1-based, and a missing name is shown as a dash.
    throw EMetadataError(
        QStringLiteral("Описание таблицы людей в базе данных не совпадает с ожидаемым (столбец %1: "
                       "ожидалось %2, найдено %3). Обратитесь к разработчикам.")
            .arg(column + 1)
            .arg(expected.isEmpty() ? none : expected, found.isEmpty() ? none : found));
}

// The relation's column behind each people column. The visibility and the positions other code
// relies on are only right when the relation selects exactly the fixed SELECT's columns, so a
// catalogue that differs is refused rather than shown wrongly.
TLinedUpMarks LineUp(const TRelation& owner, bool withDepartments) {
    // Slots start as null. The department slot stays null without departments, which later hides
    // that column.
    TLinedUpMarks marks{};
    const int count = owner.GetAllSleectedMarkCount();
    // next walks the relation's marks separately from column, because the skipped department
    // column uses no mark.
    int next = 0;
    for (int column = 0; column < pcPeopleColumnCount; ++column) {
        if (column == pcDepartment && !withDepartments)
            continue;
        const QString expected = QString::fromLatin1(kPeopleColumns[static_cast<std::size_t>(column)].Field);
        const TMark* mark = next < count ? owner.GetAllSelectedMark(next) : nullptr;
        // Names are compared without regard to case. A shortage of marks is reported with an empty
        // found name.
        if (!mark || mark->FName.compare(expected, Qt::CaseInsensitive) != 0)
            RaiseNotLinedUp(column, expected, mark ? mark->FName : QString());
        marks[static_cast<std::size_t>(column)] = mark;
        ++next;
    }
    // Extra relation columns are refused too. Without departments, an 18th mark is reported as
    // column 20.
    if (next < count)
        RaiseNotLinedUp(pcPeopleColumnCount, {}, owner.GetAllSelectedMark(next)->FName);
    return marks;
}

std::unique_ptr<TPhisicalTable> BuildPeopleTable(TFbStatement* statement, const QString& condition) {
    const TRelation* owner = GetOwnerRelation(statement);
    if (!owner)
        throw EMetadataError(
            QStringLiteral("Не найдены необходимые поля в Relation. Обратитесь к разработчикам."));
    const bool withDepartments = OwnerHasDepartments(*owner);
    // The line-up runs before the query, so a mismatched catalogue raises before any SQL is
    // executed.
    const TLinedUpMarks marks = LineUp(*owner, withDepartments);
    std::unique_ptr<TPhisicalTable> table =
        QueryToTable(*statement, PeopleSelectSQL(withDepartments) + condition);
    // Table column i is SELECT item i, since the fixed SELECT always yields pcPeopleColumnCount
    // columns.
    for (int i = 0; i < pcPeopleColumnCount; ++i) {
        const TMark* mark = marks[static_cast<std::size_t>(i)];
        TColumn& column = table->Columns(i);
        // A column is shown only when its mark has a field shown by default. The null department
        // mark therefore hides that column.
        column.SetVisible(mark && mark->FRField && mark->FRField->ShownByDefault());
        if (const char* caption = kPeopleColumns[static_cast<std::size_t>(i)].Caption)
            column.Name = TranslateText(QString::fromUtf8(caption));
    }
    return table;
}

} // namespace

QString PeopleSelectSQL(bool withDepartments) {
    QStringList lines{QStringLiteral("SELECT")};
    for (int i = 0; i < pcPeopleColumnCount; ++i) {
        // The last item gets no trailing comma, so it runs directly into FROM.
        const bool last = i + 1 == pcPeopleColumnCount;
        // The NULL substitute keeps the column count and positions the same without departments.
        const char* select = i == pcDepartment && !withDepartments
                                 ? kNoDepartmentColumn
                                 : kPeopleColumns[static_cast<std::size_t>(i)].Select;
        lines << QString::fromLatin1(select) + (last ? QString() : QStringLiteral(","));
    }
    lines << QStringLiteral("FROM OWNER")
          << QStringLiteral("LEFT OUTER JOIN WORKSITE ON     (OWNER.OW_WS_ID=WORKSITE.WS_ID)")
          << QStringLiteral("LEFT OUTER JOIN WORKGROUPS ON   (OWNER.OW_WG_ID=WORKGROUPS.WG_ID)")
          << QStringLiteral("LEFT OUTER JOIN JOBDEGREE ON    (OWNER.OW_JD_ID=JOBDEGREE.JD_ID)");
    // The SUBDIVISIONS join is added only when the department column reads from it.
    if (withDepartments)
        lines << QStringLiteral("left outer join SUBDIVISIONS on (OWNER.OW_SDV_ID=SUBDIVISIONS.SDV_ID)");
    // A NULL OW_TYPE is kept explicitly, because comparing NULL with <> is not true.
    lines << QStringLiteral("WHERE OW_ARCHIVE=0 AND ((OWNER.OW_TYPE<>2) or (OWNER.OW_TYPE is NULL))");
    // Conditions appended later start with CR LF and "and", so they extend this WHERE.
    return lines.join(QStringLiteral("\r\n"));
}

bool OwnerHasDepartments(const TRelation& owner) {
    // A relation with no mark type counts as having no departments.
    return owner.FMarkType && owner.FMarkType->GetMark(QStringLiteral("OW_SDV_ID")) != nullptr;
}

TPhisicalTable* GetPeopleTable(TFbStatement* statement) {
    // The statement is used only on the first call; later calls return the cached table.
    if (!gPeopleTable)
        gPeopleTable = BuildPeopleTable(statement, {});
    return gPeopleTable.get();
}

TPhisicalTable* RefreshPeopleTable(TFbStatement* statement) {
    // The catalogue is freed as well, so the rebuild reloads the OWNER relation and lines up
    // against it afresh.
    FreePeopleTable();
    FreeMetadata();
    return GetPeopleTable(statement);
}

std::unique_ptr<TPhisicalTable> GetPeopleTableWhere(TFbStatement* statement, const QString& field,
                                                    const QString& values) {
    // Both go into the statement text, so nothing but a column name and whole numbers passes.
    if (!field.isEmpty() && (!IsPlainSqlColumn(field) || !IsIntegerList(values)))
        throw EZentropError(
            QStringLiteral("Недопустимое условие отбора людей: %1 in (%2)").arg(field, values));
    // Example: field "OW_ID" with values "1, 2" appends "and (OW_ID in (1, 2))" on a new line.
    const QString condition = field.isEmpty() ? QString()
                                              : QStringLiteral("\r\nand (") + field +
                                                    QStringLiteral(" in (") + values + QStringLiteral("))");
    return BuildPeopleTable(statement, condition);
}

void FreePeopleTable() {
    gPeopleTable.reset();
}

TPhisicalTable* LoadedPeopleTable() {
    return gPeopleTable.get();
}
