/*
 * Reads five parts of the container in a fixed order: shared strings, styles, the first worksheet,
 * the workbook and the core properties. The strings and styles come first because each worksheet
 * cell refers to them by index. A text cell's v holds a shared-string index and its s attribute
 * indexes the cellXfs list. Each index is resolved into a TXlsxCell with text, number format and
 * boldness, and the result is gathered in one TXlsxSheet.
 */
#pragma once

// Reads a workbook written by the spreadsheet export back: the first sheet's cells with their types,
// values and number formats, its name, its frozen rows and its column widths. The parts come out of
// the zip container through `unzip -p`.

#include <QByteArray>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

// A blank cell's Format is empty when it comes from TXlsxSheet::At for a missing reference.
// ExpectCells compares formats only for cells with a value.
struct TXlsxCell {
    bool HasValue = false; // a blank cell may still have a format
    bool IsText = false;
    QString Text; // a text cell's text
    double Number = 0;
    QString Format; // the number format, "General" when the cell has none
    bool Bold = false;
};

// googletest finds this overload to print a TXlsxCell in failure messages. A blank cell prints as
// "blank" even when it carries a format.
inline void PrintTo(const TXlsxCell& cell, std::ostream* os) {
    if (!cell.HasValue)
        *os << "blank";
    else if (cell.IsText)
        *os << "text \"" << cell.Text.toStdString() << '"';
    else
        *os << "number " << cell.Number << " as " << cell.Format.toStdString();
}

struct TXlsxSheet {
    QString Name;
    QString Title;                  // the workbook's title property
    QMap<QString, TXlsxCell> Cells; // by reference: "A1"
    int FrozenRows = 0;
    QMap<int, double> Widths; // by column from 1

    bool Has(const QString& ref) const { return Cells.contains(ref); }
    // Missing references return a shared static blank cell, so a test can read fields of any
    // reference without checking Has first.
    const TXlsxCell& At(const QString& ref) const {
        static const TXlsxCell none;
        const auto found = Cells.constFind(ref);
        return found == Cells.constEnd() ? none : *found;
    }
};

// One part of the container; empty when unzip cannot give it.
inline QByteArray XlsxPart(const QString& path, const QString& part) {
    // Waits up to a minute for unzip. Any nonzero exit code, such as a missing part, yields an
    // empty array, and the parser then finds no elements in it.
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, part});
    unzip.waitForFinished(60000);
    return unzip.exitCode() == 0 ? unzip.readAllStandardOutput() : QByteArray();
}

// The formats Excel knows by number without writing them down.
inline QString BuiltInNumberFormat(int id) {
    static const QMap<int, QString> formats = {
        {0, "General"}, {1, "0"},        {2, "0.00"},         {14, "m/d/yy"},
        {20, "h:mm"},   {21, "h:mm:ss"}, {22, "m/d/yy h:mm"}, {46, "[h]:mm:ss"},
    };
    // Ids missing from the table come out as "#" and the id, e.g. 49 gives "#49", so a failing
    // comparison still shows which id the file used.
    return formats.value(id, QStringLiteral("#%1").arg(id));
}

