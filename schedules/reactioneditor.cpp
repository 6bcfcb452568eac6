/*
 * Maps holiday reaction actions to their stored code letters and radio texts, reads reaction time
 * fields, and loads and saves one reaction with its three per-day special schedules. Load fills
 * the editor from the W$SHORT_DAYS row, then from the W$SHORT_DAY_TIMES rows of each day kind.
 * Write checks the name and times, then updates or inserts the row. It then replaces the schedule
 * rows, writing only those of kinds whose action uses a schedule. kActions and kDayCodes are
 * indexed by the two enums, so their order must follow the enums.
 */
#include "reactioneditor.h"

#include "fbstatement.h"
#include "messagebox.h"
#include "timetext.h"
#include "translation.h"

using namespace TemplateSql;

namespace {

// One day in minutes: the exclusive upper bound of a reaction time, and the value that marks a
// time field that could not be read.
constexpr int kDay = 1440;

struct TActionInfo {
    char16_t Code;
    const char* Text;
};

// In the order of the editor's radio items.
constexpr TActionInfo kActions[kReactionActionCount] = {
    {u'N', "Нет"},
    {u'H', "Полный выходной"},
    {u'E', "Если заканчивают в этот день, закончить раньше на"},
    {u'L', "Если начинают в этот день, начать позже на"},
    {u'C', "Закрытие в"},
    {u'O', "Открытие в"},
    {u'V', "Если не выходной в этот день, использовать особое расписание"},
    {u'W', "Использовать особое расписание"},
    {u'I', "ВСТАВИТЬ день с особым расписанием"},
};

constexpr char16_t kDayCodes[kReactionDayKinds] = {u'B', u'A', u'H'};

// Guards the table lookup: a value outside 0 … kReactionActionCount − 1 throws ERangeError instead
// of reading past kActions.
const TActionInfo& ActionInfo(TReactionAction action) {
    if (action < 0 || action >= kReactionActionCount)
        throw ERangeError::InvalidIndex(action);
    return kActions[action];
}

QString TimeRequiredText() {
    return TranslateText(QStringLiteral("Требуется ввести время."));
}

} // namespace

QChar ReactionActionCode(TReactionAction action) {
    return ActionInfo(action).Code;
}

// Linear search over the codes. The null QChar that Load passes for an empty column matches none,
// so it also gives raNone.
TReactionAction ReactionActionOfCode(QChar code) {
    for (int i = 0; i < kReactionActionCount; ++i)
        if (kActions[i].Code == code.unicode())
            return static_cast<TReactionAction>(i);
    return raNone;
}

QString ReactionActionText(TReactionAction action) {
    return TranslateText(QString::fromUtf8(ActionInfo(action).Text));
}

bool ReactionActionUsesTime(TReactionAction action) {
    return action >= raEndEarlier && action <= raOpenAt;
}

bool ReactionActionUsesSchedule(TReactionAction action) {
    return action >= raSpecialIfWork;
}

int ReactionTimeFromText(QStringView text) {
    // Starts at kDay so that text StrToMinutes cannot read ends in the same error as a result of
    // 1440 or more.
    int minutes = kDay;
    try {
        minutes = StrToMinutes(text);
    } catch (const EConvertError&) {
    }
    if (minutes >= kDay)
        throw ETemplateError(TimeRequiredText());
    return minutes;
}

QChar ReactionDayCode(TReactionDayKind kind) {
    return kDayCodes[kind];
}

QString TReactionEditor::Caption() const {
    return TranslateText(fMode == emEdit ? QStringLiteral("Настройка реакции на праздник")
                                         : QStringLiteral("Настройка новой реакции на праздник"));
}

// fReactionId is set in every mode; for emAddCopy, Write later replaces it with the id of the
// inserted row.
void TReactionEditor::Load(TFbStatement& statement, int reactionId) {
    fReactionId = reactionId;
    Execute(statement,
            QStringLiteral("SELECT SD_NAME,SD_BEFORE,SD_BEFORE_TIME,SD_AFTER,SD_AFTER_TIME,SD_HOLIDAY,"
                           "SD_HOLIDAY_TIME from W$SHORT_DAYS where SD_ID=%1")
                .arg(reactionId));
    // With no row, the name and actions keep their previous values, but the schedule queries below
    // still run.
    if (!statement.Eof()) {
        fName = TrimRight(statement.Field(0).AsString());
        for (int kind = 0; kind < kReactionDayKinds; ++kind) {
            // Columns come in pairs after SD_NAME: kind k's code is column 1 + 2k and its time is
            // 2 + 2k. So rdAfter (1) reads SD_AFTER at 3 and SD_AFTER_TIME at 4.
            const QString code = statement.Field(1 + 2 * kind).AsString();
            fDays[kind].Action = ReactionActionOfCode(code.isEmpty() ? QChar() : code.front());
            fDays[kind].Time = statement.Field(2 + 2 * kind).AsInteger();
        }
    }
    statement.Close();

    for (int kind = 0; kind < kReactionDayKinds; ++kind) {
        TIntervalList& schedule = fDays[kind].Schedule();
        // Cleared first so that a repeated Load does not add to the intervals of an earlier one.
        schedule.Clear();
        Execute(statement, QStringLiteral("SELECT SDT_START,SDT_LENGTH,SDT_TYPE from W$SHORT_DAY_TIMES where "
                                          "(SDT_SD_ID=%1) and (SDT_DAY='%2')")
                               .arg(reactionId)
                               .arg(QChar(kDayCodes[kind])));
        for (; !statement.Eof(); statement.Next()) {
            const int start = statement.Field(0).AsInteger();
            try {
                // Rows hold start and length, while the list takes start and finish: start 480
                // with length 60 becomes 480 … 540.
                schedule.Add(start, start + statement.Field(1).AsInteger(),
                             static_cast<int16_t>(statement.Field(2).AsInteger()));
            } catch (const EZentropError&) {
                // A stored interval that does not fit one day is left out.
            }
        }
        statement.Close();
    }
}

