/*
 * Turns millimetre positions into device units through the origin and dots per millimetre, and
 * draws ruled lines and cell texts with a painter. Text narrows a line horizontally to fit its
 * cell, TextLines stacks such lines, and WrappedText wraps, then shrinks the font, then squeezes.
 * The current font and pen width are cached so runs of cells in one style set the painter once;
 * code that sets the painter's font directly must clear the font cache.
 */
#include "formcanvas.h"

#include "formfont.h"

#include <QPainter>
#include <QPen>

#include <algorithm>

namespace {

// Texts keep this far from the left and right sides of their cells.
constexpr double kPaddingMm = 0.6;
// A narrowed text keeps at least this share of its height, so that it stays readable.
constexpr double kLeastHeightShare = 0.7;
// A wrapped text shrinks in these steps down to this share of its font before it squeezes.
constexpr double kShrinkStepPoints = 0.5;
constexpr double kLeastFontShare = 0.6;

// Half a device unit of slack absorbs rounding in the measured bounds.
bool Fits(const QFontMetricsF& metrics, const QRectF& room, int flags, const QString& text) {
    const QRectF bounds = metrics.boundingRect(room, flags, text);
    return bounds.width() <= room.width() + 0.5 && bounds.height() <= room.height() + 0.5;
}

} // namespace

TFormCanvas::TFormCanvas(QPainter& painter, QPointF origin, double dotsPerMm)
    : fPainter(painter), fOrigin(origin), fDotsPerMm(dotsPerMm) {}

// For example origin (100, 50) and 10 dots per millimetre give At(2, 3) = (120, 80).
QPointF TFormCanvas::At(double xMm, double yMm) const {
    return fOrigin + QPointF(Mm(xMm), Mm(yMm));
}

QRectF TFormCanvas::Rect(double leftMm, double topMm, double widthMm, double heightMm) const {
    return {At(leftMm, topMm), QSizeF(Mm(widthMm), Mm(heightMm))};
}

QLineF TFormCanvas::HLine(double leftMm, double rightMm, double yMm) const {
    return {At(leftMm, yMm), At(rightMm, yMm)};
}

QLineF TFormCanvas::VLine(double xMm, double topMm, double bottomMm) const {
    return {At(xMm, topMm), At(xMm, bottomMm)};
}

// Compares by address only, so it is right only while fFont matches what the painter holds.
void TFormCanvas::Use(const TFormFont& font) {
    if (fFont == &font)
        return;
    fPainter.setFont(font.Font());
    fFont = &font;
}

void TFormCanvas::Text(TFormFont& font, const QRectF& cell, const QString& text, Qt::Alignment align) {
    if (text.isEmpty())
        return;
    const double padding = Mm(kPaddingMm);
    // The room never drops below one padding width, so the scale stays positive. Example at 10
    // dots per millimetre: a 20 mm cell is 200 units, padding 6, room 188; a text 235 wide gets
    // scaleX 0.8 and scaleY 0.8, while one 400 wide gets scaleX 0.47 and scaleY held at 0.7.
    const double room = std::max(cell.width() - 2 * padding, Mm(kPaddingMm));
    const double width = font.Width(text);
    const double scaleX = width > room ? room / width : 1.0;
    const double scaleY = std::max(scaleX, kLeastHeightShare);
    const double drawnWidth = width * scaleX;

    double x = cell.center().x() - drawnWidth / 2;
    if (align & Qt::AlignLeft)
        x = cell.left() + padding;
    else if (align & Qt::AlignRight)
        x = cell.right() - padding - drawnWidth;
    // Centred on the height of capitals and digits, which is what the eye centres.
    const QFontMetricsF& metrics = font.Metrics();
    double baseline = cell.center().y() + metrics.capHeight() * scaleY / 2;
    if (align & Qt::AlignTop)
        baseline = cell.top() + metrics.ascent() * scaleY;
    else if (align & Qt::AlignBottom)
        baseline = cell.bottom() - metrics.descent() * scaleY;

    Use(font);
    if (scaleX == 1.0) {
        fPainter.drawText(QPointF(x, baseline), text);
        return;
    }
    // Translating to the baseline before scaling keeps the text's start point fixed while it is
    // narrowed; save and restore undo the transform.
    fPainter.save();
    fPainter.translate(x, baseline);
    fPainter.scale(scaleX, scaleY);
    fPainter.drawText(QPointF(0, 0), text);
    fPainter.restore();
}

