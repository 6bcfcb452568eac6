// The import of a delimited deviation file: how lines, cells, moments and encodings are read, and
// what reaches OWNERDEVIATIONS of a demo database — everything or, with any bad line, nothing.
#include "deviationimport.h"
#include "fbstatement.h"
#include "fbtransaction.h"
#include "importlines.h"
#include "tempdatabase.h"
#include "win1251.h"

#include <gtest/gtest.h>

namespace {

// Text turns the UTF-8 literals used throughout these tests, Cyrillic included, into QString.
QString Text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// LineNumbers lists the file line numbers of the parsed lines in order, so a comparison checks
// both which lines remained and their order.
std::vector<int> LineNumbers(const std::vector<TImportLine>& lines) {
    std::vector<int> numbers;
    for (const TImportLine& line : lines)
        numbers.push_back(line.Line);
    return numbers;
}

TEST(ImportLines, SkipsCommentsEmptyLinesAndAHeadingAndKeepsFileLineNumbers) {
    const std::vector<TImportLine> lines =
        ReadImportLines(Text("# отклонения за октябрь; из отдела кадров\r\n"
                             "\r\n"
                             "Таб. номер;Код;Начало;Конец;Только раб. время\r\n"
                             "1001;Б;01.10.2026 09:00;02.10.2026;да\r\n"
                             "   \r\n"
                             "1002 ; ОТ ;05.10.2026;19.10.2026 18:30:15\r\n"));
    ASSERT_EQ(LineNumbers(lines), (std::vector<int>{4, 6}));
    EXPECT_TRUE(lines[0].Good());
    EXPECT_EQ(lines[0].PersonnelNumber, "1001");
    EXPECT_EQ(lines[0].Code, Text("Б"));
    EXPECT_EQ(lines[0].Start, QDateTime(QDate(2026, 10, 1), QTime(9, 0)));
    // A date without a time means midnight.
    EXPECT_EQ(lines[0].Finish, QDateTime(QDate(2026, 10, 2), QTime(0, 0)));
    EXPECT_TRUE(lines[0].WorkOnly);
    EXPECT_EQ(lines[1].Code, Text("ОТ"));
    EXPECT_EQ(lines[1].Finish, QDateTime(QDate(2026, 10, 19), QTime(18, 30, 15)));
    EXPECT_FALSE(lines[1].WorkOnly);
}

TEST(ImportLines, OnlyAFirstLineWithoutDigitsInItsStartCellIsAHeading) {
    // A first line with a wrong date is reported, not skipped as a heading: no line is lost unseen.
    const std::vector<TImportLine> wrongDate = ReadImportLines(Text("1001;Б;32.10.2026;02.11.2026\n"));
    ASSERT_EQ(wrongDate.size(), 1u);
    EXPECT_FALSE(wrongDate[0].Good());
    // A later line of words is a bad line, not a second heading.
    const std::vector<TImportLine> twoHeadings =
        ReadImportLines(Text("Номер;Код;Начало;Конец\nНомер;Код;Начало;Конец\n"));
    EXPECT_EQ(LineNumbers(twoHeadings), (std::vector<int>{2}));
    // A short first line is a bad line too.
    EXPECT_EQ(LineNumbers(ReadImportLines(Text("Номер;Код\n1001;Б;01.10.2026;02.10.2026\n"))),
              (std::vector<int>{1, 2}));
}

TEST(ImportLines, TheFirstLineWithASeparatorChoosesIt) {
    struct TCase {
        const char* File;
        const char* Code; // of the last line
        int Lines;
    };
    // In the second case the heading holds a semicolon as well as tabs, and tab is chosen, so
    // "Б;К" stays one cell. In the third case the second line quotes "10;01" around the separator
    // and writes "К\"\"" for К". In the fourth case the trailing empty cells are dropped, so seven
    // cells count as four.
    const TCase cases[] = {
        {"1001\tБ\t01.10.2026\t02.10.2026\n1002\tОТ\t01.10.2026\t02.10.2026\n", "ОТ", 2},
        // A tab file whose heading holds a semicolon stays a tab file.
        {"Номер; табельный\tКод\tНачало\tКонец\n1001\tБ;К\t01.10.2026\t02.10.2026\n", "Б;К", 1},
        // Quoted cells may hold the separator and doubled quotes.
        {"\"1001\";\"Б\";\"01.10.2026\";\"02.10.2026\"\n\"10;01\";\"К\"\"\";01.10.2026;02.10.2026\n", "К\"",
         2},
        // Empty cells at the end, as spreadsheets write them, do not count.
        {"1001;Б;01.10.2026;02.10.2026;;;\n", "Б", 1},
    };
    for (const TCase& c : cases) {
        const std::vector<TImportLine> lines = ReadImportLines(Text(c.File));
        ASSERT_EQ(static_cast<int>(lines.size()), c.Lines) << c.File;
        EXPECT_TRUE(lines.back().Good()) << c.File << lines.back().Problems.join(u'|').toStdString();
        EXPECT_EQ(lines.back().Code, Text(c.Code)) << c.File;
    }
    // Quoting keeps "10;01" as one personnel number, and the quotes themselves are removed.
    EXPECT_EQ(ReadImportLines(Text("\"10;01\";К;01.10.2026;02.10.2026\n"))[0].PersonnelNumber, "10;01");
}

TEST(ImportLines, EveryProblemOfALineIsNamed) {
    struct TCase {
        const char* Line;
        std::vector<const char*> Problems;
    };
    // A line may get several problems, listed in cell order, as the last case shows: a bad start
    // and a bad flag. Here a wrong cell count is the only problem named. Hour 25, the ISO order
    // and 29.02.2027, which is no leap day, are all bad moments. An end equal to the start, or one
    // minute before it, breaks the order rule. "1001;Б;;;" counts two cells because trailing empty
    // cells are dropped.
    const TCase cases[] = {
        {"1001;Б;01.10.2026", {"неверное число ячеек: 3 (нужно 4 или 5)"}},
        {"1001;Б;01.10.2026;02.10.2026;1;лишняя", {"неверное число ячеек: 6 (нужно 4 или 5)"}},
        {"1001", {"неверное число ячеек: 1 (нужно 4 или 5)"}},
        {";;01.10.2026;02.10.2026", {"не указан табельный номер", "не указан код отклонения"}},
        {"1001;Б;2026-10-01;02.10.2026", {"неверное начало «2026-10-01» (нужно ДД.ММ.ГГГГ ЧЧ:ММ)"}},
        {"1001;Б;01.10.2026;02.10.2026 25:00",
         {"неверный конец «02.10.2026 25:00» (нужно ДД.ММ.ГГГГ ЧЧ:ММ)"}},
        {"1001;Б;29.02.2027;02.10.2027", {"неверное начало «29.02.2027» (нужно ДД.ММ.ГГГГ ЧЧ:ММ)"}},
        {"1001;Б;02.10.2026;02.10.2026", {"конец отклонения должен быть позже начала"}},
        {"1001;Б;02.10.2026 10:00;02.10.2026 09:59", {"конец отклонения должен быть позже начала"}},
        {"1001;Б;01.10.2026;02.10.2026;иногда",
         {"неверный признак \"только в рабочее время\" «иногда» (нужно 1 или 0, да или нет)"}},
        {"1001;Б;;;", {"неверное число ячеек: 2 (нужно 4 или 5)"}},
        {"1001;Б;x;02.10.2026;2",
         {"неверное начало «x» (нужно ДД.ММ.ГГГГ ЧЧ:ММ)",
          "неверный признак \"только в рабочее время\" «2» (нужно 1 или 0, да или нет)"}},
    };
    for (const TCase& c : cases) {
        // A good first line, so that no bad line is taken for a heading.
        const std::vector<TImportLine> lines =
            ReadImportLines(Text("1001;Б;01.10.2026;02.10.2026\n") + Text(c.Line));
        ASSERT_EQ(lines.size(), 2u) << c.Line;
        QStringList expected;
        for (const char* problem : c.Problems)
            expected << Text(problem);
        EXPECT_EQ(lines[1].Problems, expected) << c.Line;
        EXPECT_EQ(lines[1].Line, 2);
    }
}

TEST(ImportLines, MomentsAndWorkOnlyValues) {
    const QDateTime nine(QDate(2026, 3, 1), QTime(9, 0));
    // One-digit day, month and hour, spaces around and between the parts, and optional seconds are
    // all accepted, and a date alone gives midnight. A two-digit year, the ISO order, an hour
    // without minutes and empty text each give a null QDateTime.
    const std::pair<const char*, QDateTime> moments[] = {
        {"01.03.2026 09:00", nine},
        {"1.3.2026 9:00", nine},
        {" 01.03.2026   09:00 ", nine},
        {"01.03.2026 09:00:30", QDateTime(QDate(2026, 3, 1), QTime(9, 0, 30))},
        {"01.03.2026", QDateTime(QDate(2026, 3, 1), QTime(0, 0))},
        {"01.03.26", {}},
        {"2026-03-01 09:00", {}},
        {"01.03.2026 9", {}},
        {"", {}},
    };
    for (const auto& [text, moment] : moments)
        EXPECT_EQ(ParseImportMoment(Text(text)), moment) << text;

    // Each tuple holds the text, the expected value and the expected ok flag. Case is ignored
    // ("ДА", "Yes", "TRUE"), and both Russian and English words are accepted. An empty cell is a
    // valid false, while "2" and "д" return false and set ok to false.
    const std::tuple<const char*, bool, bool> flags[] = {
        {"1", true, true},    {"да", true, true},     {"ДА", true, true},  {"Yes", true, true},
        {"TRUE", true, true}, {"", false, true},      {"0", false, true},  {"Нет", false, true},
        {"no", false, true},  {"false", false, true}, {"2", false, false}, {"д", false, false},
    };
    for (const auto& [text, value, valid] : flags) {
        // ok starts opposite to the expected flag, so the check proves ParseImportWorkOnly writes
        // it in both directions.
        bool ok = !valid;
        EXPECT_EQ(ParseImportWorkOnly(Text(text), &ok), value) << text;
        EXPECT_EQ(ok, valid) << text;
    }
}

TEST(DecodeImportText, Utf8WithOrWithoutBomElseWindows1251) {
    const QString text = Text("1001;Б;01.10.2026;02.10.2026;да");
    // Plain UTF-8 and UTF-8 after a BOM decode to the same text with the BOM dropped. Bytes
    // produced by Win1251::Encode are recognised too, and pure ASCII comes back unchanged.
    EXPECT_EQ(DecodeImportText(text.toUtf8()), text);
    EXPECT_EQ(DecodeImportText(QByteArray("\xEF\xBB\xBF") + text.toUtf8()), text);
    EXPECT_EQ(DecodeImportText(Win1251::Encode(text)), text);
    EXPECT_EQ(DecodeImportText(QByteArray("1001;B")), QStringLiteral("1001;B"));
}

// A fresh demo organisation for each test (the import commits); the rows of OWNERDEVIATIONS are
// read and written on one attachment.
class DeviationImport : public testing::Test {
protected:
    // The demo covers three days of October 2026 with the clock at 1 November. The constructor
    // then empties OWNERDEVIATIONS within the transaction the tests go on using, so each test
    // starts with no deviations.
    DeviationImport() {
        TDemoOptions demo;
        demo.People = 30;
        demo.Month = QDate(2026, 10, 1);
        demo.Days = 3;
        demo.Now = QDateTime(QDate(2026, 11, 1), QTime(0, 0));
        fDb.CreateDemo(demo);
        fDb.Attach(fDatabase);
        fTransaction.StartTransaction();
        // Locked rows can only be unlocked, then deleted.
        Exec(QStringLiteral("update OWNERDEVIATIONS set OD_LOCK='0' where OD_LOCK='1'"), {});
        Exec(QStringLiteral("delete from OWNERDEVIATIONS"), {});
        // fPeople holds the OW_IDENT2 of the persons with OW_ID 1, 2 and 3; WithNumbers puts these
        // in place of %1, %2 and %3.
        fPeople = {Number(1), Number(2), Number(3)};
        // Tests expect ADMIN's OwnerID as the creator of every imported row.
        fAdmin = LoadDeviationOperator(fStatement, QStringLiteral("ADMIN"), true);
    }
    ~DeviationImport() override {
        // The statement is closed before the rollback, so no open cursor is left on a transaction
        // that has already ended.
        fStatement.Close();
        if (fTransaction.InTransaction())
            fTransaction.Rollback();
    }

