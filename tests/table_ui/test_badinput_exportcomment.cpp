// Comments typed into the export dialog and heading lines made of database texts, with quotes,
// markup, great length and characters Windows-1251 cannot hold: the HTML page carries them escaped
// (its title and heading read back as typed, those characters as "?"), and the workbook opens with
// a sheet name Excel accepts and the heading as typed.
#include "chinifile.h"
#include "dialogbuttons.h"
#include "exportsetupdialog.h"
#include "exportwindowtesting.h"
#include "filedialogs.h"
#include "openexportedfile.h"
#include "reportexportflow.h"
#include "uitesting.h"
#include "win1251.h"
#include "xlsxreading.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// What a browser shows of an escaped text.
QString Unescaped(QString html) {
    html.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&#39;"), QStringLiteral("'"));
    return html.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
}

// The text between the first opening and closing tag of element, decoded from Windows-1251.
QString Element(const QByteArray& page, const char* element) {
    const QString text = Win1251::Decode(std::string_view(page.constData(), std::size_t(page.size())));
    const QRegularExpression pattern(QStringLiteral("<%1[^>]*>(.*)</%1>").arg(QLatin1String(element)),
                                     QRegularExpression::CaseInsensitiveOption |
                                         QRegularExpression::DotMatchesEverythingOption |
                                         QRegularExpression::InvertedGreedinessOption);
    return pattern.match(text).captured(1);
}

// A text as Windows-1251 keeps it: what it cannot hold becomes "?".
QString As1251(const QString& text) {
    const QByteArray bytes = Win1251::Encode(text);
    return Win1251::Decode(std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

class BadInputExportComment : public ::testing::Test {
protected:
    void SetUp() override {
        fPreviousSave = SetSaveFileAnswerer([this](QFileDialog&, const TSaveFileQuestion&) {
            return TSaveFileAnswer{fDir.filePath(fName), fFilter};
        });
        fPreviousOpener = SetExportedFileOpener([](const QString&) { return 0; });
    }
    void TearDown() override {
        SetSaveFileAnswerer(std::move(fPreviousSave));
        SetExportedFileOpener(std::move(fPreviousOpener));
    }

    // Runs the export flow into name with the type (0 HTML, 2 the spreadsheet), the comment typed
    // into the dialog's field over what it proposes.
    QString Export(const QString& name, int filter, const QString& comment, const QString& departments) {
        fName = name;
        fFilter = filter;
        TExportRequest request = fReport.Request();
        request.Heading = ExportHeadingLines(QStringLiteral("За октябрь 2026 г."), departments);
        const TModalAnswer answer([&comment](QDialog& dialog) {
            auto* setup = DialogAs<TfmExportSetup>(dialog);
            if (!setup)
                return;
            QLineEdit* edit = FindNamed<QLineEdit>(*setup, QStringLiteral("edComment"));
            edit->setFocus();
            edit->selectAll();
            edit->insert(comment);
            QTest::mouseClick(setup->Buttons()->Enter(), Qt::LeftButton);
        });
        fBox.Answers = {mrNo};
        RunReportExport(nullptr, std::move(request), fSettings);
        EXPECT_TRUE(answer.Answered());
        return fDir.filePath(name);
    }

    QTemporaryDir fDir;
    TChINIFile fSettings{fDir.filePath(QStringLiteral("Zentrop.ini"))};
    TSmallReport fReport;
    TScriptedMessageBox fBox;
    TMessageBoxHostScope fScope{fBox};
    QString fName;
    int fFilter = 0;
    TSaveFileAnswerer fPreviousSave;
    TFileOpener fPreviousOpener;
};

} // namespace

TEST_F(BadInputExportComment, TypedCommentsAndHeadingsReachTheFilesIntact) {
    const struct {
        const char* Case;
        QString Comment;
        QString Departments; // the heading's departments line, from the database
    } cases[] = {
        {"apostrophes", QStringLiteral("Отчёт О'Брайена"), QStringLiteral("Цех О'Нила")},
        {"quotes", QStringLiteral("\"Цех №1\" и 'склад'"), QStringLiteral("\"Ромашка\"")},
        {"markup", QStringLiteral("<script>alert('x')</script> & <b>жирно</b>"),
         QStringLiteral("<img src=x onerror=alert(1)> & Ко")},
        {"an apostrophe at both ends", QStringLiteral("'итоги'"), QStringLiteral("'Склад'")},
        {"characters of a sheet name Excel refuses", QStringLiteral("[Итоги]: 1/2 * 3\\4?"),
         QStringLiteral("A/B")},
        {"a tab", QStringLiteral("до\tпосле"), QStringLiteral("Цех")},
        {"very long", QString(5000, u'Я'), QString(3000, u'ж')},
        {"characters Windows-1251 cannot hold", QStringLiteral("東京 Zoë 😀"), QStringLiteral("Zoë 😀")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        fBox.Shown.clear();
        const QByteArray page = ReadBytes(Export(QStringLiteral("page.htm"), 0, c.Comment, c.Departments));
        ASSERT_FALSE(page.isEmpty());
        EXPECT_EQ(Unescaped(Element(page, "TITLE")), As1251(c.Comment));
        EXPECT_TRUE(
            Unescaped(QString(Win1251::Decode(std::string_view(page.constData(), std::size_t(page.size())))))
                .contains(As1251(QStringLiteral("Для подразделений: ") + c.Departments)));
        for (const char* raw : {"<script", "<b>", "<img", "'x'"})
            EXPECT_FALSE(page.contains(raw)) << raw;

        const TXlsxSheet sheet = ReadXlsx(Export(QStringLiteral("book.xlsx"), 2, c.Comment, c.Departments));
        EXPECT_FALSE(sheet.Name.isEmpty());
        EXPECT_LE(sheet.Name.size(), 31);
        EXPECT_FALSE(sheet.Name.startsWith(u'\'') || sheet.Name.endsWith(u'\''));
        for (const QChar forbidden : QStringLiteral("[]:*?/\\\t"))
            EXPECT_FALSE(sheet.Name.contains(forbidden)) << sheet.Name.toStdString();
        EXPECT_EQ(sheet.At("A2").Text, QStringLiteral("Для подразделений: ") + c.Departments + u'.');
        EXPECT_EQ(fBox.Texts(), QStringList(2, OpenExportedFileQuestion(ExportSuccessText())));
    }
}