void TFormCanvas::TextLines(TFormFont& font, const QRectF& cell, const QStringList& lines,
                            Qt::Alignment align) {
    // The block is lines times line spacing high; each line gets a strip one pitch high, centred
    // vertically in it, with only the horizontal alignment passed on. Example: three lines of
    // pitch 40 centred on y 200 start at 140, 180 and 220.
    const double pitch = font.Metrics().lineSpacing();
    const double height = pitch * static_cast<double>(lines.size());
    double top = cell.center().y() - height / 2;
    if (align & Qt::AlignTop)
        top = cell.top();
    else if (align & Qt::AlignBottom)
        top = cell.bottom() - height;
    const Qt::Alignment across = align & Qt::AlignHorizontal_Mask;
    for (const QString& line : lines) {
        Text(font, QRectF(cell.left(), top, cell.width(), pitch), line, across | Qt::AlignVCenter);
        top += pitch;
    }
}

void TFormCanvas::WrappedText(TFormFont& font, const QRectF& cell, const QString& text, Qt::Alignment align) {
    if (text.isEmpty())
        return;
    const double padding = Mm(kPaddingMm);
    // Inset by the padding at the sides and half of it at top and bottom.
    const QRectF room = cell.adjusted(padding, padding / 2, -padding, -padding / 2);
    const int flags = static_cast<int>(align) | Qt::TextWordWrap;
    // The usual text fits in the form's own font; only a long one costs further measuring.
    if (Fits(font.Metrics(), room, flags, text)) {
        Use(font);
        fPainter.drawText(room, flags, text);
        return;
    }
    QFont smaller = font.Font();
    const double least = smaller.pointSizeF() * kLeastFontShare;
    // The painter's font is set directly below, so the cache is cleared to make the next Use set
    // it again.
    fFont = nullptr;
    // Example: a 10 pt font tries 9.5, 9.0 and so on down to 6.0, the least share.
    for (double points = smaller.pointSizeF() - kShrinkStepPoints; points >= least;
         points -= kShrinkStepPoints) {
        smaller.setPointSizeF(points);
        if (Fits(QFontMetricsF(smaller, fPainter.device()), room, flags, text)) {
            fPainter.setFont(smaller);
            fPainter.drawText(room, flags, text);
            return;
        }
    }
    // Still too long: broken anywhere in the smallest font and, if need be, squeezed to the height.
    smaller.setPointSizeF(least);
    const int anywhere = static_cast<int>(align) | Qt::TextWrapAnywhere;
    const QRectF bounds = QFontMetricsF(smaller, fPainter.device()).boundingRect(room, anywhere, text);
    // Example: room 100 high and bounds 125 give squeeze 0.8; the drawing rectangle is 125 high
    // and scales to exactly the room.
    const double squeeze = std::min(1.0, room.height() / std::max(bounds.height(), 1.0));
    fPainter.save();
    fPainter.setFont(smaller);
    fPainter.translate(room.topLeft());
    fPainter.scale(1, squeeze);
    fPainter.drawText(QRectF(0, 0, room.width(), room.height() / squeeze), anywhere, text);
    fPainter.restore();
}

void TFormCanvas::Lines(std::span<const QLineF> lines, double widthMm) {
    // fPenMm starts at -1, so the first call always sets the pen; square caps make joined lines
    // meet cleanly at corners.
    if (fPenMm != widthMm) {
        fPainter.setPen(QPen(Qt::black, Mm(widthMm), Qt::SolidLine, Qt::SquareCap));
        fPenMm = widthMm;
    }
    fPainter.drawLines(lines.data(), static_cast<int>(lines.size()));
}