    // Exec closes any earlier cursor on the shared statement first, then binds each parameter by
    // position: an int QVariant as an integer, anything else as a string.
    void Exec(const QString& sql, const QList<QVariant>& params) {
        fStatement.Close();
        fStatement.SetSQL(sql);
        for (int i = 0; i < params.size(); ++i)
            if (params[i].typeId() == QMetaType::Int)
                fStatement.Param(i).SetInteger(params[i].toInt());
            else
                fStatement.Param(i).SetString(params[i].toString());
        fStatement.ExecQuery();
        fStatement.Close();
    }
    QString Number(int personId) {
        // Number expects a row for the given id and reads the first field.
        fStatement.SetSQL(QStringLiteral("select OW_IDENT2 from OWNER where OW_ID=?"));
        fStatement.Param(0).SetInteger(personId);
        fStatement.ExecQuery();
        const QString number = fStatement.Field(0).AsString();
        fStatement.Close();
        return number;
    }
    // Every stored row: person, code, start, end, work-only, creator.
    QStringList Rows() {
        QStringList rows;
        fStatement.Close();
        // Each row reads "person code start finish workonly creator", with times down to seconds.
        // The join with DEVIATIONS supplies the code, and ordering by person, start and OD_ID
        // keeps the list stable when two lines are identical.
        fStatement.SetSQL(
            QStringLiteral("select OD_OW_ID, DV_CODE, OD_START, OD_FINISH, OD_WORKONLY, OD_CREATOR_ID "
                           "from OWNERDEVIATIONS join DEVIATIONS on DV_ID=OD_DV_ID "
                           "order by OD_OW_ID, OD_START, OD_ID"));
        for (fStatement.ExecQuery(); !fStatement.Eof(); fStatement.Next())
            rows << QStringLiteral("%1 %2 %3 %4 %5 %6")
                        .arg(fStatement.Field(0).AsInteger())
                        .arg(fStatement.Field(1).AsString(),
                             fStatement.Field(2).AsDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")),
                             fStatement.Field(3).AsDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")))
                        .arg(fStatement.Field(4).AsInteger())
                        .arg(fStatement.Field(5).AsInteger());
        fStatement.Close();
        return rows;
    }
    TDeviationImportResult Import(const QByteArray& file, const TDeviationOperator& op) {
        // "OW_IDENT2" names the OWNER column that holds personnel numbers.
        return ImportDeviations(fStatement, op, file, QStringLiteral("OW_IDENT2"));
    }
    // The text with %1, %2, %3 replaced by the personnel numbers of persons 1, 2 and 3.
    QString WithNumbers(const char* text) const {
        QString result = Text(text);
        for (int i = 0; i < fPeople.size(); ++i)
            result.replace(QStringLiteral("%") + QString::number(i + 1), fPeople[i]);
        return result;
    }

    TTempDatabase fDb;
    TFbDatabase fDatabase;
    TFbTransaction fTransaction{fDatabase};
    TFbStatement fStatement{fDatabase, &fTransaction};
    QStringList fPeople;
    TDeviationOperator fAdmin;
};

TEST_F(DeviationImport, WritesEveryLineInEitherEncodingAndSeparatorWithTheOperatorAsCreator) {
    const QString expectedCreator = QString::number(fAdmin.OwnerID);
    const QStringList expected = {
        QStringLiteral("1 Б 01.10.2026 09:00:00 03.10.2026 00:00:00 1 ") + expectedCreator,
        QStringLiteral("1 К 05.10.2026 08:00:00 05.10.2026 17:00:30 0 ") + expectedCreator,
        QStringLiteral("2 ОТ 12.10.2026 00:00:00 26.10.2026 00:00:00 0 ") + expectedCreator,
        QStringLiteral("3 ПР 07.10.2026 09:00:00 07.10.2026 13:00:00 1 ") + expectedCreator,
    };
    // This UTF-8 file starts with a BOM and a heading. Its lowercase codes "б" and "пр" must match
    // "Б" and "ПР", " К " is padded, and "8:00" stands for 08:00. Its flags are "Да", "нет" and
    // "yes", and a four-cell line means work-only 0.
    const QString semicolons = WithNumbers("\xEF\xBB\xBF"
                                           "Таб. номер;Код;Начало;Конец;Раб. время\n"
                                           "%1;б;01.10.2026 09:00;03.10.2026;Да\n"
                                           "%2;ОТ;12.10.2026;26.10.2026\n"
                                           "%1; К ;05.10.2026 8:00;05.10.2026 17:00:30;нет\n"
                                           "%3;пр;07.10.2026 09:00;07.10.2026 13:00;yes\n");
    // The tab file has no heading and uses CRLF endings, an empty fifth cell and a "#" line; it is
    // encoded with Win1251.
    const QString tabs = WithNumbers("%1\tБ\t01.10.2026 09:00\t03.10.2026\ttrue\r\n"
                                     "%2\tОТ\t12.10.2026\t26.10.2026\t\r\n"
                                     "%1\tК\t05.10.2026 08:00\t05.10.2026 17:00:30\t0\r\n"
                                     "# прогул\r\n"
                                     "%3\tПР\t07.10.2026 09:00\t07.10.2026 13:00\t1\r\n");
    const std::pair<const char*, QByteArray> files[] = {
        {"UTF-8, ';'", semicolons.toUtf8()},
        {"Windows-1251, tab", Win1251::Encode(tabs)},
    };
    for (const auto& [name, file] : files) {
        // The table is emptied before each file, so both imports must give the same four rows, in
        // Rows' order rather than file order.
        Exec(QStringLiteral("delete from OWNERDEVIATIONS"), {});
        const TDeviationImportResult result = Import(file, fAdmin);
        EXPECT_TRUE(result.Errors.empty()) << name << result.Errors.front().Reason.toStdString();
        EXPECT_EQ(result.Imported, 4) << name;
        EXPECT_EQ(Rows(), expected) << name;
    }
    // After both imports the statement's transaction is still active.
    EXPECT_TRUE(fTransaction.InTransaction());
}

TEST_F(DeviationImport, AnyBadLineWritesNothingAndEveryBadLineIsListed) {
    // This existing row must survive a failed import unchanged.
    Exec(QStringLiteral("insert into OWNERDEVIATIONS (OD_OW_ID,OD_DV_ID,OD_START,OD_FINISH) "
                        "values (1,1,'01.09.2026','02.09.2026')"),
         {});
    const QStringList before = Rows();
    const QString file = WithNumbers("Номер;Код;Начало;Конец\n"
                                     "%1;Б;01.10.2026;02.10.2026\n"
                                     "%1;Б;31.09.2026;02.10.2026\n"
                                     "%2;ЯЯ;01.10.2026;02.10.2026\n"
                                     "нет-такого;Б;01.10.2026;02.10.2026\n"
                                     "%3;Б;02.10.2026 10:00;02.10.2026 10:00\n"
                                     "%3;Б;01.10.2026\n"
                                     "%2;ОТ;05.10.2026;06.10.2026\n");
    const TDeviationImportResult result = Import(file.toUtf8(), fAdmin);
    EXPECT_EQ(result.Imported, 0);
    const std::vector<TImportLineError> expected = {
        {3, Text("неверное начало «31.09.2026» (нужно ДД.ММ.ГГГГ ЧЧ:ММ)")},
        {4, Text("неизвестный код отклонения «ЯЯ»")},
        {5, Text("неизвестный табельный номер «нет-такого»")},
        {6, Text("конец отклонения должен быть позже начала")},
        {7, Text("неверное число ячеек: 3 (нужно 4 или 5)")},
    };
    EXPECT_EQ(result.Errors, expected);
    EXPECT_EQ(Rows(), before);
}

TEST_F(DeviationImport, OverlappingLinesAreAllWritten) {
    const QString file = WithNumbers("%1;Б;01.10.2026;10.10.2026\n"
                                     "%1;К;05.10.2026 09:00;05.10.2026 18:00\n"
                                     "%1;К;05.10.2026 09:00;05.10.2026 18:00\n");
    EXPECT_EQ(Import(file.toUtf8(), fAdmin).Imported, 3);
    EXPECT_EQ(Rows().size(), 3);
}

TEST_F(DeviationImport, PersonnelNumbersPreferCurrentPeopleAndRefuseAmbiguousOnes) {
    // Person 2 leaves and his number goes to person 3; person 1's number is also given to person 4.
    Exec(QStringLiteral("update OWNER set OW_ARCHIVE=1 where OW_ID=2"), {});
    Exec(QStringLiteral("update OWNER set OW_IDENT2=? where OW_ID=3"), {fPeople[1]});
    Exec(QStringLiteral("update OWNER set OW_IDENT2=? where OW_ID=4"), {fPeople[0]});
    const TDeviationImportResult ambiguous =
        Import(WithNumbers("%1;Б;01.10.2026;02.10.2026\n").toUtf8(), fAdmin);
    // The shared number of two current people gives exactly one error, naming the number.
    ASSERT_EQ(ambiguous.Errors.size(), 1u);
    EXPECT_EQ(ambiguous.Errors[0].Reason, WithNumbers("табельный номер «%1» есть у нескольких сотрудников"));

    // " %2 " is trimmed and resolves to current person 3 rather than archived person 2.
    EXPECT_EQ(Import(WithNumbers(" %2 ;Б;01.10.2026;02.10.2026\n").toUtf8(), fAdmin).Imported, 1);
    EXPECT_EQ(
        Rows(),
        QStringList{QStringLiteral("3 Б 01.10.2026 00:00:00 02.10.2026 00:00:00 0 %1").arg(fAdmin.OwnerID)});
    // Only an archived person has the number: the deviation is his.
    Exec(QStringLiteral("update OWNER set OW_IDENT2='X-1' where OW_ID=3"), {});
    // Once person 3 has another number, only archived person 2 holds %2. Rows still includes the
    // earlier row of person 3, hence contains rather than equality.
    EXPECT_EQ(Import(WithNumbers("%2;К;01.10.2026;02.10.2026\n").toUtf8(), fAdmin).Imported, 1);
    EXPECT_TRUE(Rows().contains(
        QStringLiteral("2 К 01.10.2026 00:00:00 02.10.2026 00:00:00 0 %1").arg(fAdmin.OwnerID)));
}

TEST_F(DeviationImport, RefusedOperatorsWriteNothing) {
    const QByteArray file = WithNumbers("%1;Б;01.10.2026;02.10.2026\n").toUtf8();
    struct TCase {
        const char* Login;
        TOperatorRight Right;
    };
    // The expected text comes from RequireRight itself, so the import must refuse with the same
    // message as the right check and write nothing.
    for (const TCase& c : {TCase{"VIEWER", orEditDeviations}, TCase{"OHRANA", orEditDeviations}}) {
        const TDeviationOperator op = LoadDeviationOperator(fStatement, QString::fromUtf8(c.Login), true);
        QString expected;
        try {
            RequireRight(op, c.Right);
        } catch (const EDeviationError& error) {
            expected = error.Message();
        }
        ASSERT_FALSE(expected.isEmpty()) << c.Login;
        try {
            Import(file, op);
            ADD_FAILURE() << c.Login << " was not refused";
        } catch (const EDeviationError& error) {
            EXPECT_EQ(error.Message(), expected) << c.Login;
        }
        EXPECT_TRUE(Rows().isEmpty()) << c.Login;
    }
    // OHRANA loads as a non-employee.
    EXPECT_EQ(LoadDeviationOperator(fStatement, QStringLiteral("OHRANA"), true).IsEmployee(), false);
}

TEST_F(DeviationImport, APersonnelNumberColumnThatIsNoColumnNameIsRefused) {
    const QByteArray file = WithNumbers("%1;Б;01.10.2026;02.10.2026\n").toUtf8();
    // A column argument that is more than a column name is refused with EDeviationError, and no
    // row is written.
    EXPECT_THROW(ImportDeviations(fStatement, fAdmin, file, QStringLiteral("OW_IDENT2 from OWNER; --")),
                 EDeviationError);
    EXPECT_TRUE(Rows().isEmpty());
}

} // namespace
