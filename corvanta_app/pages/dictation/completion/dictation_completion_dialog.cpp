/*
 * Works out the completion figures and runs a dialog from opening to closing as a coroutine.
 * `present` creates a model, emits it to the view and suspends. A choice passes through
 * `beginClosing`, while the wait ends only with `markClosed`, whose signal resumes the coroutine.
 * So m_closing marks the choice and m_closed the end, and m_open lets the destructor release waits
 * still pending.
 */
#include "dictation_completion_dialog.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QMetaMethod>

#include <algorithm>

#include <qcoro/qcorosignal.h>

#include "pages/dictation/main_controller/state/dictation_state_parts.h"

namespace corvanta {

double dictationCompletionAccuracy(const DictationCompletionSummary& summary) {
    if (summary.total < 1) {
        return 0.0;
    }
    // The cast keeps the fraction: 7 of 8 gives 87.5, where int division would give 0. The clamp
    // holds 9 of 8 at 100.
    return std::clamp(static_cast<double>(summary.correct) / summary.total * 100.0, 0.0, 100.0);
}

int dictationCompletionWrong(const DictationCompletionSummary& summary) {
    return std::max(0, summary.total - summary.correct);
}

DictationCompletionDialogModel::DictationCompletionDialogModel(DictationCompletionRequest request,
                                                               QObject* parent)
    : QObject(parent), m_request(std::move(request)) {}

bool DictationCompletionDialogModel::beginClosing() {
    // The flag is set before the signals go out, so a second tap or a handler calling back in gets
    // false and its action is skipped.
    if (m_closing || m_closed) {
        return false;
    }
    m_closing = true;
    Q_EMIT isClosingChanged();
    Q_EMIT closeRequested();
    return true;
}

void DictationCompletionDialogModel::practiceAgain() {
    // beginClosing is the left operand, so the dialog closes even when no callback was given.
    if (beginClosing() && m_request.onPracticeAgain) {
        m_request.onPracticeAgain();
    }
}

void DictationCompletionDialogModel::nextSection() {
    if (beginClosing() && m_request.onNextSection) {
        m_request.onNextSection();
    }
}

void DictationCompletionDialogModel::exportWrongWords(const QString& action) {
    if (beginClosing() && m_request.onExport) {
        m_request.onExport(action);
    }
}

void DictationCompletionDialogModel::close() {
    beginClosing();
}

void DictationCompletionDialogModel::markClosed() {
    if (m_closed) {
        return;
    }
    m_closed = true;
    Q_EMIT closed();
}

DictationCompletionDialogPresenter::DictationCompletionDialogPresenter(Hooks hooks, QObject* parent)
    : QObject(parent), m_hooks(std::move(hooks)) {
    // An empty hideKeyboard is filled here, so `present` calls it without a test; mounted and
    // endOfFrame may stay empty and are tested first.
    if (!m_hooks.hideKeyboard) {
        m_hooks.hideKeyboard = [] {
            if (QInputMethod* input = QGuiApplication::inputMethod()) {
                input->hide();
            }
        };
    }
}

DictationCompletionDialogPresenter::~DictationCompletionDialogPresenter() {
    // A waiting present ends with the page.
    for (const QPointer<DictationCompletionDialogModel>& model : std::exchange(m_open, {})) {
        if (model) {
            model->markClosed();
        }
    }
}

QCoro::Task<> DictationCompletionDialogPresenter::present(DictationCompletionRequest request) {
    // The presenter may be destroyed during a suspension, so self is tested before members are
    // used again.
    QPointer<DictationCompletionDialogPresenter> self(this);
    auto* focus = qobject_cast<DictationFocusNode*>(request.answerFocusNode);
    if (focus && focus->hasFocus()) {
        focus->unfocus();
        if (m_hooks.endOfFrame) {
            QCoro::Task<> frame = m_hooks.endOfFrame();
            co_await std::move(frame);
            if (!self) {
                co_return;
            }
        }
        try {
            m_hooks.hideKeyboard();
        } catch (...) {
        }
    }
    // With no listener nobody could open the dialog or report its end, and the wait below would
    // last as long as the presenter.
    if ((m_hooks.mounted && !m_hooks.mounted()) ||
        !isSignalConnected(
            QMetaMethod::fromSignal(&DictationCompletionDialogPresenter::openRequested))) {
        co_return;
    }
    QPointer<DictationCompletionDialogModel> model(
        new DictationCompletionDialogModel(std::move(request), this));
    m_open.append(model);
    Q_EMIT openRequested(model.data());
    // A handler may close the model during the emit. closed fires once at most, so awaiting it
    // after that would never resume.
    if (model && !model->isClosed()) {
        auto closedSignal = qCoro(model.data(), &DictationCompletionDialogModel::closed);
        co_await std::move(closedSignal);
    }
    if (self) {
        m_open.removeAll(model);
        if (model) {
            // Deletion is deferred because this code may be running inside the model's own closed
            // signal.
            model->deleteLater();
        }
    }
}

}  // namespace corvanta
