#pragma once

// Reading printed PDF files back in tests with poppler's tools (poppler-utils): the text of each
// page (pdftotext -layout), the words with their boxes (pdftotext -bbox), the paper (pdfinfo).

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <vector>

// Whether pdftotext, pdfinfo (and, with pictures, pdftoppm) can be run.
bool HasPoppler(bool pictures = false);
// Runs a tool and returns what it printed; a failing tool fails the test.
QString RunTool(const QString& tool, const QStringList& arguments);

// The text of each page laid out as on paper.
QStringList PdfPages(const QString& pdf);
int PdfPageCount(const QString& pdf);
// Width and height of the first page in points.
QSizeF PdfPageSize(const QString& pdf);

struct TWord {
    QString Text;
    QRectF Box; // in points from the paper's top left corner
};
using TPageWords = std::vector<TWord>;

// The words of every page with their boxes.
std::vector<TPageWords> PdfWords(const QString& pdf);
// The first word with this text; fails the test and gives nullptr when there is none.
const TWord* FindWord(const TPageWords& words, const QString& text);
