#pragma once

#include <QObject>
#include <QPointer>

#include <qcoro/qcorotask.h>

#include <functional>

#include "pages/dictation/main_controller/state/dictation_session_collaborators.h"
#include "pages/dictation/word_error_report/word_error_report_form_controller.h"

namespace corvanta {

class DictationState;

// Opens the word error report of the dictation page's section: picks the word, gathers where it
// comes from, and hands a new form to the page's report host, which shows it as a dialog or, on
// a narrow page, as a bottom sheet.
class DictationWordErrorReportController final : public DictationWordErrorReportApi {
    Q_OBJECT

public:
    static constexpr double kCompactBelowWidth = 600;

    struct Inputs {
        DictationState* state = nullptr;
        std::function<bool()> mounted;
        // The signed-in learner's e-mail.
        std::function<QString()> reporterEmail;
        std::function<void()> cancelCurrentPlayback;
        std::function<QCoro::Task<>(WordData)> playWord;
        std::function<double()> pageWidth;
        std::function<void(const QString&, AppInfoMessageType)> message;
        // Shapes each new form's inputs (tests hand in fakes); nothing when unset.
        std::function<void(WordErrorReportFormController::Inputs&)> prepareForm;
    };

    explicit DictationWordErrorReportController(Inputs inputs, QObject* parent = nullptr);

    QCoro::Task<> open() override;
    // The form being shown, if any.
    WordErrorReportFormController* currentForm() const { return m_form.data(); }

Q_SIGNALS:
    // The page's host shows the form and keeps it until closeForm names it.
    void formRequested(QObject* form, bool compact);
    void closeForm(QObject* form, bool result);

private:
    bool mounted() const;
    void show(const QString& text, AppInfoMessageType type) const;

    Inputs m_inputs;
    QPointer<WordErrorReportFormController> m_form;
};

}  // namespace corvanta
