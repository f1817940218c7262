/*
 * Feeds the settings panel's tabs with one map of current values and carries the learner's choices
 * back into the session. values() reads the dictation state and the page's settings controller;
 * the setters change these or hand the change to the mode, playback or section controller, then
 * announce a redraw. The `changed` signal ties this together: the session's state, the panel and
 * the model raise it, and it also recomputes the filtered word rows. Changes that take time run as
 * detached coroutines, which hold guarded pointers because the model or the session may go away
 * while they wait.
 */
#include "dictation_settings_tabs_model.h"

#include <functional>
#include <map>

#include "dictation_settings_panel_layout.h"
#include "dictation_settings_panel_rules.h"
#include "models/translation_language_codes.h"
#include "pages/dictation/main_controller/dictation_session_controller.h"
#include "pages/dictation/main_controller/state/dictation_state_parts.h"
#include "pages/dictation/playback/dictation_playback_controller.h"
#include "pages/dictation/section_controller/dictation_section_controller.h"
#include "pages/dictation/settings/dictation_page_settings_controller.h"
#include "services/utils/detached_task.h"
#include "services/utils/user_facing_error_message.h"
#include "widgets/app_info_message.h"

namespace corvanta {

namespace {

using Getter = std::function<QVariant(const DictationState&, const DictationPageSettingsController&)>;
using Setter = std::function<void(DictationState&, DictationPageSettingsController&, const QVariant&)>;

// One preference reached by its key: how to read it and how to store it. The setter converts but
// does not limit; `count` tells setPreference() to clamp the value first.
struct Field {
    Getter get;
    Setter set;
    bool count = false;  // a whole number of 1..100
};

#define DISPLAY_FIELD(key, member)                                                            \
    {QStringLiteral(key),                                                                     \
     Field{[](const DictationState&, const DictationPageSettingsController& c) {              \
               return QVariant(c.display.member);                                             \
           },                                                                                 \
           [](DictationState&, DictationPageSettingsController& c, const QVariant& v) {       \
               c.display.member = v.toBool();                                                 \
           }}}
// `expr` is pasted after `s.`, so it may follow a pointer, as in `modeState->articleShowImage`.
// `convert` is the bare name of a QVariant method such as toInt.
#define STATE_FIELD(key, expr, convert, isCount)                                              \
    {QStringLiteral(key),                                                                     \
     Field{[](const DictationState& s, const DictationPageSettingsController&) {              \
               return QVariant(s.expr);                                                       \
           },                                                                                 \
           [](DictationState& s, DictationPageSettingsController&, const QVariant& v) {       \
               s.expr = v.convert();                                                          \
           },                                                                                 \
           isCount}}

// Built once, on the first call, and shared by values() and setPreference(), so a row added here
// can be both read and written under one key. Values with special handling stay out and are
// treated by name in those methods or in a method of their own.
const std::map<QString, Field>& fields() {
    static const std::map<QString, Field> table{
        DISPLAY_FIELD("dictation_show_original", showOriginal),
        DISPLAY_FIELD("dictation_show_translation", showTranslation),
        DISPLAY_FIELD("dictation_show_audio_waveform", showAudioWaveform),
        DISPLAY_FIELD("dictation_show_original_on_jump", showOriginalOnJump),
        DISPLAY_FIELD("dictation_show_phonetic", showPhonetic),
        DISPLAY_FIELD("dictation_show_syllables", showSyllables),
        DISPLAY_FIELD("dictation_show_input_box", showInputBox),
        DISPLAY_FIELD("dictation_show_error_compare", showErrorCompare),
        DISPLAY_FIELD("dictation_show_char_hint", showCharHint),
        DISPLAY_FIELD("dictation_show_progress_timer", showProgressTimer),
        DISPLAY_FIELD("dictation_hide_review_hint", hideReviewHint),
        DISPLAY_FIELD("dictation_page_long_sentence_enabled", longSentenceEnabled),
        DISPLAY_FIELD("dictation_page_long_sentence_first_letter_hint",
                      longSentenceFirstLetterHint),
        STATE_FIELD("dictation_show_word_image", reviewState.showWordImage, toBool, false),
        STATE_FIELD("dictation_recitation_mode_enabled", modeState->recitationModeEnabled, toBool,
                    false),
        STATE_FIELD("dictation_play_wrong_review_enabled", reviewState.playWrongReviewEnabled,
                    toBool, false),
        STATE_FIELD("dictation_play_wrong_review_duration", reviewState.playWrongReviewDuration,
                    toInt, true),
        STATE_FIELD("dictation_play_wrong_loop_enabled", reviewState.playWrongLoopEnabled, toBool,
                    false),
        STATE_FIELD("dictation_play_wrong_loop_interval", reviewState.playWrongLoopInterval,
                    toInt, true),
        STATE_FIELD("dictation_wrong_word_auto_eliminate_enabled",
                    reviewState.wrongWordAutoEliminateEnabled, toBool, false),
        STATE_FIELD("dictation_wrong_word_correct_count", reviewState.wrongWordCorrectCount,
                    toInt, true),
        STATE_FIELD("dictation_audio_repeat_count", audioRepeatCount, toInt, true),
        STATE_FIELD("dictation_audio_repeat_interval_seconds", audioRepeatIntervalSeconds, toInt,
                    true),
        STATE_FIELD("dictation_practice_repeat_count", practiceRepeatCount, toInt, true),
        STATE_FIELD("dictation_article_show_translation", modeState->articleShowTranslation,
                    toBool, false),
        STATE_FIELD("dictation_article_show_wrong_input", modeState->articleShowWrongInput,
                    toBool, false),
        STATE_FIELD("dictation_article_input_show_original", modeState->articleInputShowOriginal,
                    toBool, false),
        STATE_FIELD("dictation_article_input_show_translation",
                    modeState->articleInputShowTranslation, toBool, false),
        STATE_FIELD("dictation_article_show_image", modeState->articleShowImage, toBool, false),
        STATE_FIELD("dictation_article_show_as_paragraph", modeState->articleShowAsParagraph,
                    toBool, false),
        STATE_FIELD("dictation_article_show_input_area", modeState->articleShowInputArea, toBool,
                    false),
        STATE_FIELD("dictation_article_show_first_letter", modeState->articleShowFirstLetter,
                    toBool, false),
    };
    return table;
}

#undef DISPLAY_FIELD
#undef STATE_FIELD

}  // namespace

// The mode controller's asynchronous changes: their errors are dropped, the view redraws.
QCoro::Task<> DictationSettingsTabsModel::awaitModeChange(QPointer<DictationSettingsTabsModel> self,
                                                          QCoro::Task<> change) {
    try {
        co_await std::move(change);
    } catch (...) {
    }
    // The redraw follows a failure as well as a success, so the view returns to what the state
    // holds. `self` is null when the model was destroyed during the wait.
    if (self) {
        self->refresh();
    }
}

QCoro::Task<> DictationSettingsTabsModel::reloadTranslationsJob(
    QPointer<DictationSettingsTabsModel> self, QPointer<DictationSessionController> session,
    QStringList chosen) {
    if (!self) {
        co_return;
    }
    if (self->reloadTranslations) {
        // The function is copied into the coroutine because the model, and its member with it, may
        // be destroyed while the reload runs. When set, it takes the place of the section
        // controller's reload.
        const auto reload = self->reloadTranslations;
        co_await reload(chosen);
    } else if (session) {
        if (auto* sections = dynamic_cast<DictationSectionController*>(&session->sections())) {
            co_await sections->changeTranslationLanguage(chosen);
        }
    }
}

DictationSettingsTabsModel::DictationSettingsTabsModel(QObject* parent) : QObject(parent) {
    // Code that alters the words, the query or the current word only has to raise `changed`; the
    // search rows follow from it.
    connect(this, &DictationSettingsTabsModel::changed, this,
            &DictationSettingsTabsModel::updateFilteredWordRows);
}

void DictationSettingsTabsModel::setWordSearchOpen(bool open) {
    m_wordSearchOpen = open;
    updateFilteredWordRows();
}

void DictationSettingsTabsModel::updateFilteredWordRows() {
    // With the search closed the rows are empty and the word list is not walked, which matters
    // because `changed` follows each settings and word revision. Equal rows raise no signal, so
    // the view keeps its list when a change does not touch it.
    QVariantList rows = m_wordSearchOpen ? wordRows() : QVariantList();
    if (rows == m_filteredWordRows) {
        return;
    }
    m_filteredWordRows = std::move(rows);
    Q_EMIT filteredWordRowsChanged();
}

void DictationSettingsTabsModel::setPanel(QObject* panel) {
    if (panel == m_panel) {
        return;
    }
    m_panel = panel;
    if (auto* layout = qobject_cast<DictationSettingsPanelLayout*>(panel)) {
        const QPointer<DictationSettingsPanelLayout> guarded(layout);
        // The callback can outlive the panel, so it holds a guarded pointer and does nothing once
        // the panel is gone. chooseMode() uses it.
        restoreFocus = [guarded](bool value) {
            if (guarded) {
                guarded->setRestoreFocus(value);
            }
        };
        // The panel emits refreshRequested when a tab is picked, and values() then reports the new
        // settingsPanelTab. Wiring it to `changed` and not to refresh() keeps the model from
        // raising its own refreshRequested.
        connect(layout, &DictationSettingsPanelLayout::refreshRequested, this,
                &DictationSettingsTabsModel::changed);
    }
    Q_EMIT changed();
}

QObject* DictationSettingsTabsModel::sessionObject() const {
    return m_session.data();
}

void DictationSettingsTabsModel::setSession(QObject* session) {
    auto* typed = qobject_cast<DictationSessionController*>(session);
    if (typed == m_session) {
        return;
    }
    // The old state's signals are cut before the new session is stored; otherwise a replaced
    // session would go on redrawing this model. The exchange leaves the list empty for the new
    // connections.
    for (const auto& connection : std::exchange(m_connections, {})) {
        disconnect(connection);
    }
    m_session = typed;
    if (typed) {
        for (auto signal : {&DictationState::settingsRevisionChanged,
                            &DictationState::currentWordRevisionChanged}) {
            m_connections << connect(typed->statePointer(), signal, this,
                                     &DictationSettingsTabsModel::changed);
        }
    }
    Q_EMIT changed();
}

// Null without a session, while the session has no settings, or when they are of another type, so
// callers test the result. A non-null result also proves that m_session is set, which
// setPreference() and chooseSpeedStop() rely on.
DictationPageSettingsController* DictationSettingsTabsModel::settings() const {
    // Bindings of the settings panel run on while the page is made over frames and torn down.
    return m_session
               ? dynamic_cast<DictationPageSettingsController*>(m_session->settingsIfPresent())
               : nullptr;
}

// `changed` goes first, so the filtered rows are renewed before listeners of refreshRequested run.
void DictationSettingsTabsModel::refresh() {
    Q_EMIT changed();
    Q_EMIT refreshRequested();
}

QVariantMap DictationSettingsTabsModel::values() const {
    QVariantMap out;
    const DictationPageSettingsController* c = settings();
    if (!m_session || !c) {
        return out;
    }
    const DictationState& s = m_session->state();
    for (const auto& [key, field] : fields()) {
        out.insert(key, field.get(s, *c));
    }
    const DictationModeState& mode = *s.modeState;
    out.insert(QStringLiteral("dictation_show_example_sentence"), c->showExampleSentence());
    out.insert(QStringLiteral("settingsPanelTab"), c->settingsPanelTab);
    // Unset single-line input reads as on in a narrow window; the view passes the width.
    out.insert(QStringLiteral("dictation_article_single_line_input"),
               mode.articleSingleLineInput.has_value() ? QVariant(*mode.articleSingleLineInput)
                                                       : QVariant());
    out.insert(QStringLiteral("dictation_read_translation_audio_enabled"),
               s.readTranslationAudioEnabled);
    out.insert(QStringLiteral("dictation_read_translation_audio_delay_seconds"),
               s.readTranslationAudioDelaySeconds);
    out.insert(QStringLiteral("dictation_audio_accent"), s.audioAccent);
    out.insert(QStringLiteral("dictation_playback_speed"), s.playbackSpeed);
    out.insert(QStringLiteral("dictation_shuffle_playback_enabled"), mode.shufflePlaybackEnabled);
    out.insert(QStringLiteral("listenOnly"), mode.listenOnlyActive);
    out.insert(QStringLiteral("activeMode"), mode.activeMode);
    out.insert(QStringLiteral("isArticle"), mode.isArticle);
    // Listen-only wins over the list or focus mode beneath it: with activeMode "list" and
    // listening on, "mode" is "listen" while "activeMode" still says "list".
    out.insert(QStringLiteral("mode"), mode.listenOnlyActive ? QStringLiteral("listen")
                                       : mode.isListMode()   ? QStringLiteral("list")
                                                             : QStringLiteral("focus"));
    out.insert(QStringLiteral("range"),
               mode.wrongWordMode ? QStringLiteral("wrong") : QStringLiteral("all"));
    out.insert(QStringLiteral("wrongWordMode"), mode.wrongWordMode);
    out.insert(QStringLiteral("listenOnlySectionLoop"), mode.listenOnlySectionLoopEnabled);
    out.insert(QStringLiteral("listenOnlyAutoAdvance"), mode.listenOnlyAutoAdvanceEnabled);
    // -1 means that there is no current test, as against 0 for a test whose chosen range holds no
    // words.
    out.insert(QStringLiteral("rangeCount"),
               s.currentTest ? static_cast<int>(
                                   s.currentTest->getCurrentWordList(mode.wrongWordMode).size())
                             : -1);
    QStringList languages = s.currentTest ? canonicalTranslationLanguages(
                                                s.currentTest->transLanguages)
                                          : QStringList();
    if (languages.isEmpty()) {
        languages = {QStringLiteral("zh_cn")};
    }
    out.insert(QStringLiteral("translationLanguages"), languages);
    const auto word = s.currentWordData();
    out.insert(QStringLiteral("hasCurrentWord"), word.has_value());
    out.insert(QStringLiteral("currentWordLabel"),
               word ? QString::number(s.currentIndex + 1) + QStringLiteral(". ") + word->word
                    : QString());
    // A missing practised index counts as 0, for which lastPositionBadge() gives no badge; a
    // stored 4 gives 5.
    const int practiced = s.currentTest && s.currentTest->practicedIndex
                              ? static_cast<int>(*s.currentTest->practicedIndex)
                              : 0;
    out.insert(QStringLiteral("practicedBadge"),
               DictationSettingsPanelRules::lastPositionBadge(practiced));
    return out;
}

// Changes the value inside the controller's update(), then saves, then redraws. The save must
// follow the update because save() fixes its values when it is called. Without settings, or with
// an unknown key, nothing is changed, saved or redrawn.
void DictationSettingsTabsModel::setPreference(const QString& key, const QVariant& value) {
    DictationPageSettingsController* c = settings();
    if (!c) {
        return;
    }
    // The two translation audio preferences have coroutines that await the controller's own
    // setters, so they return here and skip the common save and refresh below.
    if (key == QLatin1String("dictation_read_translation_audio_enabled")) {
        startDetached(runReadTranslation(value.toBool()));
        return;
    }
    if (key == QLatin1String("dictation_read_translation_audio_delay_seconds")) {
        startDetached(runTranslationDelay(value.toInt()));
        return;
    }
    DictationState& s = m_session->state();
    if (key == QLatin1String("dictation_show_example_sentence")) {
        c->update([c, v = value.toBool()] { c->setShowExampleSentence(v); });
    } else if (key == QLatin1String("dictation_article_single_line_input")) {
        // Storing a bool ends the unset state; values() then reports this choice in place of an
        // empty value.
        c->update([&s, v = value.toBool()] { s.modeState->articleSingleLineInput = v; });
    } else {
        const auto found = fields().find(key);
        if (found == fields().end()) {
            return;
        }
        const Field field = found->second;
        // Counts are clamped here because the table's setters take what they are given: 250 is
        // stored as 100, and 0 or text that is no number as 1.
        const QVariant stored =
            field.count ? QVariant(DictationSettingsPanelRules::clampCount(value.toInt())) : value;
        c->update([&s, c, field, stored] { field.set(s, *c, stored); });
        // Playback is told after the update, so that it can read the new repeat counts and
        // interval.
        if (key == QLatin1String("dictation_audio_repeat_count") ||
            key == QLatin1String("dictation_audio_repeat_interval_seconds") ||
            key == QLatin1String("dictation_practice_repeat_count")) {
            if (auto* playback = dynamic_cast<DictationPlaybackController*>(&m_session->playback())) {
                playback->refreshPortableListeningPlaybackParameters();
            }
        }
    }
    startDetached(c->save());
    if (key == QLatin1String("dictation_show_audio_waveform") && value.toBool()) {
        m_session->referenceWaveform().updateCurrentWordAudio();
    }
    refresh();
}

QCoro::Task<> DictationSettingsTabsModel::runReadTranslation(bool value) {
    QPointer self(this);
    // Not tested for null: setPreference() has just checked it, and the coroutine runs at once up
    // to its first wait. After that wait the model may be gone or its session cleared, hence the
    // test below.
    DictationPageSettingsController* c = settings();
    co_await c->setReadTranslationAudioEnabled(value);
    if (!self || !self->m_session) {
        co_return;
    }
    // Switching off stops the sound now playing and also the translation audio still being
    // prepared, which could otherwise be played after the learner turned it off.
    if (!value) {
        if (auto* playback = dynamic_cast<DictationPlaybackController*>(&m_session->playback())) {
            playback->cancelCurrentPlayback();
            playback->cancelTranslationAudioPreparation();
        }
    }
    self->refresh();
}

QCoro::Task<> DictationSettingsTabsModel::runTranslationDelay(int seconds) {
    QPointer self(this);
    co_await settings()->setReadTranslationAudioDelaySeconds(seconds);
    if (self) {
        self->refresh();
    }
}

void DictationSettingsTabsModel::chooseMode(const QString& option) {
    if (!m_session || option.isEmpty()) {
        return;
    }
    // `mode` refers to the live state, so the activeMode test below sees the state after
    // listen-only has been left. When "list" is chosen while listening on top of "list", listening
    // ends, and setDictationMode() is called only if activeMode then differs.
    const DictationModeState& mode = *m_session->state().modeState;
    PracticeModeApi& modes = m_session->mode();
    if (option == QLatin1String("focus") || option == QLatin1String("list")) {
        if (mode.listenOnlyActive) {
            modes.setListenOnlyMode(false);
        }
        if (mode.activeMode != option) {
            if (option == QLatin1String("focus")) {
                // Makes closing the panel hand the keys to the answer field, even in a narrow
                // window where the field had no focus at opening. The panel still drops the
                // request for long-sentence input.
                restoreFocus(true);
            }
            modes.setDictationMode(option);
        }
    } else if (option == QLatin1String("listen") && !mode.listenOnlyActive) {
        modes.setListenOnlyMode(true);
    }
    refresh();
}

void DictationSettingsTabsModel::chooseRange(const QString& option) {
    if (!m_session || option.isEmpty()) {
        return;
    }
    // Redraws from the state as it stands; awaitModeChange() redraws again when the change has
    // ended or failed. An option other than "wrong" selects all words.
    refresh();
    startDetached(awaitModeChange(this, m_session->mode().setWrongWordMode(
                                            option == QLatin1String("wrong"))));
}

void DictationSettingsTabsModel::setShuffle(bool value) {
    if (!m_session) {
        return;
    }
    refresh();
    startDetached(awaitModeChange(this, m_session->mode().setShufflePlaybackEnabled(value)));
}

void DictationSettingsTabsModel::setListenOnlySectionLoop(bool value) {
    if (m_session) {
        // The call returns no task to wait for, so one refresh after it is enough, unlike in
        // setShuffle().
        m_session->mode().setListenOnlySectionLoopEnabled(value);
        refresh();
    }
}

void DictationSettingsTabsModel::setListenOnlyAutoAdvance(bool value) {
    if (m_session) {
        m_session->mode().setListenOnlyAutoAdvanceEnabled(value);
        refresh();
    }
}

void DictationSettingsTabsModel::chooseAccent(const QString& accent) {
    if (accent.isEmpty()) {
        return;
    }
    startDetached(runAccentChange(accent));
}

// Switches in a fixed order: stop playback and preloading, store the accent, save, then restart
// the current word's audio. Cancelling first keeps sound begun in the old accent from running on
// after the change. `accent` is a copy because the coroutine can outlive the caller's string. An
// unsupported or unchanged accent leads straight to the redraw.
QCoro::Task<> DictationSettingsTabsModel::runAccentChange(QString accent) {
    QPointer self(this);
    // Held for the whole run, so that the steps after a wait still concern the session the change
    // began on, even if the model has been given another. The pointer is guarded, not owning, and
    // is tested again after each wait.
    const QPointer<DictationSessionController> session = m_session;
    if (session && DictationSettingsPanelRules::isSupportedAccent(accent) &&
        accent != session->state().audioAccent) {
        auto* playback = dynamic_cast<DictationPlaybackController*>(&session->playback());
        if (playback) {
            playback->cancelCurrentPlayback();
            playback->cancelWordAudioPreload();
        }
        DictationPageSettingsController* c = settings();
        if (session->mounted() && c) {
            DictationState& s = session->state();
            c->update([&s, accent] {
                s.audioAccent = accent;
                ++s.currentWordVersion;
            });
            co_await c->save();
        }
        if (session && session->mounted() && session->state().hasCurrentWord()) {
            if (playback) {
                co_await playback->restartAudioAfterAccentChange(
                    session->state().sectionState.practiceAudioPreloadStarted);
            }
            if (session) {
                session->referenceWaveform().updateCurrentWordAudio();
            }
        }
    }
    if (self) {
        self->refresh();
    }
}

void DictationSettingsTabsModel::chooseSpeedStop(int stop) {
    DictationPageSettingsController* c = settings();
    const QVariantList stops = DictationSettingsPanelRules::speedStops();
    // `stop` is an index into speedStops(), as nearestSpeedStop() returns it: 3 stands for 1.2. An
    // index outside 0 to 8 is ignored.
    if (!c || stop < 0 || stop >= stops.size()) {
        return;
    }
    DictationState& s = m_session->state();
    c->update([&s, speed = stops.at(stop).toDouble()] { s.playbackSpeed = speed; });
    if (auto* playback = dynamic_cast<DictationPlaybackController*>(&m_session->playback())) {
        playback->refreshPortableListeningPlaybackParameters();
    }
    startDetached(c->save());
    refresh();
}

void DictationSettingsTabsModel::chooseTranslationLanguages(const QStringList& languages) {
    startDetached(changeTranslationLanguages(languages));
}

QCoro::Task<> DictationSettingsTabsModel::changeTranslationLanguages(QStringList languages) {
    const QStringList chosen = canonicalTranslationLanguages(languages);
    QPointer self(this);
    const QPointer<DictationSessionController> session = m_session;
    if (session && !session->state().modeState->isArticle) {
        // Stopped before the reload is queued, as playback and preparation may still use the
        // languages being replaced.
        if (auto* playback = dynamic_cast<DictationPlaybackController*>(&session->playback())) {
            playback->cancelCurrentPlayback();
            playback->cancelTranslationAudioPreparation();
        }
    }
    // One reload after another: each replaces the section, so the last choice must end last.
    const SerialQueue::Job job = [self, session, chosen] {
        // The captures are copied into the coroutine's own parameters, so the running job does not
        // depend on this lambda. A lambda that was itself a coroutine would lose its captures when
        // the lambda is destroyed.
        return reloadTranslationsJob(self, session, chosen);
    };
    // The failure is kept as text so that it is shown after the redraw, and only while the model
    // still exists.
    QString failure;
    try {
        co_await m_translationReloads.enqueue(job);
    } catch (const std::exception& error) {
        failure = UserFacingErrorMessage::from(error);
    } catch (...) {
        failure = UserFacingErrorMessage::defaultFallback();
    }
    if (!self) {
        co_return;
    }
    self->refresh();
    if (!failure.isEmpty()) {
        if (self->showError) {
            self->showError(failure);
        } else {
            AppInfoMessage::showError(failure);
        }
    }
}

// The query lives in the session's input state and not in the model, so another model on the same
// session finds it again.
QString DictationSettingsTabsModel::wordSearchQuery() const {
    return m_session ? m_session->state().inputState->wordSearchQuery : QString();
}

void DictationSettingsTabsModel::setWordSearchQuery(const QString& typed) {
    if (!m_session) {
        return;
    }
    // Lower-cased here because filterWords() compares it with lower-cased words: "Ap" is stored
    // and read back as "ap". The `changed` signal then recomputes the rows.
    m_session->state().inputState->wordSearchQuery = DictationSettingsPanelRules::lowerQuery(typed);
    Q_EMIT changed();
}

QVariantList DictationSettingsTabsModel::wordRows() const {
    QVariantList rows;
    if (!m_session) {
        return rows;
    }
    const DictationState& s = m_session->state();
    const QList<WordData>& words = s.wordList();
    for (const int i : DictationSettingsPanelRules::filterWords(words, wordSearchQuery())) {
        // `position` stays the 0-based index in the unfiltered list while the title counts from 1.
        // If the query keeps only the fifth word, its row has position 4 and a title starting with
        // "5. ".
        rows << QVariantMap{{QStringLiteral("position"), i},
                            {QStringLiteral("title"),
                             QString::number(i + 1) + QStringLiteral(". ") + words.at(i).word},
                            {QStringLiteral("subtitle"), words.at(i).transStr},
                            {QStringLiteral("current"), i == s.currentIndex}};
    }
    return rows;
}

void DictationSettingsTabsModel::chooseWord(int position) {
    if (!m_session) {
        return;
    }
    // Takes the `position` of a row from wordRows(); an active filter does not shift it.
    m_session->navigation().jumpToWord(position, std::nullopt, true, false);
    refresh();
}

}  // namespace corvanta
