#pragma once

#include "tablemodel.h"

class TRowMarks;

// The people picker's grid model: the people table as the report grids show it, with the marked
// rows drawn bold in the marking colour and described as marked to screen readers.
class TPeopleMarksModel : public TTableModel {
    Q_OBJECT
public:
    // marks is not owned and must outlive the model.
    explicit TPeopleMarksModel(const TRowMarks& marks, QObject* parent = nullptr);

    // Redraws the rows after the marks changed.
    void MarksChanged();

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    static QColor MarkColor() { return {255, 196, 140}; }

private:
    const TRowMarks& fMarks;
};