QString TReactionEditor::NoNameText() {
    return TranslateText(QStringLiteral("Требуется ввести название реакции"));
}

bool TReactionEditor::CheckCanClose() const {
    return NameGiven(fName, NoNameText());
}

QString TReactionEditor::DuplicateNameText() {
    return TranslateText(QStringLiteral("Реакция с таким именем уже существует, измените имя."));
}

void TReactionEditor::Write(TFbStatement& statement) {
    RequireName(fName, NoNameText());
    // Checked before Begin, so a refusal runs no statement. A time action needs 0 … 1439, while
    // other actions pass because SavedTime gives them 0.
    for (const TReactionDay& day : fDays)
        if (day.SavedTime() < 0 || day.SavedTime() >= kDay)
            throw ETemplateError(TimeRequiredText());

    // The three actions and times fill %1 … %6 of either statement.
    const auto withActions = [this](const QString& sql) {
        QString text = sql;
        // QString::arg fills the lowest-numbered placeholder left, so each day takes the next two:
        // before %1/%2, after %3/%4, holiday %5/%6. The update's %7 is left for fReactionId.
        for (const TReactionDay& day : fDays)
            text = text.arg(ReactionActionCode(day.Action)).arg(day.SavedTime());
        return text;
    };
    // Only the name goes as the :SD_NAME parameter; codes, times and ids are written into the
    // statement text.
    const QString name = QStringLiteral("SD_NAME");
    Begin(statement);
    // One change: a failure leaves the stored reaction with its special schedules as it was.
    if (fMode == emEdit) {
        ExecuteNamed(
            statement,
            withActions(QStringLiteral("update W$SHORT_DAYS set SD_NAME=:SD_NAME,SD_BEFORE='%1',"
                                       "SD_BEFORE_TIME=%2,SD_AFTER='%3',SD_AFTER_TIME=%4,SD_HOLIDAY='%5',"
                                       "SD_HOLIDAY_TIME=%6 where SD_ID=%7"))
                .arg(fReactionId),
            name, fName);
        // Every schedule row of the reaction goes, including those of kinds whose action no longer
        // uses a schedule; the loop below writes back only the kinds that still do.
        Execute(statement,
                QStringLiteral("DELETE from W$SHORT_DAY_TIMES where SDT_SD_ID=%1").arg(fReactionId));
    } else {
        // The new id is read back by selecting on the name just inserted.
        fReactionId =
            InsertNamed(statement,
                        withActions(QStringLiteral("insert into W$SHORT_DAYS (SD_NAME,SD_BEFORE,"
                                                   "SD_BEFORE_TIME,SD_AFTER,SD_AFTER_TIME,SD_HOLIDAY,"
                                                   "SD_HOLIDAY_TIME) values (:SD_NAME,'%1',%2,'%3',%4,'%5',"
                                                   "%6)")),
                        QStringLiteral("SELECT SD_ID from W$SHORT_DAYS where SD_NAME=:SD_NAME"), name, fName);
    }

    for (int kind = 0; kind < kReactionDayKinds; ++kind) {
        if (!ReactionActionUsesSchedule(fDays[kind].Action))
            continue;
        // Each interval is stored as start and length: 600 … 720 becomes start 600, length 120.
        for (const TPracticMinuteInterval& item : fDays[kind].Schedule().Items())
            Execute(statement,
                    QStringLiteral("INSERT into W$SHORT_DAY_TIMES (SDT_SD_ID,SDT_DAY,SDT_START,SDT_LENGTH,"
                                   "SDT_TYPE) values (%1,'%2',%3,%4,%5)")
                        .arg(fReactionId)
                        .arg(QChar(kDayCodes[kind]))
                        .arg(item.Start)
                        .arg(item.Finish - item.Start)
                        .arg(item.IntervalType));
    }
}
