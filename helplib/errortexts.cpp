/*
 * Maps each status code of the help library to the Russian message shown to the user; any code not
 * listed, negatives included, gets "Неизвестная ошибка.".
 */
#include "errortexts.h"

QString HelpErrorText(std::int32_t code) {
    switch (code) {
    case 0:
        return QStringLiteral("Успешная операция.");
    case 2:
        return QStringLiteral("Файл не найден.");
    case 3:
        return QStringLiteral("Каталог не найден.");
    // 5 is also what TBrowser::Open returns when the browser exists but cannot be started.
    case 5:
        return QStringLiteral("Доступ к файлу запрещен.");
    case 8:
        return QStringLiteral("Недостаточно памяти для выполнения операции.");
    case 11:
        return QStringLiteral("Неверный формат файла.");
    case 26:
        return QStringLiteral("Файл занят другим приложением.");
    case 27:
    // 31 is TBrowser::Open's result for a browser that is missing or not executable, so it shares
    // the no-browser text with 27.
    case 31:
        return QStringLiteral("В операционной системе не назначен HTML-браузер.\n"
                              "Установите(переустановите) HTML-браузер, например, Firefox!");
    case 28:
    case 29:
    case 30:
    case 32:
        return QStringLiteral("Ошибка доступа к файлу.");
    // 100 is the state a THelpObj starts with, so display calls made before initialisation show
    // this text.
    case 100:
        return QStringLiteral("Подсистема помощи не инициализирована.");
    case 101:
        return QStringLiteral("Ошибка инициализации подсистемы помощи.");
    case 102:
        return QStringLiteral("Документация/помощь не установлена на Вашем компьютере.");
    case 103:
        return QStringLiteral("Не найден файл описания помощи");
    case 104:
        return QStringLiteral("Ошибка работы с файлом описания помощи");
    case 105:
        return QStringLiteral("Не найдена помощь к данному разделу.");
    case 106:
        return QStringLiteral("Отстутствует помощь к данному подразделу.");
    case 107:
        return QStringLiteral("Ошибка вызова помощи.");
    default:
        return QStringLiteral("Неизвестная ошибка.");
    }
}
