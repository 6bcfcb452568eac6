/*
 * Builds the holiday reaction dialog over a TReactionEditor, with a name tab and one tab for each
 * entry of kDayTabs. Each day tab has a radio group with every TReactionAction, a masked time
 * field beside the actions that take a time, and a button that opens TfmReactionScheduleDialog on
 * that day's schedule. The constructor fills every day from the editor through ShowDay, and
 * UpdateDay enables only the chosen action's time field and, where the action uses one, the
 * schedule button. Times are checked when the chosen time field loses focus (FocusChanged) and
 * again in accept, which writes the name, asks CheckCanClose and reads each day with ReadDay.
 * fChecking stops the focus moves caused by showing an error from starting a second check.
 */
#include "reactiondialog.h"

#include "dialogbuttons.h"
#include "reactionscheduledialog.h"
#include "timetext.h"
#include "uihelpers.h"
#include "zentroperror.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The maximum length of the name field.
constexpr int kNameLength = 30;

// Ties a day kind to its tab caption and to the prefix of its controls' object names. For example,
// "Before" gives "BeforeTab" and "BeforeAction3".
struct TDayTab {
    TReactionDayKind Kind;
    const char* Caption;
    const char* Prefix; // of the controls' object names
};

// The tabs of the kinds of day, in the order the dialog shows them.
constexpr std::array<TDayTab, kReactionDayKinds> kDayTabs{{
    {rdBefore, "Предпраздничный день", "Before"},
    {rdHoliday, "Праздничный день", "Holiday"},
    {rdAfter, "Послепраздничный день", "After"},
}};

// A linear search; an unknown kind falls back to the first tab, so callers always get an entry.
const TDayTab& DayTab(TReactionDayKind kind) {
    for (const TDayTab& tab : kDayTabs)
        if (tab.Kind == kind)
            return tab;
    return kDayTabs.front();
}

// Joins the prefix and the name, and appends the item number when item is 0 or more. For example,
// ("Holiday", "Time", 2) gives "HolidayTime2".
QString Named(const char* prefix, const char* name, int item = -1) {
    QString text = QString::fromLatin1(prefix) + QString::fromLatin1(name);
    return item < 0 ? text : text + QString::number(item);
}

} // namespace

TfmReactionDialog::TfmReactionDialog(TReactionEditor& editor, QWidget* parent)
    : QDialog(parent), fEditor(editor) {
    setObjectName(QStringLiteral("ReactionDialog"));
    setWindowTitle(Tr("Настройка реакции на праздничный день"));
    setAccessibleName(editor.Caption());

    auto* column = new QVBoxLayout(this);
    fTabs = new QTabWidget(this);
    fTabs->setObjectName(QStringLiteral("ReactionTabs"));
    fTabs->setAccessibleName(Tr("Настройка реакции"));
    // The four captions stay readable: the dialog is as wide as its tabs, with no scroll arrows.
    fTabs->setUsesScrollButtons(false);
    fTabs->addTab(BuildGeneralTab(), Tr("Общие"));
    // The general tab stays at index 0, which accept relies on when it returns to the name.
    for (const TDayTab& tab : kDayTabs)
        fTabs->addTab(BuildDayTab(tab.Kind), Tr(tab.Caption));
    column->addWidget(fTabs, 1);
    auto* buttons = new TEnterCancelHelpButtons(*this, HelpContext);
    NameReactionDialogButtons(*buttons);
    // Kept so that FocusChanged skips the check when the focus moves to Cancel, letting the
    // operator leave with an unreadable time.
    fCancel = buttons->Cancel();
    column->addWidget(buttons);

    // This runs once every tab exists: checking a radio fires idToggled, whose UpdateDay uses that
    // day's fields and button.
    for (const TDayTab& tab : kDayTabs)
        ShowDay(tab.Kind);
    // focusChanged is an application-wide signal, hence the disconnect in the destructor. It is
    // connected after the days are filled, and the first setFocus arrives with no old widget, so
    // it is ignored.
    connect(qApp, &QApplication::focusChanged, this, &TfmReactionDialog::FocusChanged);
    fName->setFocus();
}

