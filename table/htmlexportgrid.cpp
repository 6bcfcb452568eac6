/*
 * Renders a THTMLGrid into a byte buffer and saves it. Render writes the document head when
 * fIsNewDoc is set, then the preface, the TABLE element with the grid's attributes and the
 * caption. It then asks DoNeedData for row after row until one is reported last, building each
 * cell's properties from the row font, the column's set fields and the cell callback, and ends
 * with the PS and the closing tags. SaveToFile renders the whole page before it opens the target,
 * and it writes through TExportFile, so the file is replaced only on success.
 */
#include "htmlexportgrid.h"

#include "exportfile.h"
#include "win1251.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace {

// Appends the page to a byte buffer: markup as ASCII, texts escaped and in Windows-1251. Numbers
// and colours are formatted on the stack, so rendering a cell allocates nothing beyond the buffer.
class TWriter {
public:
    explicit TWriter(QByteArray& out) : fOut(out) {}

    TWriter& operator<<(std::string_view markup) {
        fOut.append(markup.data(), static_cast<qsizetype>(markup.size()));
        return *this;
    }
    TWriter& operator<<(int number) {
        // An int needs at most 11 characters, so 16 always suffices and to_chars cannot run out of
        // room.
        char digits[16];
        const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
        fOut.append(digits, end - digits);
        return *this;
    }
    // Every line of the page ends in CR LF.
    void EndLine() { fOut.append("\r\n", 2); }
    void Line(std::string_view markup) {
        *this << markup;
        EndLine();
    }

    // "#RRGGBB" of a 0x00BBGGRR value.
    void Color(quint32 value) {
        static constexpr char kHex[] = "0123456789ABCDEF";
        // Seven characters with no terminator, appended by size. 0x00FF8000 gives red 00, green 80
        // and blue FF, written "#0080FF".
        const char text[7] = {'#',
                              kHex[(value >> 4) & 0xF],
                              kHex[value & 0xF],
                              kHex[(value >> 12) & 0xF],
                              kHex[(value >> 8) & 0xF],
                              kHex[(value >> 20) & 0xF],
                              kHex[(value >> 16) & 0xF]};
        fOut.append(text, sizeof text);
    }
    void ColorAttribute(std::string_view name, quint32 value) {
        *this << name;
        Color(value);
    }
    void Align(std::string_view name, THTMLAlign align) {
        static constexpr std::string_view kWords[] = {"LEFT", "RIGHT", "TOP", "BOTTOM", "CENTER"};
        // HA_DEFAULT, or any value outside the word table, writes no attribute, so the default
        // alignment stays.
        if (align >= HA_LEFT && align < HA_DEFAULT)
            *this << name << kWords[align];
    }

