/*
 * Presents the session's article transcript as a flat list model, one row for each sentence or, in
 * paragraph mode, for each paragraph. Session changes run refresh(), which resets the rows or
 * marks them changed, while live typing runs currentSentenceChanged(), which touches a single row.
 * Row contents are built from the session whenever data() is called; what is kept here is the
 * shown row count, the shown mode and the paragraph ranges. ArticleSentenceGesture separately
 * turns pointer and selection events into a menu request or a sentence selection, decided on a
 * later turn of the event loop.
 */
#include "dictation_article_view_model.h"

#include "pages/dictation/focus/focus_input_region_rules.h"
#include "pages/dictation/focus/view/dictation_surface_session.h"
#include "pages/dictation/main_controller/dictation_session_controller.h"
#include "pages/dictation/study/dictation_text_action_material.h"
#include "pages/dictation/study_aids/dictation_dictionary_controller.h"
#include "pages/dictation/study_aids/dictation_study_aids_factory.h"
#include "services/utils/detached_task.h"
#include "services/utils/text_semantics.h"

#include <QTimer>

namespace corvanta {

DictationArticleViewModel::DictationArticleViewModel(QObject* parent)
    : QAbstractListModel(parent) {}

QObject* DictationArticleViewModel::session() const {
    return m_session.data();
}

// The connections are made before sessionChanged goes out. The closing refresh() also covers a
// null session: it counts 0 sentences, so rows left from an earlier session are removed.
void DictationArticleViewModel::setSession(QObject* session) {
    if (!adoptSurfaceSession(session, m_session)) {
        return;
    }
    connectSession();
    Q_EMIT sessionChanged();
    refresh();
}

void DictationArticleViewModel::connectSession() {
    DictationState* state =
        rewireSurfaceSession(this, m_session, m_connections, [this] { refresh(); });
    if (!state) {
        // These two go into the same connection list that rewireSurfaceSession() is given, so they
        // are kept together with the session's other connections. They bypass refresh(), since
        // typing changes one row and not the layout.
        return;
    }
    // Only the current sentence follows the live snapshot.
    m_connections << connect(state->modeState, &DictationModeState::articleShowWordsRevisionChanged,
                             this, [this] { currentSentenceChanged(); })
                  << connect(state->modeState, &DictationModeState::articleTokenRevisionChanged,
                             this, [this](int) { currentSentenceChanged(); });
}

int DictationArticleViewModel::transcriptCount() const {
    if (!m_session) {
        return 0;
    }
    const DictationState& state = m_session->state();
    return articleTranscriptCount(state.modeState->articleFurthestIndex, state.currentIndex,
                                  static_cast<int>(state.wordList().size()));
}

// A phone shows the input even without a session; elsewhere the session's setting decides.
bool DictationArticleViewModel::inputShown() const {
    return isPhone() || (m_session && m_session->state().modeState->articleShowInputArea);
}

// Read from the session on every call, and false without one. data() uses the copy in
// m_shownParagraphs instead, which refresh() changes only inside a model reset, so rows do not
// switch meaning under an attached view.
bool DictationArticleViewModel::paragraphMode() const {
    return m_session && m_session->state().modeState->articleShowAsParagraph;
}

bool DictationArticleViewModel::showWrongInput() const {
    return m_session && m_session->state().modeState->articleShowWrongInput;
}

bool DictationArticleViewModel::showTranslation() const {
    return m_session && m_session->state().modeState->articleShowTranslation;
}

bool DictationArticleViewModel::reviewing() const {
    return m_session && m_session->state().reviewState.reviewActive;
}

int DictationArticleViewModel::reviewSecondsLeft() const {
    return m_session ? m_session->state().reviewState.reviewSecondsLeft : 0;
}

QString DictationArticleViewModel::reviewActionKey() const {
    if (!m_session) {
        return {};
    }
    const DictationReviewState& review = m_session->state().reviewState;
    return reviewCountdownActionKey(review.reviewedAnswerCorrect, review.playWrongLoopEnabled);
}

bool DictationArticleViewModel::hideReviewHint() const {
    return m_session && dictationDisplaySettingsOf(*m_session).hideReviewHint;
}

QString DictationArticleViewModel::currentSentence() const {
    if (!m_session) {
        return {};
    }
    const std::optional<WordData> word = m_session->state().currentWordData();
    return word ? word->word : QString();
}

QList<Json> DictationArticleViewModel::liveShowWords() const {
    return m_session ? m_session->state().modeState->articleShowWords : QList<Json>();
}

// Pairs each token of the sentence with the snapshot entry at the same position and returns one
// map per token. An index outside the word list gives an empty list.
QVariantList DictationArticleViewModel::tokensFor(int sentence) const {
    QVariantList tokens;
    if (!m_session || sentence < 0 || sentence >= m_session->state().wordList().size()) {
        return tokens;
    }
    const WordData& word = m_session->state().wordList().at(sentence);
    const bool current = sentence == m_session->state().currentIndex;
    const QList<Json> snapshot = articleSnapshotFor(word, current, liveShowWords());
    const QList<LongSentenceToken> parts =
        DictationTextTokenizer::tokenize(word.word, word.wordSplit());
    const bool wrongInput = showWrongInput();
    for (int t = 0; t < parts.size(); ++t) {
        // A snapshot can be shorter than the token list. A token without an entry gets an empty
        // object, which reads as nothing typed.
        const Json entry = t < snapshot.size() ? snapshot.at(t) : Json::object();
        const ArticleTranscriptTokenLook look = articleTranscriptToken(parts.at(t), entry, wrongInput);
        // A paragraph row joins the tokens of several sentences, so each token carries its own
        // sentence number. The index counts within that sentence, which is the numbering
        // selectionText() takes.
        tokens << QVariantMap{{QStringLiteral("text"), parts.at(t).text},
                              {QStringLiteral("punctuation"), parts.at(t).isPunctuation},
                              {QStringLiteral("tokenClass"), look.tokenClass},
                              {QStringLiteral("input"), look.input},
                              {QStringLiteral("showWrongInput"), look.showWrongInput},
                              {QStringLiteral("sentence"), sentence},
                              {QStringLiteral("index"), t}};
    }
    return tokens;
}

// Brings the rows in line with the session, then asks for a follow if the position moved. The
// order matters: the model is already up to date when changed and followRequested go out.
void DictationArticleViewModel::refresh() {
    const int count = transcriptCount();
    const bool paragraphs = paragraphMode();
    int entries = count;
    if (m_session && paragraphs) {
        const auto& ranges = m_paragraphs.rangesFor(m_session->state().wordList(), count);
        entries = ArticleParagraphRanges::paragraphCountFor(ranges, count);
    }
    // Only a different row count or mode needs a reset. With paragraphs starting at sentences 0
    // and 3, going from 4 to 5 sentences keeps 2 rows, so the rows are only marked changed. In
    // sentence mode the same step goes from 4 rows to 5 and resets.
    if (entries != m_shownCount || paragraphs != m_shownParagraphs) {
        beginResetModel();
        m_shownCount = entries;
        m_shownParagraphs = paragraphs;
        endResetModel();
    } else if (m_shownCount > 0) {
        Q_EMIT dataChanged(index(0), index(m_shownCount - 1));
    }
    Q_EMIT changed();
    if (m_session) {
        const int current = m_session->state().currentIndex;
        const int sentences = static_cast<int>(m_session->state().wordList().size());
        // A refresh caused by something else, such as a display setting, leaves both values equal
        // and so raises no follow request.
        if (current != m_lastCurrent || sentences != m_lastSentenceCount) {
            m_lastCurrent = current;
            m_lastSentenceCount = sentences;
            ++m_followRevision;
            Q_EMIT followRequested();
        }
    }
}

// Finds the row that holds the current sentence and marks only its tokens as changed, since typing
// does not alter the translation or the indexes.
void DictationArticleViewModel::currentSentenceChanged() {
    if (!m_session || m_shownCount == 0) {
        return;
    }
    const int current = m_session->state().currentIndex;
    int entry = current;
    if (m_shownParagraphs) {
        const auto& ranges = m_paragraphs.rangesFor(m_session->state().wordList(), transcriptCount());
        // Stays -1 when no range holds the current sentence, and then nothing is signalled.
        entry = -1;
        for (int p = 0; p < static_cast<int>(ranges.size()); ++p) {
            if (current >= ranges[p].start && current < ranges[p].end) {
                entry = p;
            }
        }
    }
    // The current sentence may have no row: with furthest and current both 3, three sentences show
    // and row 3 does not exist. Cached ranges can also reach past the shown rows.
    if (entry >= 0 && entry < m_shownCount) {
        Q_EMIT dataChanged(index(entry), index(entry), {TokensRole});
    }
}

// A flat list has no children, so a valid parent has no rows.
int DictationArticleViewModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_shownCount;
}