// The controls, destroyed after this, move the focus as they go: the check must not run on a
// dialog that is half gone.
TfmReactionDialog::~TfmReactionDialog() {
    disconnect(qApp, &QApplication::focusChanged, this, &TfmReactionDialog::FocusChanged);
}

QWidget* TfmReactionDialog::BuildGeneralTab() {
    auto* tab = new QWidget(fTabs);
    tab->setObjectName(QStringLiteral("GeneralTab"));
    auto* column = new QVBoxLayout(tab);
    auto* label = new QLabel(Tr("Название реакции:"), tab);
    label->setObjectName(QStringLiteral("NameLabel"));
    label->setAccessibleName(label->text());
    fName = new QLineEdit(fEditor.Name(), tab);
    fName->setObjectName(QStringLiteral("NameEdit"));
    fName->setAccessibleName(Tr("Название реакции"));
    fName->setMaxLength(kNameLength);
    label->setBuddy(fName);
    column->addWidget(label);
    column->addWidget(fName);
    column->addStretch(1);
    return tab;
}

QWidget* TfmReactionDialog::BuildDayTab(TReactionDayKind kind) {
    const char* prefix = DayTab(kind).Prefix;
    // fDays is indexed by the kind itself. Each radio's id is the action's number, so checkedId
    // casts straight back to a TReactionAction.
    TDayControls& day = fDays[kind];
    day.Tab = new QWidget(fTabs);
    day.Tab->setObjectName(Named(prefix, "Tab"));
    auto* column = new QVBoxLayout(day.Tab);
    auto* box = new QGroupBox(Tr("Действия"), day.Tab);
    box->setObjectName(Named(prefix, "ActionsBox"));
    box->setAccessibleName(Tr("Действия"));
    auto* grid = new QGridLayout(box);
    day.Actions = new QButtonGroup(box);
    for (int item = 0; item < kReactionActionCount; ++item) {
        const auto action = static_cast<TReactionAction>(item);
        auto* radio = new QRadioButton(ReactionActionText(action), box);
        radio->setObjectName(Named(prefix, "Action", item));
        radio->setAccessibleName(radio->text());
        day.Actions->addButton(radio, item);
        grid->addWidget(radio, item, 0);
        if (ReactionActionUsesTime(action)) {
            auto* field = new QLineEdit(box);
            field->setObjectName(Named(prefix, "Time", item));
            field->setAccessibleName(radio->text());
            // An optional and a required hour digit, the colon and two minute digits.
            field->setInputMask(QStringLiteral("09:99"));
            // Shown until ShowDay writes the stored time. The blank leads the optional hour digit.
            field->setText(QStringLiteral(" 0:00"));
            field->setMaximumWidth(70);
            grid->addWidget(field, item, 1);
            day.Times[item] = field;
        }
    }
    grid->setColumnStretch(0, 1);
    column->addWidget(box);
    day.Schedule = new QPushButton(Tr("Настроить расписание..."), day.Tab);
    day.Schedule->setObjectName(Named(prefix, "ScheduleButton"));
    day.Schedule->setAccessibleName(Tr("Настроить расписание"));
    // Not auto-default, so that when it has focus it does not take Enter away from the OK button.
    day.Schedule->setAutoDefault(false);
    auto* row = new QHBoxLayout;
    row->addWidget(day.Schedule);
    row->addStretch(1);
    column->addLayout(row);
    column->addStretch(1);
    // idToggled fires for the button being unchecked and for the one being checked; only the
    // checked call updates, once per change.
    connect(day.Actions, &QButtonGroup::idToggled, this, [this, kind](int, bool checked) {
        if (checked)
            UpdateDay(kind);
    });
    connect(day.Schedule, &QPushButton::clicked, this, [this, kind] { EditSchedule(kind); });
    return day.Tab;
}

