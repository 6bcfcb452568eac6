/*
 * Shows a work group's schedule as a month calendar and runs create, edit and clear on the
 * selected days. Moving to another month runs ShowMonth, which reads the month's marks into fMarks
 * and the calendar and then calls UpdateActions. A change of selection calls UpdateActions alone,
 * which enables the buttons and context menu from fMarks and the selection. Create, edit and clear
 * all go through RunChange with the selected period, then read the information text and marks
 * again. An EWorkGroupError from a change is treated as the group being gone: a message is shown
 * and the page asks to be closed.
 */
#include "schedulepage.h"

#include "clock.h"
#include "dialogbuttons.h"
#include "messagebox.h"
#include "monthmap.h"
#include "scheduleclearingdialog.h"
#include "schedulecreatedialog.h"
#include "scheduleperiod.h"
#include "timetext.h"
#include "translation.h"
#include "uihelpers.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <exception>

namespace {

// The year spin box's range.
constexpr int kMinYear = 2000;
constexpr int kMaxYear = 3000;
// Shared by the calendar and the legend so their colours match.
const QColor kWorkingDay(176, 176, 176);
const QColor kFreeDay(Qt::white);

// A square of the legend in a day's colour, framed like the calendar's cells.
QLabel* LegendSquare(QWidget* parent, const QColor& color, const QString& name) {
    // The square is one text line high; the pixmap is made ratio times larger and marked with that
    // ratio, so at ratio 2 and side 16 it holds 32×32 pixels shown at 16×16.
    const int side = parent->fontMetrics().height();
    const qreal ratio = parent->devicePixelRatioF();
    QPixmap pixmap(QSize(side, side) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(color);
    QPainter painter(&pixmap);
    painter.setPen(parent->palette().color(QPalette::Mid));
    // side - 1 keeps the 1-pixel frame inside the pixmap: a 16-wide square is framed from pixel 0
    // to 15.
    painter.drawRect(0, 0, side - 1, side - 1);
    auto* square = new QLabel(parent);
    square->setObjectName(name);
    square->setPixmap(pixmap);
    return square;
}

} // namespace

TfrSchedulePage::TfrSchedulePage(TFbStatement* statement, int groupId, TScheduleAction editSchedule,
                                 std::function<void()> requestClose, QWidget* parent,
                                 TReloadAfterConflict reload)
    : QWidget(parent), fSchedule(statement), fEditSchedule(std::move(editSchedule)),
      fRequestClose(std::move(requestClose)) {
    setObjectName(QStringLiteral("SchedulePage"));
    setAccessibleName(Tr("Расписание рабочей группы"));
    // The reload handler is set before Load.
    fSchedule.SetReloadAfterConflict(std::move(reload));
    // If Load throws, the page is never built; OpenSchedulePage shows the error.
    fSchedule.Load(groupId);

    fMap = new TMonthMap(this);
    fMap->SetSetColor(kWorkingDay);
    fMap->SetEmptyColor(kFreeDay);
    fMap->SetDateColor(Qt::black);
    fMap->SetSelColor(Qt::blue);
    fMap->setAccessibleName(Tr("Календарь расписания"));

    fInformation = new QLabel(this);
    fInformation->setObjectName(QStringLiteral("InformationLabel"));
    fInformation->setWordWrap(true);
    fInformation->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* grid = new QGridLayout(this);
    grid->addWidget(BuildMonthRow(), 0, 0, 1, 3);
    grid->addWidget(fMap, 1, 0, Qt::AlignTop | Qt::AlignLeft);
    grid->addWidget(BuildButtons(), 1, 1, Qt::AlignTop);
    grid->addWidget(BuildLegend(), 2, 0, 1, 3);
    grid->addWidget(fInformation, 3, 0, 1, 3);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(4, 1);
    BuildMenu();
    setTabOrder(fYear, fMap);
    setTabOrder(fMap, fCreate);

    connect(fMap, &TMonthMap::SelChanged, this, &TfrSchedulePage::UpdateActions);
    // The calendar supplies the point where the menu pops up.
    connect(fMap, &TMonthMap::ContextMenuRequested, this, [this](QPoint where) { fMenu->popup(where); });
    connect(fMap, &TMonthMap::DayDoubleClicked, this, [this] {
        // A double-click edits only when fEdit is enabled, so it follows the same rules as the
        // button.
        if (fEdit->isEnabled())
            EditSchedule();
    });

    // The page opens on the current month.
    const QDate today = TClock::Now().date();
    ShowInformation();
    ShowMonth(today.year(), today.month());
}

TfrSchedulePage::~TfrSchedulePage() = default;

QWidget* TfrSchedulePage::BuildMonthRow() {
    auto* area = new QWidget(this);
    auto* row = new QHBoxLayout(area);
    row->setContentsMargins(0, 0, 0, 0);
    fMonth = new QComboBox(area);
    fMonth->setObjectName(QStringLiteral("MonthCombo"));
    fMonth->setAccessibleName(Tr("Месяц"));
    for (int month = 1; month <= 12; ++month)
        fMonth->addItem(TranslateText(MonthName(month)));
    fYear = new QSpinBox(area);
    fYear->setObjectName(QStringLiteral("YearSpin"));
    fYear->setAccessibleName(Tr("Год"));
    fYear->setRange(kMinYear, kMaxYear);
    auto* caption = new QLabel(Tr("Расписание на"), area);
    caption->setBuddy(fMonth);
    row->addWidget(caption);
    row->addWidget(fMonth);
    row->addWidget(fYear);
    row->addStretch(1);

    // The combo index is zero-based, so index 0 shows month 1.
    const auto shown = [this] { ShowMonth(fYear->value(), fMonth->currentIndex() + 1); };
    connect(fMonth, &QComboBox::currentIndexChanged, this, shown);
    connect(fYear, &QSpinBox::valueChanged, this, shown);
    return area;
}

QPushButton* TfrSchedulePage::ActionButton(QWidget* parent, const char* verb, const char* name) {
    // The button shows the verb and "расп." on two lines, while its accessible name gives the full
    // words on one.
    auto* button = new QPushButton(Tr(verb) + u'\n' + Tr("расп."), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAccessibleName(Tr(verb) + u' ' + Tr("расписание"));
    return button;
}

QWidget* TfrSchedulePage::BuildButtons() {
    auto* panel = new QWidget(this);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    fCreate = ActionButton(panel, "Создать", "CreateButton");
    fEdit = ActionButton(panel, "Изменить", "EditButton");
    fClear = ActionButton(panel, "Очистить", "ClearButton");
    auto* help = new QPushButton(Tr("Помощь"), panel);
    help->setObjectName(QStringLiteral("HelpButton"));
    BindHelpButton(*this, *help, HelpContext);
    SetHelpTopic(fCreate, htScheduleCreation); // F1 on "Создать расп." asks for the creation's topic
    for (QPushButton* button : {fCreate, fEdit, fClear, help})
        column->addWidget(button);
    column->addStretch(1);

    connect(fCreate, &QPushButton::clicked, this, &TfrSchedulePage::CreateSchedule);
    connect(fEdit, &QPushButton::clicked, this, &TfrSchedulePage::EditSchedule);
    connect(fClear, &QPushButton::clicked, this, &TfrSchedulePage::ClearSchedule);
    return panel;
}

QWidget* TfrSchedulePage::BuildLegend() {
    auto* area = new QWidget(this);
    area->setObjectName(QStringLiteral("Legend"));
    auto* row = new QHBoxLayout(area);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(Tr("Легенда:"), area));
    row->addWidget(LegendSquare(area, kFreeDay, QStringLiteral("FreeDaySquare")));
    row->addWidget(new QLabel(Tr("- выходной"), area));
    row->addSpacing(fontMetrics().height());
    row->addWidget(LegendSquare(area, kWorkingDay, QStringLiteral("WorkingDaySquare")));
    row->addWidget(new QLabel(Tr("- рабочий"), area));
    row->addStretch(1);
    return area;
}

void TfrSchedulePage::BuildMenu() {
    fMenu = new QMenu(this);
    fMenu->setObjectName(QStringLiteral("CalendarMenu"));
    // These menu actions are enabled and disabled together with the matching buttons in
    // UpdateActions.
    fEditAction = fMenu->addAction(Tr("&Изменить расписание"), this, &TfrSchedulePage::EditSchedule);
    fClearAction = fMenu->addAction(Tr("&Очистить расписание"), this, &TfrSchedulePage::ClearSchedule);
}

void TfrSchedulePage::ShowMonth(int year, int month) {
    {
        // Blocking both widgets keeps setting them from calling ShowMonth again through the lambda
        // in BuildMonthRow.
        const QSignalBlocker blockMonth(fMonth);
        const QSignalBlocker blockYear(fYear);
        fMonth->setCurrentIndex(month - 1);
        fYear->setValue(year);
    }
    fMap->SetYear(year);
    fMap->SetMonth(month);
    // A failed read is shown, but the month stays on screen and the actions are still updated.
    try {
        ReadMarks();
    } catch (const std::exception& error) {
        ShowErrorMessage(error);
    }
    UpdateActions();
}

void TfrSchedulePage::ReadMarks() {
    fMarks = fSchedule.MonthMarks(fMap->Year(), fMap->Month());
    // Days past the end of fMarks are cleared, so a short or empty result leaves no marks from the
    // previous month.
    for (int day = 0; day <= fMap->GetDayCount(); ++day)
        fMap->SetSetted(day, day < static_cast<int>(fMarks.size()) && fMarks[day]);
}

void TfrSchedulePage::ShowInformation() {
    // Windows line breaks become single newlines for the label.
    fInformation->setText(fSchedule.InformationText().replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void TfrSchedulePage::UpdateActions() {
    const int first = fMap->SelStart();
    // The last day is first + length - 1: a selection starting at 4 with length 3 covers 4 to 6.
    const TScheduleActions actions = ScheduleActions(fSchedule, fMarks, first, first + fMap->SelLength() - 1);
    // Editing also needs an edit action to have been supplied.
    const bool canEdit = actions.Edit && static_cast<bool>(fEditSchedule);
    fCreate->setEnabled(actions.Create);
    fEdit->setEnabled(canEdit);
    fEditAction->setEnabled(canEdit);
    fClear->setEnabled(actions.Clear);
    fClearAction->setEnabled(actions.Clear);
}

// SelStart is zero-based: start 4 with length 3 gives the 5th to the 7th of the month.
std::optional<TSchedulePeriod> TfrSchedulePage::SelectedPeriod() const {
    if (fMap->SelStart() < 0)
        return std::nullopt;
    const QDate first(fMap->Year(), fMap->Month(), fMap->SelStart() + 1);
    return TSchedulePeriod(first, first.addDays(fMap->SelLength() - 1));
}

// A vanished group makes Refresh return false and leaves the actions as they were; other
// exceptions pass to the caller.
bool TfrSchedulePage::Refresh() {
    try {
        fSchedule.Reload();
        ShowInformation();
        ReadMarks();
    } catch (const EWorkGroupError&) {
        return false;
    }
    UpdateActions();
    return true;
}

void TfrSchedulePage::RunChange(const TScheduleAction& change) {
    const std::optional<TSchedulePeriod> period = SelectedPeriod();
    // Nothing happens without a selected period or with an empty action, for example when no edit
    // action was supplied.
    if (!period || !change)
        return;
    try {
        change(fSchedule, *period, this);
        ShowInformation();
        ReadMarks();
    } catch (const EWorkGroupError&) {
        GroupGone();
        return;
    } catch (const std::exception& error) {
        // Any other error is shown and the actions are updated, even if the information text and
        // marks were not read again.
        ShowErrorMessage(error);
    }
    UpdateActions();
}

void TfrSchedulePage::GroupGone() {
    AppMessageBox(WorkGroupGoneText(), mbIconInformation);
    if (fRequestClose)
        fRequestClose();
}

void TfrSchedulePage::CreateSchedule() {
    RunChange(CreateScheduleAsking);
}

void TfrSchedulePage::EditSchedule() {
    RunChange(fEditSchedule);
}

void TfrSchedulePage::ClearSchedule() {
    RunChange(ClearScheduleAsking);
}

std::unique_ptr<TMainPage> OpenSchedulePage(const TPageContext& context, TScheduleAction editSchedule,
                                            TReloadAfterConflict reload) {
    try {
        // Any std::exception while building the page is shown, and nullptr is returned.
        return std::make_unique<TfrSchedulePage>(context.Statement, context.ID, std::move(editSchedule),
                                                 context.RequestClose, context.Area, std::move(reload));
    } catch (const std::exception& error) {
        ShowErrorMessage(error);
        return nullptr;
    }
}