    // A text with '&', '<', '>' and both quotes escaped: every text of the page goes through
    // here, in an element or in a quoted attribute value, so no name can end either early.
    void Text(QStringView text) {
        // Each run between special characters is encoded in one call; start marks the first
        // character not yet written.
        qsizetype start = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char* entity = Entity(text[i].unicode());
            if (!entity)
                continue;
            Win1251::EncodeAppend(text.mid(start, i - start), fOut);
            fOut.append(entity);
            start = i + 1;
        }
        // The tail after the last special character, or the whole text when there was none.
        Win1251::EncodeAppend(text.mid(start), fOut);
    }

    static const char* Entity(char16_t c) {
        switch (c) {
        case u'&':
            return "&amp;";
        case u'<':
            return "&lt;";
        case u'>':
            return "&gt;";
        case u'"':
            return "&quot;";
        case u'\'':
            return "&#39;";
        default:
            return nullptr;
        }
    }
    // A font size ("2", "+1") is written bare as it always was; anything else is quoted, so a
    // blank in it cannot start another attribute.
    void SizeValue(const QString& size) {
        // An empty size would pass this test, but FontOpening calls this only for a non-empty
        // size.
        const bool bare = std::all_of(size.begin(), size.end(), [](QChar c) {
            return (c >= u'0' && c <= u'9') || c == u'+' || c == u'-';
        });
        if (bare) {
            Text(size);
            return;
        }
        *this << "\"";
        Text(size);
        *this << "\"";
    }

    static bool HasFont(const THTMLFontProps& font) {
        // A font with no field set writes no FONT element, neither opening nor closing, so the two
        // calls stay paired.
        return !font.FACE.isEmpty() || !font.SIZE.isEmpty() || font.COLOR != kHTMLNoColor;
    }
    void FontOpening(const THTMLFontProps& font) {
        if (!HasFont(font))
            return;
        *this << "<FONT";
        if (!font.FACE.isEmpty()) {
            *this << " FACE=\"";
            Text(font.FACE);
            *this << "\"";
        }
        if (!font.SIZE.isEmpty()) {
            *this << " SIZE=";
            SizeValue(font.SIZE);
        }
        if (font.COLOR != kHTMLNoColor)
            ColorAttribute(" COLOR=", font.COLOR);
        *this << ">";
    }
    void FontClosing(const THTMLFontProps& font) {
        if (HasFont(font))
            *this << "</FONT>";
    }

    // A block of text lines: the preface and the PS as a paragraph, the caption as CAPTION.
    void TextBlock(const QStringList& lines, const THTMLCaptionProps& props, std::string_view element,
                   bool withValign) {
        *this << "<" << element;
        Align(" ALIGN=", props.Align);
        if (withValign)
            Align(" VALIGN=", props.Valign);
        *this << ">";
        // The heading wraps the font, so the font closes before the H element does.
        if (props.HNumber != HN_NO_HEADER)
            *this << "<H" << int(props.HNumber) << ">";
        FontOpening(props.FontProps);
        EndLine();
        // Each line ends with BR, the last one included.
        for (const QString& line : lines) {
            Text(line);
            Line("<BR>");
        }
        FontClosing(props.FontProps);
        if (props.HNumber != HN_NO_HEADER)
            *this << "</H" << int(props.HNumber) << ">";
        *this << "</" << element << ">";
        EndLine();
    }

private:
    QByteArray& fOut;
};

// Without leading and trailing blanks and control characters.
QStringView Trimmed(QStringView text) {
    qsizetype from = 0, to = text.size();
    // Every character up to U+0020 counts as blank, so tabs and line breaks are trimmed too.
    while (from < to && text[from].unicode() <= u' ')
        ++from;
    while (to > from && text[to - 1].unicode() <= u' ')
        --to;
    return text.mid(from, to - from);
}

// Only set fields override: an empty face or size, or kHTMLNoColor, keeps the target's value.
void ApplyFont(const THTMLFontProps& from, THTMLFontProps& to) {
    if (!from.FACE.isEmpty())
        to.FACE = from.FACE;
    if (!from.SIZE.isEmpty())
        to.SIZE = from.SIZE;
    if (from.COLOR != kHTMLNoColor)
        to.COLOR = from.COLOR;
}

// Every field the column sets replaces the cell's; Nowrap always does.
void ApplyColumn(const THTMLCellProps& column, THTMLCellProps& cell) {
    // A column field equal to its not-set value leaves the cell's own value.
    const auto take = [](auto from, auto notSet, auto& to) {
        if (from != notSet)
            to = from;
    };
    take(column.Align, HA_DEFAULT, cell.Align);
    take(column.Bgcolor, kHTMLNoColor, cell.Bgcolor);
    take(column.Border, kHTMLNotSet, cell.Border);
    take(column.Bordercolor, kHTMLNoColor, cell.Bordercolor);
    take(column.Colspan, kHTMLNotSet, cell.Colspan);
    // Nowrap has no not-set value, so it is copied as it stands.
    cell.Nowrap = column.Nowrap;
    take(column.Rowspan, kHTMLNotSet, cell.Rowspan);
    take(column.Valign, HA_DEFAULT, cell.Valign);
    take(column.Width, kHTMLNotSet, cell.Width);
    ApplyFont(column.FontProps, cell.FontProps);
}

