/*
 * Holds the choices for a recording run and carries the run from the start button to the recorder.
 * Starting picks the words, prepares their audio with progress reports, waits briefly, closes the
 * dialog and then launches either a typing run or a listening synthesis. The dialog, the session
 * and the recorder can each vanish during a wait, so they are held by guarded pointers and tested
 * again afterwards. A closed flag, set by a close request or by the dialog's end, is what cancels
 * a preparation under way.
 */
#include "section_recording_config_dialog_state.h"

#include <QPointer>

#include <algorithm>
#include <QQuickItem>
#include <QUrl>

#include "dictation_recorder_typing_target.h"
#include "l10n/special_corpus_localization.h"
#include "l10n/uii18n.h"
#include "pages/dictation/main_controller/dictation_session_controller.h"
#include "section_preload_helpers.h"
#include "section_recorder_views.h"
#include "services/section_recorder/auto_typing_recorder_controller.h"
#include "services/section_recorder/auto_typing_typo_generator.h"
#include "services/section_recorder/section_recording_rules.h"
#include "services/section_recorder/section_video_exporter.h"
#include "services/utils/detached_task.h"
#include "widgets/app_dialogs.h"
#include "widgets/app_info_message.h"

namespace corvanta {

SectionRecordingConfigDialogState::SectionRecordingConfigDialogState(
    DictationSelection selection, DictationSessionController* session,
    std::function<void()> onStart, QObject* parent)
    : QObject(parent),
      m_selection(std::move(selection)),
      m_session(session),
      m_onStart(std::move(onStart)),
      m_recorder(AutoTypingRecorderController::instance()),
      m_exportCancel([] { SectionVideoExporter::instance().cancelRecording(); }) {
    m_listeningMode = session && session->state().modeState->listenOnlyActive;
    // On when the exporter can make a video of the run here.
    *m_autoExport = SectionVideoExporter::instance().isSupported();
    // Starts as the section's full size; startPreloadAndRecord replaces it with the number of
    // words really prepared, which may be smaller in wrong-word mode.
    m_totalCount = static_cast<int>(m_selection.test.wordsData.size());
    m_accuracyText = recordingAccuracyText(m_accuracy);
    m_speedText = QString::number(m_speedMs) + QStringLiteral(" ms");
}

void SectionRecordingConfigDialogState::setSelectedTab(int tab) {
    // Out-of-range tabs are pulled in first and compared afterwards: 7 becomes 2, and if tab 2 is
    // already selected no signal goes out.
    tab = std::clamp(tab, 0, 2);
    if (tab != m_selectedTab) {
        m_selectedTab = tab;
        emit changed();
    }
}

void SectionRecordingConfigDialogState::setListeningMode(bool listening) {
    if (listening != m_listeningMode) {
        m_listeningMode = listening;
        emit changed();
    }
}

// Writes through the shared pointer, so a preparation already waiting sees the new value when it
// decides whether to cancel the exporter.
void SectionRecordingConfigDialogState::setAutoExport(bool on) {
    if (on != *m_autoExport) {
        *m_autoExport = on;
        emit changed();
    }
}

void SectionRecordingConfigDialogState::setShowOverlay(bool on) {
    if (on != m_showOverlay) {
        m_showOverlay = on;
        emit changed();
    }
}

// Worked out on each read from the current count and accuracy, so it follows both an accepted
// input and a new total at start.
int SectionRecordingConfigDialogState::typoCount() const {
    return AutoTypingTypoGenerator::plannedTypoCount(m_totalCount, m_accuracy);
}

// Built from the section's own words, with positions counted from 1; the list chosen for a
// wrong-word run does not alter it.
QVariantList SectionRecordingConfigDialogState::vocabulary() const {
    QVariantList rows;
    int position = 0;
    for (const WordData& word : m_selection.test.wordsData) {
        rows.append(QVariantMap{{QStringLiteral("position"), ++position},
                                {QStringLiteral("word"), word.word},
                                {QStringLiteral("phonetic"), word.phonetic},
                                {QStringLiteral("translation"), word.transStr}});
    }
    return rows;
}

QString SectionRecordingConfigDialogState::progressStatusText() const {
    // The test for a positive total keeps 0 of 0 from reading as ready.
    return UiI18n::tr(m_preparedCount == m_totalCount && m_totalCount > 0
                          ? QStringLiteral("sectionRecorder.progress.audioReady")
                          : QStringLiteral("sectionRecorder.progress.preparingAudio"));
}

QString SectionRecordingConfigDialogState::progressCountText() const {
    return QString::number(m_preparedCount) + QStringLiteral(" / ") +
           QString::number(m_totalCount);
}

QString SectionRecordingConfigDialogState::headerChipText() const {
    return UiI18n::tr(QStringLiteral("sectionRecorder.header.section"),
                      {sectionName(), m_totalCount});
}

QString SectionRecordingConfigDialogState::summaryWordsText() const {
    return UiI18n::tr(QStringLiteral("sectionRecorder.summary.words"), {m_totalCount});
}

QString SectionRecordingConfigDialogState::accuracyBreakdownText() const {
    const int typos = typoCount();
    // The two numbers add up to the total: 20 words with 4 planned typos give 16 and 4.
    return UiI18n::tr(QStringLiteral("sectionRecorder.accuracy.breakdown"),
                      {m_totalCount - typos, typos});
}

QString SectionRecordingConfigDialogState::vocabularyTitleText() const {
    // Counts the selection's words rather than m_totalCount, which a start may change, because the
    // property is declared constant.
    return UiI18n::tr(QStringLiteral("sectionRecorder.vocabulary.title"),
                      {static_cast<int>(m_selection.test.wordsData.size())});
}

QString SectionRecordingConfigDialogState::startLabel(bool narrow) const {
    if (m_preparing) {
        return narrow ? UiI18n::tr(QStringLiteral("sectionRecorder.button.prepareAudio"),
                                   {m_preparedCount, m_totalCount})
                      : UiI18n::tr(QStringLiteral("sectionRecorder.button.preparing"));
    }
    if (m_listeningMode) {
        return UiI18n::tr(QStringLiteral("sectionRecorder.button.startListening"));
    }
    return UiI18n::tr(*m_autoExport ? QStringLiteral("sectionRecorder.button.startRecording")
                                   : QStringLiteral("sectionRecorder.button.startPractice"));
}

// The text is kept exactly as typed even when it can't be parsed, so the field doesn't jump under
// the user; the last accepted value, 0.8 at first, stays in force.
void SectionRecordingConfigDialogState::onAccuracyInput(const QString& text) {
    m_accuracyText = text;
    if (const std::optional<double> value = parseRecordingAccuracy(text)) {
        m_accuracy = *value;
    }
    emit changed();
}

// Works like the accuracy input: an unreadable text leaves the earlier speed, 150 at first, in
// use.
void SectionRecordingConfigDialogState::onSpeedInput(const QString& text) {
    m_speedText = text;
    if (const std::optional<qint64> value = parseRecordingSpeedMs(text)) {
        m_speedMs = *value;
    }
    emit changed();
}

void SectionRecordingConfigDialogState::start() {
    startDetached(startPreloadAndRecord());
}

void SectionRecordingConfigDialogState::close() {
    // Set before the signal, so that whatever reacts to it already finds the state inactive.
    m_closed = true;
    emit closeRequested();
}

// Sends no close request, as the dialog has already ended when this is called.
void SectionRecordingConfigDialogState::dismissed() {
    m_closed = true;
}

// In wrong-word mode the session's current list comes first and the selection's own list steps in
// when that is empty. The session is dereferenced unchecked there, so the caller must have tested
// it.
QList<WordData> SectionRecordingConfigDialogState::wordsToRecord(bool wrongWordMode) const {
    if (!wrongWordMode) {
        return m_selection.test.wordsData;
    }
    const QList<WordData>& sessionWords = m_session->state().wordList();
    return sessionWords.isEmpty() ? m_selection.test.getCurrentWordList(true) : sessionWords;
}

QCoro::Task<> SectionRecordingConfigDialogState::startPreloadAndRecord() {
    // A second start during a preparation is ignored.
    if (m_preparing || !m_session) {
        co_return;
    }
    // This object can be destroyed during any wait below, so after each one self is tested before
    // a member is touched.
    QPointer<SectionRecordingConfigDialogState> self(this);
    const bool wrongWordMode = m_session->state().modeState->wrongWordMode;
    const QList<WordData> words = wordsToRecord(wrongWordMode);
    if (words.isEmpty()) {
        AppInfoMessage::showError(UiI18n::tr(wrongWordMode
                                                 ? QStringLiteral("sectionRecorder.error.noWrongWords")
                                                 : QStringLiteral("sectionRecorder.error.noWords")));
        co_return;
    }
    m_preparing = true;
    m_preparedCount = 0;
    m_totalCount = static_cast<int>(words.size());
    // Clears an earlier close; otherwise active() would be false and the preparation would count
    // as cancelled from the outset.
    m_closed = false;
    emit changed();

    auto preparing = SectionAudioPreloadHelper::preloadAllSectionAudio(
        [self] { return !self || !self->active(); },
        [self](int done, int total) {
            if (self && self->active()) {
                self->m_preparedCount = done;
                self->m_totalCount = total;
                emit self->changed();
            }
        },
        m_session, words);
    // The dialog may close and go while the audio is prepared: the cancel does not need it.
    const std::shared_ptr<const bool> autoExport = m_autoExport;
    const std::function<void()> exportCancel = m_exportCancel;
    const bool prepared = co_await std::move(preparing);
    // Covers a destroyed dialog, a closed one and a failed preparation alike. Only the copies made
    // above are used here, since self may be null.
    if (!self || !self->active() || !prepared) {
        if (*autoExport && exportCancel) {
            exportCancel();
        }
        co_return;
    }
    co_await delayFor(std::chrono::milliseconds(kStartWaitMs), m_timers);
    // The dialog could still be closed during the short wait, so the same test is made again
    // before anything starts.
    if (!self || !active()) {
        co_return;
    }
    // From here on this dialog may go at any time: what the run needs is copied.
    const QPointer<DictationSessionController> session = m_session;
    const QPointer<AutoTypingRecorderController> recorder = m_recorder;
    const DictationSelection selection = m_selection;
    const bool listening = m_listeningMode;
    const double accuracy = m_accuracy;
    const qint64 speedMs = m_speedMs;
    const bool showOverlay = m_showOverlay;
    const bool recordVideo = *m_autoExport;
    const std::function<void()> onStart = m_onStart;
    close();
    if (onStart) {
        onStart();
    }
    // The close signal and the callback run outside code that may have ended the session or the
    // recorder, hence the new test.
    if (!session || !recorder) {
        co_return;
    }
    auto* page = new DictationRecorderTypingTarget(session);
    if (!listening) {
        // Outside the wrong-word mode the run types every word prepared, passed ones too, from
        // the first.
        DictationSelectionApplyOptions options;
        options.showMessage = false;
        options.requestModeSettings = false;
        options.includePassedWords = !wrongWordMode;
        options.resumeWordIndex = 0;
        auto applying = session->sections().applySelectionWith(selection, options);
        co_await std::move(applying);
        // Applying the selection is another wait, after which session, recorder and page may each
        // be gone.
        if (!session || !recorder || !page->isMounted()) {
            co_return;
        }
        // The plan is made from the list the session holds after applying, so that it follows the
        // words on the page; the prepared words serve only when that list is empty.
        const QList<WordData>& shown = session->state().wordList();
        const QList<TypingPlanWord> plan =
            AutoTypingTypoGenerator::planSectionTyping(shown.isEmpty() ? words : shown, accuracy);
        startDetached(recorder->startRecording(speedMs, plan, selection.test.name, accuracy, page,
                                               showOverlay, recordVideo));
        co_return;
    }
    if (!page->isMounted()) {
        co_return;
    }
    // The synthesis gets the prepared words directly, so in this mode the selection is not applied
    // to the session.
    startDetached(recorder->startOffscreenListeningSynthesis(
        selection.chapter.chapterName,
        localizedSpecialCorpusLabel(selection.corpusName, selection.corpusLabel),
        selection.test.name, words, page));
}

QCoro::Task<> showSectionRecordingConfigDialog(DictationSelection selection,
                                               std::function<void()> beforeRecording,
                                               QObject* session) {
    // An object that is not a dictation session gives null here, and the function then ends
    // without a dialog.
    const QPointer<DictationSessionController> dictation =
        qobject_cast<DictationSessionController*>(session);
    // Whether the run can become a video decides where the export switch starts.
    auto checking = SectionVideoExporter::instance().refreshSupport();
    co_await std::move(checking);
    // Read after the wait, so an uninstall in the meantime is noticed.
    QQuickItem* host = SectionRecorderViews::host();
    if (!dictation || !host) {
        co_return;
    }
    auto* state = new SectionRecordingConfigDialogState(std::move(selection), dictation,
                                                        std::move(beforeRecording), host);
    // The installed recorder replaces the process-wide one set by the constructor, so the dialog
    // starts the same recorder the views show.
    if (AutoTypingRecorderController* recorder = SectionRecorderViews::recorder()) {
        state->setRecorder(recorder);
    }
    const QPointer<SectionRecordingConfigDialogState> guard(state);
    auto showing = showAppCustomDialogWithState(
        host, QUrl(QStringLiteral("qrc:/Corvanta/SectionRecorder/SectionRecordingConfigDialog.qml")),
        QStringLiteral("sectionRecordingConfigState"), state);
    co_await std::move(showing);
    // The host owns the state and may have deleted it along with itself while the dialog was open.
    if (guard) {
        // Closing cancels a preparation at its next report; the run, if one started, holds
        // copies of what it needs.
        guard->dismissed();
        guard->deleteLater();
    }
}

}  // namespace corvanta
