#pragma once

#include <QString>

// The help library's messages as its test hook records them: the kind of box, a tab, the text.
inline const QString kCrfNotFound = QStringLiteral("error\tНе найден файл описания помощи");
inline const QString kCrfError = QStringLiteral("error\tОшибка работы с файлом описания помощи");
inline const QString kNotInstalled =
    QStringLiteral("error\tДокументация/помощь не установлена на Вашем компьютере.");
inline const QString kNoPage = QStringLiteral("error\tНе найдена помощь к данному разделу.");
inline const QString kNoTopic =
    QStringLiteral("question\tОтстутствует помощь к данному подразделу.\\nПоказать оглавление раздела?");
