#include "uitesting.h"

#include <QApplication>

#include <memory>

namespace {

class TQtEnvironment : public testing::Environment {
public:
    void SetUp() override {
        // Dialogs are driven, never seen.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        fApplication = std::make_unique<QApplication>(fArgc, fArgv);
    }
    void TearDown() override { fApplication.reset(); }

private:
    char fName[12] = "zentrop";
    char* fArgv[2] = {fName, nullptr};
    int fArgc = 1;
    std::unique_ptr<QApplication> fApplication;
};

// gtest owns the environment.
[[maybe_unused]] testing::Environment* const gQtEnvironment =
    testing::AddGlobalTestEnvironment(new TQtEnvironment);

constexpr int kPollMs = 10;
constexpr int kAnswerTimeoutMs = 5000;

} // namespace

TModalAnswer::TModalAnswer(std::function<void(QDialog&)> answer) : fAnswer(std::move(answer)) {
    fPoll.setInterval(kPollMs);
    QObject::connect(&fPoll, &QTimer::timeout, &fPoll, [this] { Poll(); });
    fPoll.start();
}

void TModalAnswer::Poll() {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible())
        return;
    fPoll.stop();
    fAnswered = true;
    const QPointer<QDialog> guard(dialog);
    fAnswer(*dialog);
    if (!guard)
        return;
    QTimer::singleShot(kAnswerTimeoutMs, guard.data(), [guard] {
        if (guard && guard->isVisible()) {
            ADD_FAILURE() << "the answer left the dialog open";
            guard->done(-1);
        }
    });
}