void AppendGridParams(const THTMLGridProps& grid, QByteArray& out) {
    TWriter w(out);
    // Not set writes a bare BORDER, kHTMLNoBorder writes nothing, and any other value writes
    // BORDER=n.
    if (grid.Border == kHTMLNotSet)
        w << "BORDER ";
    else if (grid.Border != kHTMLNoBorder)
        w << "BORDER=" << grid.Border;
    const auto number = [&w](std::string_view name, int value) {
        if (value != kHTMLNotSet)
            w << name << value;
    };
    number(" CELLSPACING=", grid.Cellspacing);
    number(" CELLPADDING=", grid.Cellpadding);
    number(" WIDTH=", grid.Width);
    number(" HEIGHT=", grid.Height);
    // Centring is the CENTER element around the table.
    if (grid.Align != HA_CENTER)
        w.Align(" ALIGN=", grid.Align);
    if (grid.Bgcolor != kHTMLNoColor)
        w.ColorAttribute(" BGCOLOR=", grid.Bgcolor);
    if (grid.Bordercolor != kHTMLNoColor)
        w.ColorAttribute(" BORDERCOLOR=", grid.Bordercolor);
}

// The attributes of a TD element; the border only where it differs from the table's.
void WriteCellAttributes(TWriter& w, const THTMLCellProps& cell, const THTMLGridProps& grid) {
    // A cell whose border equals the table's inherits it. Otherwise, not set is spelled as 1 and
    // no border as 0.
    if (cell.Border != grid.Border) {
        if (cell.Border == kHTMLNoBorder)
            w << " BORDER=0";
        else if (cell.Border == kHTMLNotSet)
            w << " BORDER=1";
        else
            w << " BORDER=" << cell.Border;
    }
    if (cell.Colspan != kHTMLNotSet)
        w << " COLSPAN=" << cell.Colspan;
    if (cell.Rowspan != kHTMLNotSet)
        w << " ROWSPAN=" << cell.Rowspan;
    if (cell.Nowrap)
        w << " NOWRAP";
    if (cell.Width != kHTMLNotSet)
        w << " WIDTH=" << cell.Width;
    w.Align(" ALIGN=", cell.Align);
    if (cell.Bgcolor != kHTMLNoColor)
        w.ColorAttribute(" BGCOLOR=", cell.Bgcolor);
    if (cell.Bordercolor != kHTMLNoColor)
        w.ColorAttribute(" BORDERCOLOR=", cell.Bordercolor);
}

} // namespace

THTMLGrid::THTMLGrid() {
    // TextBlock leaves out the H element only for HN_NO_HEADER, so these levels apply unless
    // changed.
    fCaptionProps.HNumber = HN_4;
    fPrefaceProps.HNumber = HN_5;
    fPSProps.HNumber = HN_6;
}

THTMLGrid::~THTMLGrid() = default;

void THTMLGrid::SetColCount(int value) {
    // A negative count is taken as 0.
    const std::size_t count = static_cast<std::size_t>(std::max(value, 0));
    fColProps.resize(count);
    // Column properties already set survive a resize, and only new slots get fresh defaults; every
    // row text is cleared.
    for (auto& props : fColProps)
        if (!props)
            props = std::make_unique<THTMLColProps>();
    fRowData.assign(count, QString());
}

const QString& THTMLGrid::GetValue(int index) const {
    static const QString empty;
    // An index out of range yields a shared empty string instead of failing; SetValue likewise
    // ignores a bad index.
    return index >= 0 && index < static_cast<int>(fRowData.size()) ? fRowData[static_cast<std::size_t>(index)]
                                                                   : empty;
}

void THTMLGrid::SetValue(int index, const QString& value) {
    if (index >= 0 && index < static_cast<int>(fRowData.size()))
        fRowData[static_cast<std::size_t>(index)] = value;
}

THTMLColProps* THTMLGrid::GetColProps(int index) const {
    // Gives nullptr for an index outside the columns.
    return index >= 0 && index < ColCount() ? fColProps[static_cast<std::size_t>(index)].get() : nullptr;
}

QString THTMLGrid::GridParamString() const {
    QByteArray params;
    AppendGridParams(fGridProps, params);
    // The parameters hold only ASCII markup and numbers, so decoding them as Latin-1 is exact.
    return QString::fromLatin1(params);
}

void THTMLGrid::DoNeedData(bool& isLast) {
    // With no callback, or a callback that leaves the flag set, the grid writes a single row.
    isLast = true;
    if (fOnNeedData)
        fOnNeedData(*this, fParam, isLast, fCurRowProps);
}