// Both modes come down to a sentence range [start, end), which is one sentence long outside
// paragraph mode. The roles below then work the same way for either.
QVariant DictationArticleViewModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_shownCount || !m_session) {
        return {};
    }
    const QList<WordData>& sentences = m_session->state().wordList();
    int start = index.row();
    int end = index.row() + 1;
    if (m_shownParagraphs) {
        const int boundary = transcriptCount();
        const auto& ranges = m_paragraphs.rangesFor(sentences, boundary);
        start = ranges.at(index.row()).start;
        // A cached range may extend past the boundary: {3,5} with boundary 4 yields sentence 3
        // alone. Rows counted for the same boundary start below it, which keeps the limits of
        // std::clamp in order.
        end = std::clamp(ranges.at(index.row()).end, start, boundary);
    }
    switch (role) {
    case EntryIndexRole:
        return index.row();
    case SentenceIndexRole:
        return start;
    case TokensRole: {
        QVariantList tokens;
        for (int i = start; i < end; ++i) {
            tokens << tokensFor(i);
        }
        return tokens;
    }
    case TranslationRole: {
        QStringList translations;
        for (int i = start; i < end && i < sentences.size(); ++i) {
            const QString translation = jsTrim(sentences.at(i).transStr);
            // Blank translations are skipped so that the join leaves no double spaces.
            if (!translation.isEmpty()) {
                translations << translation;
            }
        }
        return translations.join(QLatin1Char(' '));
    }
    default:
        return {};
    }
}