void TfmReactionDialog::ShowDay(TReactionDayKind kind) {
    const TReactionDay& source = fEditor.Day(kind);
    TDayControls& day = fDays[kind];
    // The stored time stands in every time field of the day, whichever action uses it.
    for (QLineEdit* field : day.Times)
        if (field)
            field->setText(MinutesToStr(source.Time));
    // Checking an already checked button emits nothing, so the explicit UpdateDay covers that
    // case.
    day.Actions->button(source.Action)->setChecked(true);
    UpdateDay(kind);
}

void TfmReactionDialog::UpdateDay(TReactionDayKind kind) {
    TDayControls& day = fDays[kind];
    // For example, with action 3 chosen only Times[3] stays enabled, and every other existing
    // field is disabled.
    const auto action = static_cast<TReactionAction>(day.Actions->checkedId());
    for (int item = 0; item < kReactionActionCount; ++item)
        if (day.Times[item])
            day.Times[item]->setEnabled(item == action);
    day.Schedule->setEnabled(ReactionActionUsesSchedule(action));
}

QLineEdit* TfmReactionDialog::ChosenTimeField(TReactionDayKind kind) const {
    const TDayControls& day = fDays[kind];
    const int item = day.Actions->checkedId();
    // checkedId is -1 when nothing is checked. Both that and an action without a field give
    // nullptr.
    return item >= 0 && item < kReactionActionCount ? day.Times[item] : nullptr;
}

void TfmReactionDialog::EditSchedule(TReactionDayKind kind) {
    // The dialog works on the editor's day schedule and writes it only when accepted, so its
    // result needs no handling here.
    TfmReactionScheduleDialog dialog(fEditor.Day(kind).Schedule(), Tr(DayTab(kind).Caption), this);
    dialog.exec();
}

void TfmReactionDialog::FocusChanged(QWidget* old, QWidget* now) {
    // Returns when a check is already running, when the focus comes from or goes outside the
    // application, when it goes to Cancel, or when it moves outside this dialog.
    if (fChecking || !old || !now || now == fCancel || !isAncestorOf(now))
        return;
    for (const TDayTab& tab : kDayTabs) {
        QLineEdit* field = ChosenTimeField(tab.Kind);
        // Only the chosen field of each day that just lost the focus is checked. The parsed value
        // is discarded; only the exception matters.
        if (field != old)
            continue;
        // The message box and setFocus move the focus again, and fChecking keeps those moves from
        // re-entering the check.
        fChecking = true;
        try {
            ReactionTimeFromText(field->displayText());
        } catch (const EZentropError& error) {
            ShowErrorMessage(error);
            field->setFocus();
        }
        fChecking = false;
    }
}

void TfmReactionDialog::ReadDay(TReactionDayKind kind) {
    TReactionDay& target = fEditor.Day(kind);
    // The action is written first. The time is written only when the chosen action has a field, so
    // the other actions keep the stored time.
    target.Action = static_cast<TReactionAction>(fDays[kind].Actions->checkedId());
    if (QLineEdit* field = ChosenTimeField(kind))
        target.Time = ReactionTimeFromText(field->displayText());
}

void TfmReactionDialog::accept() {
    // The trimmed name goes into the editor before CheckCanClose, which is what judges it.
    fEditor.SetName(fName->text().trimmed());
    if (!fEditor.CheckCanClose()) {
        fTabs->setCurrentIndex(0);
        fName->setFocus();
        return;
    }
    // Days are read in tab order. Days before the failing one stay written into the editor even
    // though the dialog stays open.
    for (const TDayTab& tab : kDayTabs) {
        try {
            ReadDay(tab.Kind);
        } catch (const EZentropError& error) {
            // Switching tabs, the message box and setFocus all move the focus, and fChecking stops
            // FocusChanged from reporting the same error a second time.
            fChecking = true;
            fTabs->setCurrentWidget(fDays[tab.Kind].Tab);
            ShowErrorMessage(error);
            ChosenTimeField(tab.Kind)->setFocus();
            fChecking = false;
            return;
        }
    }
    QDialog::accept();
}
