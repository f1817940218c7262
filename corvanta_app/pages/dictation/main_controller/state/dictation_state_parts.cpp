/*
 * Implements the mutable parts of a dictation: the answer field and its focus, shared input, audio
 * players, section, mode and review state. Setters store the new value before they emit, so a slot
 * reading back sees the new state. Shared input text goes through one private writer, which raises
 * a flag while the field announces the change; replaced answers are remembered so that a late
 * report of one can be recognised. The `dispose` methods stop activity and cut signal connections
 * while the objects still exist; destruction follows separately.
 */
#include "dictation_state_parts.h"

#include <QPointer>
#include <QScopedValueRollback>

#include <algorithm>

#include "audio_player.h"
#include "l10n/uii18n.h"
#include "widgets/app_processing_controller.h"
#include "services/utils/time_of_day.h"

namespace corvanta {

namespace {
QPointer<DictationFocusNode>& primaryFocusSlot() {
    static QPointer<DictationFocusNode> node;
    return node;
}
}  // namespace

void DictationAnswerField::setValue(const QString& text, int cursorPosition, bool composing) {
    // The cursor is forced into the text: position 9 in "cat" becomes 3, a negative one 0.
    const int cursor = std::clamp(cursorPosition, 0, static_cast<int>(text.size()));
    // An identical write emits nothing, which ends the echo when a listener of `changed` writes
    // the same value back.
    if (m_text == text && m_cursor == cursor && m_composing == composing) {
        return;
    }
    m_text = text;
    m_cursor = cursor;
    m_composing = composing;
    Q_EMIT changed();
}

DictationFocusNode::~DictationFocusNode() {
    if (primaryFocusSlot() == this) {
        primaryFocusSlot() = nullptr;
    }
}

DictationFocusNode* DictationFocusNode::primaryFocus() {
    return primaryFocusSlot().data();
}

void DictationFocusNode::requestFocus() {
    DictationFocusNode* previous = primaryFocus();
    if (previous == this) {
        return;
    }
    // The slot moves before either signal, so the previous node already reads `hasFocus` as false
    // when it announces its loss.
    primaryFocusSlot() = this;
    if (previous) {
        Q_EMIT previous->focusChanged();
    }
    const QScopedValueRollback announcing(m_announcingFocus, true);
    Q_EMIT focusChanged();
}

void DictationFocusNode::unfocus() {
    if (primaryFocus() != this || m_announcingFocus) {
        return;
    }
    primaryFocusSlot() = nullptr;
    Q_EMIT focusChanged();
}

DictationInputState::DictationInputState(QObject* parent)
    : QObject(parent),
      answerController(new DictationAnswerField(this)),
      answerFocusNode(new DictationFocusNode(this)) {}

void DictationInputState::setPromptRevealText(const QString& text) {
    if (m_promptRevealText == text) {
        return;
    }
    m_promptRevealText = text;
    Q_EMIT promptRevealTextChanged();
}

void DictationInputState::setActiveInputSize(QSizeF size) {
    // QSizeF compares approximately, so rounding noise in a layout does not notify.
    if (m_activeInputSize == size) {
        return;
    }
    m_activeInputSize = size;
    Q_EMIT activeInputSizeChanged();
}

void DictationInputState::writeSharedValue(const QString& text) {
    sharedInputValue = text;
    // Raised before the write because directly connected slots of `changed` run inside `setValue`;
    // the guard lowers it on every way out.
    applyingSharedValue = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{applyingSharedValue};
    answerController->setValue(text, static_cast<int>(text.size()), false);
}

void DictationInputState::setSharedInputText(const QString& text) {
    // Taken from the field itself, so what is remembered is the text last shown, including typed
    // edits, and not the last text set here.
    const QString previous = answerController->text();
    sharedInputText = text;
    if (previous != text && !previous.isEmpty()) {
        // Removing first keeps each answer once and moves a repeated one to the newest end; past
        // the limit the oldest goes.
        supersededInputs.removeAll(previous);
        supersededInputs.append(previous);
        while (supersededInputs.size() > kMaxSupersededInputs) {
            supersededInputs.removeFirst();
        }
    }
    // The new text is now the valid value, so a report of it must not count as stale.
    supersededInputs.removeAll(text);
    writeSharedValue(text);
}

// With "cat" replaced by "dog", a late "cat" is absorbed and the field is put back to "dog". A
// report of "dog" itself returns false and keeps the memory; "do" returns false and clears it.
bool DictationInputState::absorbStaleSharedInput(const QString& text) {
    if (!supersededInputs.contains(text)) {
        // A fresh edit shows the field holds the new value: later reports are the learner's
        // own typing, even where they spell an old answer again.
        if (text != sharedInputValue) {
            supersededInputs.clear();
        }
        return false;
    }
    // Each remembered answer is absorbed once; a second report of it counts as a fresh edit.
    supersededInputs.removeAll(text);
    if (answerController->text() != sharedInputValue) {
        writeSharedValue(sharedInputValue);
    }
    return true;
}

void DictationInputState::dispose() {
    // Focus is given up while listeners are still connected, so they hear of it.
    answerFocusNode->unfocus();
    answerController->disconnect();
    disconnect();
}

DictationAudioState::DictationAudioState(QObject* parent)
    : QObject(parent),
      wordPlayer(createAudioPlayer().release()),
      unlockPlayer(createAudioPlayer().release()),
      idleWaveformLevels(kIdleWaveformBars, 0.06) {
    // Either is missing where no player can be made (no media plug-in in the process).
    for (AudioPlayer* player : {wordPlayer, unlockPlayer}) {
        if (player) {
            player->setParent(this);
        }
    }
}

DictationAudioState::~DictationAudioState() = default;

void DictationAudioState::bumpVoiceUiRevision() {
    ++m_voiceUiRevision;
    Q_EMIT voiceUiRevisionChanged();
}

void DictationAudioState::dispose() {
    // Cut first, so pausing the players below cannot reach the subscriber.
    QObject::disconnect(playerStateSubscription);
    dictationAudioPreloader.reset();
    if (wordPlayer) {
        wordPlayer->pause();
        delete wordPlayer;
        // Nulling the pointer lets a second `dispose` skip the player; deleting a child also
        // removes it from its parent.
        wordPlayer = nullptr;
    }
    if (unlockPlayer) {
        unlockPlayer->pause();
        delete unlockPlayer;
        unlockPlayer = nullptr;
    }
    disconnect();
}

DictationSectionState::DictationSectionState()
    : loadingLabel(UiI18n::tr(QStringLiteral("loading.page.data"))),
      practiceStartedAt(clockNow()) {}

// `modeStr` and `listenOnlyMode` hold the choice, `activeMode` and `listenOnlyActive` what this
// section uses. An article overrides only the latter pair, so the choice survives it. A first
// entry not started as listen-only drops a stored listen-only choice, even with `modeStr` "list",
// back to "focus".
void DictationModeState::applySectionEntryMode(bool isFirstEntry, bool startInListenOnlyMode) {
    if (isArticle) {
        activeMode = QStringLiteral("focus");
        listenOnlyActive = false;
        return;
    }
    if (isFirstEntry && !startInListenOnlyMode && listenOnlyMode) {
        modeStr = QStringLiteral("focus");
        listenOnlyMode = false;
        activeMode = QStringLiteral("focus");
        listenOnlyActive = false;
        return;
    }
    if (isFirstEntry && startInListenOnlyMode) {
        listenOnlyMode = true;
    }
    activeMode = modeStr;
    listenOnlyActive = listenOnlyMode;
}

// Loop and auto-advance exclude each other: enabling one clears the other, disabling one leaves
// the other alone.
void DictationModeState::setListenOnlySectionLoopEnabled(bool value) {
    listenOnlySectionLoopEnabled = value;
    if (value) {
        listenOnlyAutoAdvanceEnabled = false;
    }
}

void DictationModeState::setListenOnlyAutoAdvanceEnabled(bool value) {
    listenOnlyAutoAdvanceEnabled = value;
    if (value) {
        listenOnlySectionLoopEnabled = false;
    }
}

void DictationModeState::growTokenRevisions(qsizetype count) {
    while (static_cast<qsizetype>(m_tokenRevisions.size()) < count) {
        m_tokenRevisions.push_back(0);
    }
}

// The index is not checked; callers grow the revisions beyond it first.
void DictationModeState::bumpToken(int index) {
    ++m_tokenRevisions[static_cast<size_t>(index)];
    Q_EMIT articleTokenRevisionChanged(index);
}

void DictationModeState::bumpListRevision() {
    ++m_articleShowWordsRevision;
    Q_EMIT articleShowWordsRevisionChanged();
}

void DictationModeState::setArticleShowWords(const QList<Json>& showWords) {
    articleShowWords = showWords;
    growTokenRevisions(showWords.size());
    bumpListRevision();
    // Runs over every revision, not just the new list: going from five tokens to two still bumps 0
    // to 4, so views of dropped tokens redraw.
    for (int index = 0; index < static_cast<int>(m_tokenRevisions.size()); ++index) {
        bumpToken(index);
    }
}

void DictationModeState::setArticleShowWordToken(int index, const Json& showWords) {
    if (index < 0) {
        return;
    }
    QList<Json> next = articleShowWords;
    const bool grew = index >= next.size();
    // Gaps are filled with empty objects: index 4 on a list of two adds 2, 3 and 4, then bumps
    // token 4 and the list revision once.
    while (next.size() <= index) {
        next.append(Json::object());
    }
    next[index] = showWords;
    articleShowWords = next;
    growTokenRevisions(index + 1);
    bumpToken(index);
    if (grew) {
        bumpListRevision();
    }
}

void DictationModeState::dispose() {
    disconnect();
    m_tokenRevisions.clear();
}

DictationReviewState::DictationReviewState()
    : reviewSession(std::make_unique<DictationReviewSession>()) {}

DictationReviewState::~DictationReviewState() = default;

void DictationReviewState::dispose() {
    if (reviewTimer) {
        reviewTimer->stop();
        reviewTimer.reset();
    }
    if (reviewSession) {
        // The session is only disconnected and stays allocated until this state is destroyed.
        reviewSession->disconnect();
    }
}

}  // namespace corvanta