void THTMLGrid::Render() {
    fData.resize(0); // keeps the buffer of an earlier page
    TWriter w(fData);
    if (fIsNewDoc) {
        w.Line("<HTML>");
        w.Line("<HEAD>");
        w << "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=";
        // The charset goes through the same escaping as any other text.
        w.Text(fCharset);
        w.Line("\">");
        w << "<TITLE>";
        w.Text(fTitle);
        w.Line("</TITLE>");
        w.Line("</HEAD>");
        w.Line("<BODY>");
    }
    if (!fPreface.isEmpty())
        w.TextBlock(fPreface, fPrefaceProps, "P", false);
    // Centring wraps the table in CENTER; AppendGridParams leaves that alignment out of ALIGN.
    const bool centred = fGridProps.Align == HA_CENTER;
    if (centred)
        w.Line("<CENTER>");
    w << "<TABLE ";
    // Appended straight to fData, the same buffer w writes to, so the attributes land between
    // "<TABLE " and ">".
    AppendGridParams(fGridProps, fData);
    w.Line(">");
    if (!fCaption.isEmpty())
        w.TextBlock(fCaption, fCaptionProps, "CAPTION", true);

    fCurRowNumber = 0;
    // The flag is tested only after the row is written, so the row that DoNeedData marks as last
    // is still output. fCurRowNumber counts the rows from 0.
    for (bool isLast = false; !isLast; ++fCurRowNumber) {
        // Reset before each call, so one row's colours and font do not carry into the next.
        fCurRowProps = THTMLRowProps();
        DoNeedData(isLast);
        w << "<TR ";
        // Row colours are written only where they differ from the table's.
        if (fCurRowProps.Bgcolor != fGridProps.Bgcolor)
            w.ColorAttribute(" BGCOLOR=", fCurRowProps.Bgcolor);
        if (fCurRowProps.Bordercolor != fGridProps.Bordercolor)
            w.ColorAttribute(" BORDERCOLOR=", fCurRowProps.Bordercolor);
        w.Align(" VALIGN=", fCurRowProps.VAlign);
        w.Line(">");
        for (int col = 0; col < ColCount(); ++col) {
            THTMLCellProps& cell = fCurCellProps;
            // Each cell starts from defaults, takes the row's font, then the column's set fields,
            // then the callback's changes; each later step wins.
            cell = THTMLCellProps();
            cell.FontProps = fCurRowProps.FontProps;
            ApplyColumn(fColProps[static_cast<std::size_t>(col)]->ColProps, cell);
            if (fOnNeedCellProps)
                fOnNeedCellProps(*this, col, cell);

            w << "<TD ";
            WriteCellAttributes(w, cell, fGridProps);
            w << ">";
            w.FontOpening(cell.FontProps);
            w.EndLine();

            const QStringView text = Trimmed(GetValue(col));
            // A cell that is blank after trimming gets &nbsp;, so no TD is written empty.
            if (text.isEmpty())
                w << "&nbsp;";
            else
                w.Text(text);
            w.EndLine();

            w.FontClosing(cell.FontProps);
            w.Line("</TD>");
        }
        w.Line("</TR>");
    }

    w.Line("</TABLE>");
    if (centred)
        w.Line("</CENTER>");
    if (!fPS.isEmpty())
        w.TextBlock(fPS, fPSProps, "P", false);
    // A fragment (fIsNewDoc false) gets neither the head nor the closing BODY and HTML tags.
    if (fIsNewDoc) {
        w.Line("</BODY>");
        w.Line("</HTML>");
    }
}

void THTMLGrid::SaveToFile(const QString& fileName) {
    // An empty name writes nothing and raises nothing.
    if (fileName.isEmpty())
        return;
    // The page is complete in memory before the file is touched.
    Render();
    // Opening, writing or committing can raise EExportError; without Commit the temporary file is
    // dropped and any older file of that name stays.
    TExportFile file(fileName);
    file.Write(fData);
    file.Commit();
}

void THTMLGrid::SaveToStream(QByteArray* stream) {
    // A null stream returns before rendering, so fData keeps the previous page.
    if (!stream)
        return;
    Render();
    *stream = fData;
}