QHash<int, QByteArray> DictationArticleViewModel::roleNames() const {
    return {{EntryIndexRole, "entryIndex"},
            {SentenceIndexRole, "sentenceIndex"},
            {TokensRole, "tokens"},
            {TranslationRole, "translation"}};
}

void DictationArticleViewModel::sentenceTapped(int sentence) {
    if (m_session) {
        m_session->navigation().selectArticleSentence(sentence);
    }
}

void DictationArticleViewModel::doubleTapped() {
    if (m_session) {
        m_session->playback().togglePlay();
    }
}

void DictationArticleViewModel::finishReview() {
    if (m_session) {
        m_session->review().finishReviewByTimer();
    }
}

// Gathers what the chosen action needs from the session and starts it detached, so it can still be
// running after this returns. An unknown action name or a sentence outside the list does nothing.
void DictationArticleViewModel::textAction(const QString& action, const QString& selectedText,
                                           int sentence) {
    const std::optional<DictationTextAction> chosen = dictationTextActionFromName(action);
    if (!m_session || !chosen || sentence < 0 ||
        sentence >= m_session->state().wordList().size()) {
        return;
    }
    const DictationPageConfiguration& configuration = m_session->configuration();
    DictationTextActionMaterial::ArticleSelection selection;
    // The callbacks hold this guarded pointer and not the view model. If the session is destroyed
    // while the action runs, it reads as null and mounted() answers false.
    QPointer<DictationSessionController> session = m_session;
    selection.mounted = [session] { return session && session->mounted(); };
    selection.onUserUpdated = configuration.onUserUpdated;
    selection.user = configuration.user;
    selection.sentence = m_session->state().wordList().at(sentence);
    // The session's dictionary looks the selection up and plays its audio.
    selection.translate = [session](QString text) -> QCoro::Task<> {
        // Without a dictionary for the session the lookup finishes at once and does nothing; speak
        // below behaves the same way.
        if (DictationDictionaryController* dictionary =
                DictationStudyAidsFactory::dictionaryOf(session.data())) {
            co_await dictionary->openForSelection(text);
        }
    };
    selection.speak = [session](QString text) -> QCoro::Task<> {
        if (DictationDictionaryController* dictionary =
                DictationStudyAidsFactory::dictionaryOf(session.data())) {
            co_await dictionary->playAudio(text);
        }
    };
    const DictationTextActionMaterial material =
        DictationTextActionMaterial::forArticleSelection(std::move(selection));
    startDetached(material.handle(*chosen, selectedText, true));
}