inline TXlsxSheet ReadXlsx(const QString& path) {
    TXlsxSheet sheet;
    std::vector<QString> strings;
    {
        // Each si element starts a new string, and every t inside it is appended. A string split
        // into several runs reads back whole, and the vector index equals the shared-string index
        // that cells store.
        QXmlStreamReader xml(XlsxPart(path, QStringLiteral("xl/sharedStrings.xml")));
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == u"si")
                strings.push_back({});
            else if (xml.name() == u"t" && !strings.empty())
                strings.back() += xml.readElementText();
        }
    }
    // Formats defined in the file by numFmt override the built-in table. This depends on numFmts
    // coming before cellXfs in styles.xml, as the schema orders them, so the lookup for each xf
    // already sees them.
    QMap<int, QString> numberFormats;
    std::vector<QString> styleFormats;
    std::vector<bool> styleBold;
    {
        std::vector<bool> fontBold;
        // These flags keep font and xf elements found outside fonts and cellXfs from being
        // counted. Only then do the positions in fontBold and styleFormats match the fontId and s
        // indexes.
        bool inFonts = false, inCellXfs = false;
        QXmlStreamReader xml(XlsxPart(path, QStringLiteral("xl/styles.xml")));
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement()) {
                const auto attributes = xml.attributes();
                if (xml.name() == u"numFmt")
                    numberFormats[attributes.value("numFmtId").toInt()] =
                        attributes.value("formatCode").toString();
                else if (xml.name() == u"fonts")
                    inFonts = true;
                else if (inFonts && xml.name() == u"font")
                    fontBold.push_back(false);
                else if (inFonts && xml.name() == u"b")
                    fontBold.back() = true;
                else if (xml.name() == u"cellXfs")
                    inCellXfs = true;
                else if (inCellXfs && xml.name() == u"xf") {
                    const int id = attributes.value("numFmtId").toInt();
                    styleFormats.push_back(numberFormats.value(id, BuiltInNumberFormat(id)));
                    // A fontId past the fonts read counts as not bold instead of indexing out of
                    // range.
                    const auto font = static_cast<std::size_t>(attributes.value("fontId").toInt());
                    styleBold.push_back(font < fontBold.size() && fontBold[font]);
                }
            } else if (xml.isEndElement()) {
                if (xml.name() == u"fonts")
                    inFonts = false;
                else if (xml.name() == u"cellXfs")
                    inCellXfs = false;
            }
        }
    }
    {
        QXmlStreamReader xml(XlsxPart(path, QStringLiteral("xl/worksheets/sheet1.xml")));
        QString ref;
        TXlsxCell cell;
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            const auto attributes = xml.attributes();
            // ySplit is the number of rows above the frozen split. The tests expect 4 for two
            // heading lines, an empty row and the header row.
            if (xml.name() == u"pane" && attributes.value("state") == u"frozen") {
                sheet.FrozenRows = attributes.value("ySplit").toInt();
            } else if (xml.name() == u"col") {
                // One col element covers columns min to max, and each of them gets the same width.
                // For example, min 2 and max 4 sets columns 2, 3 and 4.
                for (int column = attributes.value("min").toInt(); column <= attributes.value("max").toInt();
                     ++column)
                    sheet.Widths[column] = attributes.value("width").toDouble();
            } else if (xml.name() == u"c") {
                ref = attributes.value("r").toString();
                cell = TXlsxCell();
                // Only shared-string cells (t="s") count as text. Every other cell's v is read as
                // a number.
                cell.IsText = attributes.value("t") == u"s";
                const auto style = static_cast<std::size_t>(attributes.value("s").toInt());
                cell.Format = style < styleFormats.size() ? styleFormats[style] : QStringLiteral("General");
                cell.Bold = style < styleBold.size() && styleBold[style];
                // The cell is stored as soon as c opens, so a formatted cell without v still shows
                // in Has, with HasValue false.
                sheet.Cells[ref] = cell; // a blank cell with a format has no value
            } else if (xml.name() == u"v") {
                // For text the value is a shared-string index, and an index past the table makes
                // std::vector::at throw std::out_of_range.
                const QString value = xml.readElementText();
                cell.HasValue = true;
                if (cell.IsText)
                    cell.Text = strings.at(value.toULongLong());
                else
                    cell.Number = value.toDouble();
                // The entry is overwritten with the value now attached, because the copy stored at
                // the c element was taken before v was read.
                sheet.Cells[ref] = cell;
            }
        }
    }
    {
        // Every sheet element overwrites Name, so the name kept is that of the last sheet listed,
        // while the cells come from sheet1.xml.
        QXmlStreamReader xml(XlsxPart(path, QStringLiteral("xl/workbook.xml")));
        while (!xml.atEnd())
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"sheet")
                sheet.Name = xml.attributes().value("name").toString();
    }
    {
        // name() returns the local name, so the prefixed dc:title element matches "title".
        QXmlStreamReader xml(XlsxPart(path, QStringLiteral("docProps/core.xml")));
        while (!xml.atEnd())
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"title")
                sheet.Title = xml.readElementText();
    }
    return sheet;
}
