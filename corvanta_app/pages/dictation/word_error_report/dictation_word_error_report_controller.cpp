/*
 * Runs one report from opening to closing in a single coroutine. open() copies the current section
 * and word, fills the form's inputs with callbacks that lead back to the page, creates the form as
 * its child and emits formRequested for the host. It then waits on its own closeForm signal, which
 * the form's close callback also emits, until the signal names this form. m_form marks that a form
 * exists, so a second open() during that time returns at once.
 */
#include "pages/dictation/word_error_report/dictation_word_error_report_controller.h"

#include <qcoro/qcorosignal.h>

#include <memory>

#include "l10n/uii18n.h"
#include "pages/dictation/images/dictation_image_sources.h"
#include "pages/dictation/main_controller/state/dictation_state.h"
#include "services/utils/text_semantics.h"
#include "widgets/app_info_message.h"
#include "widgets/app_processing_controller.h"

namespace corvanta {

DictationWordErrorReportController::DictationWordErrorReportController(Inputs inputs,
                                                                       QObject* parent)
    : DictationWordErrorReportApi(parent), m_inputs(std::move(inputs)) {}

// An unset callback counts as mounted.
bool DictationWordErrorReportController::mounted() const {
    return !m_inputs.mounted || m_inputs.mounted();
}

void DictationWordErrorReportController::show(const QString& text, AppInfoMessageType type) const {
    if (mounted() && m_inputs.message) {
        m_inputs.message(text, type);
    }
}

QCoro::Task<> DictationWordErrorReportController::open() {
    DictationState* state = m_inputs.state;
    if (!state || !state->currentTest || state->currentTest->wordsData.isEmpty() || m_form) {
        if (!m_form) {
            show(UiI18n::tr(QStringLiteral("common.first.select.smallSectionError")),
                 AppInfoMessageType::warn);
        }
        co_return;
    }
    // Copied, so the form's words and metadata come from one section even if the state moves on
    // during the wait below.
    const TestData section = *state->currentTest;
    // first() is evaluated even when there is a current word; the check above for an empty list
    // makes that valid.
    const WordData initial = state->currentWordData().value_or(section.wordsData.first());
    if (m_inputs.cancelCurrentPlayback) {
        m_inputs.cancelCurrentPlayback();
    }
    const bool compact = m_inputs.pageWidth && m_inputs.pageWidth() < kCompactBelowWidth;

    WordErrorReportMetadata metadata;
    metadata.corpusName = jsTrim(state->corpusName);
    metadata.corpusLabel = state->corpusLabel;
    metadata.chapterName = !section.chapterName.isEmpty() ? section.chapterName
                           : state->currentChapter      ? state->currentChapter->chapterName
                                                        : QString();
    metadata.testName = section.name;
    metadata.corpusId = section.id;

    QPointer<DictationWordErrorReportController> self(this);
    WordErrorReportFormController::Inputs form;
    form.initialWord = initial;
    form.metadata = metadata;
    if (m_inputs.reporterEmail) {
        form.reporterEmail = m_inputs.reporterEmail();
    }
    form.words = section.wordsData;
    // Set before the form exists, so close does nothing until the pointer is filled in after
    // construction.
    form.playWord = m_inputs.playWord;
    // Closes exactly this form's own sheet or dialog, whatever is on top of it.
    auto closing = std::make_shared<QPointer<QObject>>();
    form.close = [self, closing](bool result) {
        if (self && *closing) {
            Q_EMIT self->closeForm(closing->data(), result);
        }
    };
    form.message = [self](const QString& text, AppInfoMessageType type) {
        if (self) {
            self->show(text, type);
        }
    };
    auto overlay = std::make_shared<AppProcessingTaskPtr>();
    form.showProcessing = [overlay](QString text) -> QCoro::Task<> {
        AppProcessingController* processing = AppProcessingController::instance();
        // The shared slot then stays empty, and the update and close callbacks below do nothing.
        if (!processing) {
            co_return;
        }
        AppProcessingOptions options;
        options.dismissible = false;
        options.blocksInteraction = true;
        options.owner = overlay.get();
        *overlay = processing->show(text, options);
        // A copy of its own, because closeProcessing may reset the shared slot while this waits.
        AppProcessingTaskPtr task = *overlay;
        co_await task->whenShown();
    };
    form.updateProcessing = [overlay](QString text) {
        if (*overlay) {
            AppProcessingUpdate change;
            change.message = text;
            (*overlay)->update(change);
        }
    };
    form.closeProcessing = [overlay] {
        if (*overlay) {
            (*overlay)->close();
            overlay->reset();
        }
    };
    form.resolveImageSource = [](QString source) {
        return DictationImagePopup::resolveSource(source).value_or(source);
    };
    // Runs last, so it can replace any input set above before the form takes them.
    if (m_inputs.prepareForm) {
        m_inputs.prepareForm(form);
    }
    auto* controller = new WordErrorReportFormController(std::move(form), this);
    *closing = controller;
    m_form = controller;

    Q_EMIT formRequested(controller, compact);
    bool result = false;
    // A closeForm for another form only starts the next wait.
    while (self) {
        auto closed = qCoro(this, &DictationWordErrorReportController::closeForm);
        const std::tuple<QObject*, bool> closedForm = co_await std::move(closed);
        if (std::get<0>(closedForm) == controller) {
            result = std::get<1>(closedForm);
            break;
        }
    }
    if (!self) {
        co_return;
    }
    // deleteLater waits for the event loop; dispose() silences the form and stops its audio now.
    // m_form empties only with the deletion, so until then open() still returns early.
    controller->dispose();
    controller->deleteLater();
    // A form closed without sending ends with false and gets no thanks.
    if (result && mounted()) {
        show(UiI18n::tr(QStringLiteral("common.successful.feedback.thankSupport")),
             AppInfoMessageType::success);
    }
}

}  // namespace corvanta