// Tokenizes with the same arguments as tokensFor(), so the positions given out there select the
// same tokens here.
QString DictationArticleViewModel::selectionText(int sentence, int from, int to) const {
    if (!m_session || sentence < 0 || sentence >= m_session->state().wordList().size()) {
        return {};
    }
    const WordData& word = m_session->state().wordList().at(sentence);
    return articleSelectedText(DictationTextTokenizer::tokenize(word.word, word.wordSplit()), from,
                               to);
}

// The moved flag is read first because the rule clears it, and movedChanged should go out only on
// a real change. The token range is reset to -1, meaning no selection, before listeners hear of
// the cleared text.
void ArticleSentenceGesture::down(double x, double y) {
    const bool wasMoved = m_rule.moved();
    m_rule.down({x, y});
    m_selectionStart = m_selectionEnd = -1;
    Q_EMIT selectedTextChanged();
    if (wasMoved) {
        Q_EMIT movedChanged();
    }
}

void ArticleSentenceGesture::move(double x, double y) {
    const bool wasMoved = m_rule.moved();
    m_rule.move({x, y});
    // The flag can only turn on during a press, so this signals at most once however many moves
    // follow.
    if (wasMoved != m_rule.moved()) {
        Q_EMIT movedChanged();
    }
}

// Ends the press but leaves the selected text and the token range as they are.
void ArticleSentenceGesture::cancel() {
    const bool wasMoved = m_rule.moved();
    m_rule.cancel();
    if (wasMoved) {
        Q_EMIT movedChanged();
    }
}

void ArticleSentenceGesture::selectTokens(int from, int to, const QString& text) {
    // A backwards drag from token 5 to token 2 is stored as 2 and 5. Both ends are set before
    // selectionChanged() emits, so a listener reads a range that matches the text.
    m_selectionStart = std::min(from, to);
    m_selectionEnd = std::max(from, to);
    selectionChanged(text);
}

void ArticleSentenceGesture::clearSelection() {
    m_selectionStart = m_selectionEnd = -1;
    // Empty text never asks for a menu check, so clearing schedules nothing.
    selectionChanged(QString());
}

void ArticleSentenceGesture::up() {
    if (m_rule.up()) {
        schedule();
    }
}

void ArticleSentenceGesture::selectionChanged(const QString& text) {
    // A selection that arrives after the release asks for its own check, in case the one scheduled
    // by up() has already run.
    const bool check = m_rule.selectionChanged(text);
    Q_EMIT selectedTextChanged();
    if (check) {
        schedule();
    }
}

void ArticleSentenceGesture::schedule() {
    // A release and a selection arriving close together share one check; otherwise a single
    // gesture could request the menu twice.
    if (m_scheduled) {
        return;
    }
    m_scheduled = true;
    // After the frame, so that the selection of this release has arrived.
    QTimer::singleShot(0, this, [this] {
        // Cleared before the signals go out, so a handler that changes the selection can schedule
        // a new check. The outcome is read now and not when scheduled, so it reflects the latest
        // selection.
        m_scheduled = false;
        switch (m_rule.menuCheck()) {
        case ArticleTapOrSelect::Outcome::openMenu:
            Q_EMIT menuRequested();
            break;
        case ArticleTapOrSelect::Outcome::selectSentence:
            Q_EMIT sentenceSelected();
            break;
        case ArticleTapOrSelect::Outcome::nothing:
            break;
        }
    });
}

}  // namespace corvanta
