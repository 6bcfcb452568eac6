// The report setup dialog on scheme files that are damaged, hand-edited or cannot be written, and
// with scheme names no person would type: the setup's own messages, never an exception out of a
// button, and the schemes the file held still there after the dialog closed.
#include "asktext.h"
#include "binaryjunk.h"
#include "chinifile.h"
#include "datepicker.h"
#include "messagebox.h"
#include "reportkinds.h"
#include "reportsetupdialog.h"
#include "reportsetupfixture.h"
#include "scriptedmessagebox.h"
#include "uitesting.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>

namespace {

const QString kDamaged = QStringLiteral("Не удалось загрузить настройки т.к. файл настроек поврежден.");
const QString kStandard = QStringLiteral("<стандартные настройки>");

// Every section but COMMON (the period the dialog stores on closing) with its keys and values.
std::map<QString, std::map<QString, QString>> Schemes(const QString& path) {
    const TChINIFile ini(path);
    std::map<QString, std::map<QString, QString>> sections;
    for (const QString& section : ini.ReadSections()) {
        if (section.compare(QStringLiteral("COMMON"), Qt::CaseInsensitive) == 0)
            continue;
        auto& keys = sections[section];
        for (const QString& key : ini.ReadSection(section))
            keys[key] = ini.ReadString(section, key, QString());
    }
    return sections;
}

class BadInputSchemeSetup : public TReportSetupFixture {
protected:
    void WriteFile(const QByteArray& bytes) const {
        QFile file(fPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    static QStringList Listed(const TfmReportSetup& dialog) {
        QStringList names;
        for (int i = 0; i < dialog.Schemes()->count(); ++i)
            names << dialog.Schemes()->itemText(i);
        return names;
    }
    static void Choose(TfmReportSetup& dialog, int index) {
        dialog.Schemes()->setCurrentIndex(index);
        emit dialog.Schemes()->activated(index);
    }
    // "Сохранить как..." with the name typed into the question.
    static void SaveAs(TfmReportSetup& dialog, const QString& name) {
        TModalAnswer answer([&name](QDialog& asked) {
            if (auto* ask = DialogAs<TfmAskText>(asked)) {
                ask->Edit()->setText(name);
                ask->OkButton()->click();
            }
        });
        Button(dialog, "SaveSchemeAs")->click();
        EXPECT_TRUE(answer.Answered());
    }
};

} // namespace

// Each scheme of a damaged file is chosen in turn, then OK is pressed and the dialog closed: only
// the setup's messages appear, the period shown stays in the picker's years, and the schemes are
// in the file as before.
TEST_F(BadInputSchemeSetup, DamagedFilesGiveTheSetupsMessagesAndKeepTheirSchemes) {
    const QString noPeople = QStringLiteral("Необходимо отметить хотя бы одно подразделение.");
    struct TCase {
        const char* Name;
        QByteArray Bytes;
        QStringList Listed;
        QStringList Messages; // on opening and choosing every entry
        QString OkRefusal;
    };
    const TCase cases[] = {
        {"empty", "", {kStandard}, {}, noPeople},
        {"binary junk", BinaryJunk(), {kStandard}, {}, noPeople},
        {"a default scheme with values out of range",
         "[COMMON]\nDEFAULT_SCHEME=1\n[SCHEMES]\n1=Кривая\n2=Ровная\n"
         "[Scheme_1]\nMustBeInOut=1\nCalcFE=99999999999\n[Scheme_2]\nCalcFE=0\nCalcLE=0\nCalcTime=0\nCalcWT="
         "0\n",
         {kStandard, "Кривая", "Ровная"},
         {kDamaged, kDamaged},
         QStringLiteral("Необходимо отметить хотя бы один пункт для расчета в отчете.")},
        {"people lists of junk",
         "[COMMON]\nDEFAULT_SCHEME=1\n[SCHEMES]\n1=Мусор\n"
         "[Scheme_1]\nState=0\nOwners=abc,99999999999,,,7x,\nDeparts=-,--1,99999999999,0x5\n",
         {kStandard, "Мусор"},
         {},
         QStringLiteral("Необходимо выбрать хотя бы одного человека.")},
        {"an interval of the nineteenth century",
         "[COMMON]\nIsInterval=1\nFromDate=01.01.1900\nToDate=31.12.1900\n",
         {kStandard},
         {},
         noPeople},
        {"an interval of eight thousand years",
         "[COMMON]\nIsInterval=1\nFromDate=01.01.2000\nToDate=31.12.9999\n",
         {kStandard},
         {},
         QStringLiteral("Нельзя создать отчет длиною больше месяца.")},
        {"a month of the year 99999",
         "[COMMON]\nIsInterval=0\nPeriodYear=99999\nPeriodMonth=99\n",
         {kStandard},
         {},
         noPeople},
        {"a scheme cut short",
         "[SCHEMES]\n1=Обрезанная\n[Scheme_1]\nMustBeInOut=1\nCalc",
         {kStandard, "Обрезанная"},
         {},
         noPeople},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        WriteFile(c.Bytes);
        const auto before = Schemes(fPath);
        fBox.Shown.clear();
        {
            auto dialog = NewDialog();
            EXPECT_EQ(Listed(*dialog), c.Listed);
            for (int i = 0; i < dialog->Schemes()->count(); ++i)
                Choose(*dialog, i);
            EXPECT_EQ(fBox.Texts(), c.Messages);
            for (const QDate& day : {dialog->Period()->StartDate(), dialog->Period()->FinishDate()}) {
                EXPECT_GE(day, QDate(2000, 1, 1));
                EXPECT_LE(day, QDate(9999, 12, 31));
            }
            fBox.Shown.clear();
            EXPECT_NO_THROW(Button(*dialog, "Ok")->click());
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_EQ(fBox.Texts(), QStringList{c.OkRefusal});
            EXPECT_NO_THROW(Button(*dialog, "Cancel")->click());
        }
        EXPECT_EQ(Schemes(fPath), before);
    }
}

// Names saved through "Сохранить как..." come back exactly in a new dialog, in the list and in the
// question of "По умолчанию...", and load without a message.
TEST_F(BadInputSchemeSetup, HostileNamesAreSavedAndShownExactly) {
    const struct {
        const char* Case;
        QString Name;
    } names[] = {
        {"apostrophe", QStringLiteral("О'Брайен")},
        {"quotes", QStringLiteral("\"Смена\" 'Б'")},
        {"HTML", QStringLiteral("<b>Жирная</b> &amp; <img src=x>")},
        {"blanks at the ends", QStringLiteral("  Ночь  ")},
        {"characters Windows-1251 cannot hold", QStringLiteral("東京 Zoë 😀")},
        {"as long as the question takes", QString(TfmAskText::MaxLength, u'Ж')},
    };
    for (const auto& c : names) {
        SCOPED_TRACE(c.Case);
        {
            auto dialog = NewDialog();
            SaveAs(*dialog, c.Name);
            EXPECT_EQ(dialog->Schemes()->currentText(), c.Name);
        }
        fBox.Shown.clear();
        auto dialog = NewDialog();
        const int index = dialog->Schemes()->findText(c.Name, Qt::MatchExactly);
        ASSERT_GT(index, 0) << "not listed";
        Choose(*dialog, index);
        Button(*dialog, "DefaultScheme")->click();
        EXPECT_EQ(
            fBox.Texts(),
            QStringList{QStringLiteral("Сделать настройки \"%1\" настройками по умолчанию?").arg(c.Name)});
    }

    // A pasted line break cannot be kept in the file: the name is refused and asked again (here
    // cancelled), and nothing is written.
    const auto before = Schemes(fPath);
    fBox.Shown.clear();
    auto dialog = NewDialog();
    std::optional<TModalAnswer> cancel;
    fBox.Decide = [&cancel](const TScriptedMessageBox::TShown&) {
        cancel.emplace([](QDialog& askedAgain) { askedAgain.reject(); });
        return int(mrOK);
    };
    SaveAs(*dialog, QStringLiteral("Первая\nВторая"));
    fBox.Decide = nullptr;
    ASSERT_TRUE(cancel.has_value());
    EXPECT_TRUE(cancel->Answered());
    EXPECT_EQ(fBox.Texts(), QStringList{"Имя настроек не может содержать перевод строки."});
    EXPECT_EQ(Schemes(fPath), before);
}

// A scheme file that cannot be read back or written once the dialog is open (a folder where it
// should be, or a file where its folder should be): each scheme button reports why, the list then
// shows what the file holds, the dialog stays open and closes normally, and nothing escapes it.
TEST_F(BadInputSchemeSetup, AFileThatCannotBeWrittenIsReportedByEveryButton) {
    struct TSpoil {
        const char* Name;
        std::function<void()> Spoil;
        QString Reason;
        bool Exists; // something is there that cannot be read; else reading finds no file
    };
    const TSpoil spoils[] = {
        {"a folder in place of the file",
         [this] {
             QFile::remove(fPath);
             QDir().mkpath(fPath);
         },
         QStringLiteral("Не удается прочитать файл настроек"), true},
        {"a file in place of the folder",
         [this] {
             QDir(fFolder.path()).removeRecursively();
             QFile file(fFolder.path());
             file.open(QIODevice::WriteOnly);
         },
         QStringLiteral("Не удается записать файл настроек"), false},
    };
    struct TAction {
        const char* Name;
        std::function<void(TfmReportSetup&)> Press;
        bool Asks = false;             // "По умолчанию..." asks before it writes
        bool WritesWithoutFile = true; // with no file there is nothing to delete
    };
    const TAction actions[] = {
        {"Сохранить", [](TfmReportSetup& dialog) { Button(dialog, "SaveScheme")->click(); }},
        {"Сохранить как...", [](TfmReportSetup& dialog) { SaveAs(dialog, QStringLiteral("Новая")); }},
        {"По умолчанию...", [](TfmReportSetup& dialog) { Button(dialog, "DefaultScheme")->click(); }, true},
        {"Удалить", [](TfmReportSetup& dialog) { Button(dialog, "DeleteScheme")->click(); }, false, false},
    };
    const auto clear = [this] {
        QFile::remove(fFolder.path());
        QDir(fPath).removeRecursively();
        QDir().mkpath(fFolder.path());
    };
    for (const TSpoil& spoil : spoils) {
        for (const TAction& action : actions) {
            SCOPED_TRACE(std::string(spoil.Name) + ", " + action.Name);
            clear();
            WriteFile("[SCHEMES]\n1=Склад\n[Scheme_1]\nMustBeInOut=1\n");
            auto dialog = NewDialog();
            Choose(*dialog, 1);
            spoil.Spoil();
            fBox.Shown.clear();
            EXPECT_NO_THROW(action.Press(*dialog));

            QStringList expected;
            if (action.Asks)
                expected << QStringLiteral("Сделать настройки \"Склад\" настройками по умолчанию?");
            const bool reported = spoil.Exists || action.WritesWithoutFile;
            const QStringList shown = fBox.Texts();
            ASSERT_EQ(shown.size(), expected.size() + (reported ? 1 : 0)) << shown.join(u'\n').toStdString();
            EXPECT_EQ(shown.mid(0, expected.size()), expected);
            if (reported) {
                EXPECT_TRUE(shown.back().startsWith(spoil.Reason)) << shown.back().toStdString();
            }
            EXPECT_EQ(Listed(*dialog), QStringList{kStandard});
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_NO_THROW(Button(*dialog, "Cancel")->click());
            EXPECT_FALSE(dialog->isVisible());
        }
    }
    clear();
}
