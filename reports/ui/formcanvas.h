#pragma once

#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <span>

class QPainter;
class TFormFont;

// Draws a paper form onto a painter's device in millimetres from the form's top left corner: ruled
// lines and the texts of its cells. A text wider than its cell is narrowed, and past a point also
// made smaller, until it fits: a form people sign never loses a character silently.
class TFormCanvas {
public:
    // origin: the form's top left corner in device units; dotsPerMm: the device's resolution.
    TFormCanvas(QPainter& painter, QPointF origin, double dotsPerMm);

    double Mm(double mm) const { return mm * fDotsPerMm; }
    QPointF At(double xMm, double yMm) const;
    QRectF Rect(double leftMm, double topMm, double widthMm, double heightMm) const;
    QLineF HLine(double leftMm, double rightMm, double yMm) const;
    QLineF VLine(double xMm, double topMm, double bottomMm) const;

    // text on one line inside cell (device units), placed by align (left, centred or right; top,
    // centred or bottom), kept clear of the cell's sides.
    void Text(TFormFont& font, const QRectF& cell, const QString& text,
              Qt::Alignment align = Qt::AlignCenter);
    // Lines of text one under the other, the group placed in cell by align like Text.
    void TextLines(TFormFont& font, const QRectF& cell, const QStringList& lines,
                   Qt::Alignment align = Qt::AlignCenter);
    // text broken at word boundaries to the cell's width, the font made smaller while it does not
    // fit the cell's height.
    void WrappedText(TFormFont& font, const QRectF& cell, const QString& text,
                     Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);
    // Straight lines widthMm thick, drawn in one go.
    void Lines(std::span<const QLineF> lines, double widthMm);

private:
    void Use(const TFormFont& font);

    QPainter& fPainter;
    QPointF fOrigin;
    double fDotsPerMm;
    // What the painter holds now, so that a run of cells in one font sets it once.
    const TFormFont* fFont = nullptr;
    double fPenMm = -1;
};
