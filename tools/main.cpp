// zentrop-cli: the command-line tool of Zentrop (database creation, connection files, headless
// reports and schedule operations).
#include "cliargs.h"
#include "commands.h"
#include "fberror.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>
#include <functional>
#include <map>

namespace {

const char* const kUsage =
    "Использование: zentrop-cli КОМАНДА [ПАРАМЕТРЫ]\n"
    "\n"
    "  init-db БАЗА [--demo] [--people N] [--days N] [--month ММ.ГГГГ]\n"
    "          [--without-intsys] [--without-workgroup-flags] [--without-subdivisions]\n"
    "          [--user ИМЯ] [--password ПАРОЛЬ] [--force]\n"
    "      создать базу данных системы доступа (файл - встроенный сервер, host:путь - сервер);\n"
    "      --demo заполняет её демонстрационной организацией\n"
    "  describe БАЗА [--user ИМЯ] [--password ПАРОЛЬ]\n"
    "      показать таблицы, процедуры и число записей\n"
    "  scramble ТЕКСТ\n"
    "      записать ТЕКСТ в виде, принятом для имени и пароля в ZAZ.ini\n"
    "  schedule create --group WG_ID --from ДД.ММ.ГГГГ --to ДД.ММ.ГГГГ [--first-day N] [--yes]\n"
    "      создать расписание рабочей группы по шаблону (N - первый день шаблона, с 1;\n"
    "      по умолчанию - предложенный программой)\n"
    "  schedule clear --group WG_ID --from ДД.ММ.ГГГГ --to ДД.ММ.ГГГГ\n"
    "          [--work keep|trim|delete] [--shift keep|trim|delete] [--yes]\n"
    "      очистить расписание рабочей группы; --work и --shift - что делать с интервалами\n"
    "      рабочего времени и межсменными, выходящими за период (по умолчанию trim)\n"
    "      База: --database ФАЙЛ|host:путь [--user ИМЯ --password ПАРОЛЬ], иначе из ZAZ.ini\n"
    "      (файл из ZAZ_INI, иначе /etc/ZAZ.ini). Вопросы программы печатаются и получают\n"
    "      ответ \"Нет\" (код 3), если не задан --yes; предупреждения и ошибки - код 1,\n"
    "      неверная командная строка - код 2\n"
    "  report ВИД --from ДД.ММ.ГГГГ --to ДД.ММ.ГГГГ [--people ID,...] [--departments СПИСОК]\n"
    "          [--first-enter|--last-enter] [--first-exit|--last-exit] [--must-be-in-out]\n"
    "          [--calc fe,le,time,wt] [--columns fio,tab,dep] [--settings ZENTROP_INI]\n"
    "          [--now \"ДД.ММ.ГГГГ ЧЧ:ММ\"] [--format html|txt] [--out ФАЙЛ|-] [--tolerance МИН]\n"
    "          [--database ФАЙЛ|host:путь [--user ИМЯ --password ПАРОЛЬ]]\n"
    "      построить отчет и записать его так, как его\n"
    "      ВИД: work-time - \"Рабочее время\", work-time-dev - \"Рабочее время с учетом\n"
    "      отклонений\", timesheet - \"Стандартный табель\", timesheet-dev - \"Стандартный\n"
    "      табель с учетом отклонений\", late - \"Опоздавшие\", early - \"Ушедшие раньше\",\n"
    "      absent - \"Неявившиеся\"; --tolerance - допустимые минуты опоздания или раннего\n"
    "      ухода (late, early; по умолчанию 5). Отчет записывается так, как его\n"
    "      записывает \"Экспорт...\" с предложенными группами колонок, строки в порядке\n"
    "      \"Сортировать\". Люди: --people - их OW_ID; --departments - отмеченные подразделения\n"
    "      (N - подразделение WS_ID=N, +N - то же, в том числе +0, -N - субподразделение\n"
    "      SDV_ID=N, none - люди без подразделения); без обоих отмечено всё. По умолчанию -\n"
    "      с первого входа, до последнего выхода, все пункты расчета (fe - первый приход,\n"
    "      le - последний уход, time - время на территории, wt - рабочее время) и все колонки\n"
    "      (fio - ФИО, tab - табельный номер, dep - подразделение). Настройки (MAIN_OPTIONS,\n"
    "      FORMAT_TEXT_EXPORT) - из --settings, иначе Zentrop.ini в ZENTROP_HOME или рядом с\n"
    "      программой; --now - текущий момент для расчета. Файл: --out ФАЙЛ, --out - пишет\n"
    "      в stdout, без --out - \"Отчет0.htm\" (\".txt\") в текущей папке, прежний файл\n"
    "      заменяется. Отказ настройки отчета (сообщение программы) - код 1, отчет записан,\n"
    "      но часть людей не рассчитана (ошибки в stderr) - код 4, неверная командная\n"
    "      строка - код 2\n"
    "  deviation list (--person OW_ID|--tab НОМЕР) [--from ДД.ММ.ГГГГ] [--to ДД.ММ.ГГГГ]\n"
    "      показать отклонения сотрудника (с --from и --to - затрагивающие период)\n"
    "  deviation add (--person OW_ID|--tab НОМЕР) --code КОД --from \"ДД.ММ.ГГГГ ЧЧ:ММ\"\n"
    "          --to \"ДД.ММ.ГГГГ ЧЧ:ММ\" [--work-only]\n"
    "      добавить отклонение (--work-only - действует только в рабочее время)\n"
    "  deviation delete|lock|unlock --id OD_ID,...\n"
    "      удалить, заблокировать или разблокировать отклонения\n"
    "  deviation lock-by-date --ending-before ДД.ММ.ГГГГ|--starting-before ДД.ММ.ГГГГ\n"
    "      заблокировать отклонения, заканчивающиеся (начинающиеся) до даты\n"
    "  deviation import ФАЙЛ\n"
    "      импортировать отклонения из файла (UTF-8 или Windows-1251, ячейки через табуляцию\n"
    "      или \";\": табельный номер, код, начало, конец [, только в рабочее время 1/0]);\n"
    "      при ошибках в строках не записывается ничего, ошибки печатаются (код 1)\n"
    "      Для всех: --operator ЛОГИН (по умолчанию ADMIN) - права и сотрудник оператора,\n"
    "      --settings ZENTROP_INI, база - как у schedule. Отказ (сообщение программы) -\n"
    "      код 1, неверная командная строка - код 2\n"
    "\n"
    "Встроенный сервер открывает файл базы только одним процессом: пока программа работает\n"
    "с файлом, zentrop-cli с тем же файлом работать не может (и наоборот).\n";

void PrintError(const QString& text) {
    QTextStream err(stderr);
    err << text << Qt::endl;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const std::map<QString, std::function<int(const QStringList&)>> commands = {
        {QStringLiteral("init-db"), RunInitDb},    {QStringLiteral("describe"), RunDescribe},
        {QStringLiteral("scramble"), RunScramble}, {QStringLiteral("schedule"), RunSchedule},
        {QStringLiteral("report"), RunReport},     {QStringLiteral("deviation"), RunDeviation},
    };
    if (args.isEmpty() || args[0] == u"--help" || args[0] == u"-h" || args[0] == u"help") {
        std::fputs(kUsage, args.isEmpty() ? stderr : stdout);
        return args.isEmpty() ? 2 : 0;
    }
    const auto command = commands.find(args[0]);
    try {
        if (command == commands.end())
            throw EUsageError(QStringLiteral("Неизвестная команда %1").arg(args[0]));
        return command->second(args.mid(1));
    } catch (const EUsageError& error) {
        PrintError(QString::fromStdString(error.what()));
        std::fputs(kUsage, stderr);
        return 2;
    } catch (const EFbError& error) {
        PrintError(error.Message());
        return 1;
    } catch (const std::exception& error) {
        PrintError(QString::fromStdString(error.what()));
        return 1;
    }
}
