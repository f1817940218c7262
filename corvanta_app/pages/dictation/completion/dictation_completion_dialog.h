#pragma once

#include <QtQml/qqmlregistration.h>
#include <QList>
#include <QObject>
#include <QPointer>

#include <qcoro/qcorotask.h>

#include <functional>

#include "pages/dictation/main_controller/state/dictation_session_collaborators.h"

namespace corvanta {

// 0 for fewer than one word, else correct ÷ total × 100 within 0..100.
double dictationCompletionAccuracy(const DictationCompletionSummary& summary);
// total − correct, never below 0.
int dictationCompletionWrong(const DictationCompletionSummary& summary);

// One open completion dialog: what it shows and the learner's one choice. The dialog closes
// before the chosen action runs; after the first choice or close every other is ignored.
class DictationCompletionDialogModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the completion dialog presenter")
    Q_PROPERTY(int total READ total CONSTANT)
    Q_PROPERTY(int correct READ correct CONSTANT)
    Q_PROPERTY(int wrong READ wrong CONSTANT)
    Q_PROPERTY(double accuracy READ accuracy CONSTANT)
    Q_PROPERTY(bool isClosing READ isClosing NOTIFY isClosingChanged)

public:
    DictationCompletionDialogModel(DictationCompletionRequest request, QObject* parent = nullptr);

    int total() const { return m_request.summary.total; }
    int correct() const { return m_request.summary.correct; }
    int wrong() const { return dictationCompletionWrong(m_request.summary); }
    double accuracy() const { return dictationCompletionAccuracy(m_request.summary); }
    bool isClosing() const { return m_closing; }
    bool isClosed() const { return m_closed; }

    Q_INVOKABLE void practiceAgain();
    Q_INVOKABLE void nextSection();
    // "pdf" or "audio".
    Q_INVOKABLE void exportWrongWords(const QString& action);
    // The close button: no action runs.
    Q_INVOKABLE void close();
    // The dialog has gone from the screen.
    Q_INVOKABLE void markClosed();

Q_SIGNALS:
    void isClosingChanged();
    void closeRequested();
    void closed();

private:
    bool beginClosing();

    DictationCompletionRequest m_request;
    bool m_closing = false;
    bool m_closed = false;
};

// The page's side of the completion dialog: the save controller awaits `present`, the page's
// view opens a dialog for each `openRequested` and reports when it has closed.
class DictationCompletionDialogPresenter : public QObject, public DictationCompletionDialogApi {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the dictation page")

public:
    struct Hooks {
        // The page is still shown; a dialog for a page that has gone is not opened.
        std::function<bool()> mounted;
        std::function<QCoro::Task<>()> endOfFrame;
        std::function<void()> hideKeyboard;
    };

    explicit DictationCompletionDialogPresenter(Hooks hooks, QObject* parent = nullptr);
    ~DictationCompletionDialogPresenter() override;

    QCoro::Task<> present(DictationCompletionRequest request) override;

Q_SIGNALS:
    void openRequested(corvanta::DictationCompletionDialogModel* model);

private:
    Hooks m_hooks;
    QList<QPointer<DictationCompletionDialogModel>> m_open;
};

}  // namespace corvanta
