/*
 * Presents the revealed rows of the session's word list as a list model and passes the view's
 * input events on to the session's controllers. Most state changes lead to refresh, which rereads
 * the session, reports a changed window as inserted rows or a reset, and then emits the data, hint
 * and scroll signals. An edit or a focus change takes the shorter path through updateLiveRow.
 * Model positions start at 0 and word-list rows at the window's start, so rowOf must convert
 * between them. For scrolling, scrollCheck fills a Frame and leaves the decision to
 * ListAutoScroll.
 */
#include "dictation_list_surface_model.h"

#include "services/utils/detached_task.h"

#include "pages/dictation/focus/view/dictation_surface_session.h"
#include "pages/dictation/main_controller/dictation_session_controller.h"

#include <QTimer>

#include <cmath>
#include <limits>

namespace corvanta {

DictationListSurfaceModel::DictationListSurfaceModel(QObject* parent)
    : QAbstractListModel(parent) {
    // The layout setters only store a value and emit layoutChanged; this connection is what makes
    // them reread the session and recompute the rows.
    connect(this, &DictationListSurfaceModel::layoutChanged, this,
            &DictationListSurfaceModel::refresh);
}

QObject* DictationListSurfaceModel::session() const {
    return m_session.data();
}

void DictationListSurfaceModel::setSession(QObject* session) {
    if (!adoptSurfaceSession(session, m_session)) {
        return;
    }
    connectSession();
    Q_EMIT sessionChanged();
    refresh();
}

void DictationListSurfaceModel::connectSession() {
    const auto again = [this] { refresh(); };
    DictationState* rewired = rewireSurfaceSession(this, m_session, m_connections, again);
    if (!rewired) {
        return;
    }
    DictationState& state = *rewired;
    DictationInputState* input = state.inputState;
    // Connections made here join m_connections, the list handed to rewireSurfaceSession, so one
    // added later has to join it as well.
    m_connections
        << connect(&state, &DictationState::listSurfaceRevisionChanged, this, again)
        << connect(input->answerController, &DictationAnswerField::changed, this,
                   [this] {
                       Q_EMIT fieldTextChanged();
                       updateLiveRow();
                   })
        << connect(input->answerFocusNode, &DictationFocusNode::focusChanged, this,
                   [this] {
                       // The scroll bookkeeping is updated before scrollRequested goes out: a
                       // directly connected handler may call scrollCheck at once and has to find
                       // the force already set.
                       if (fieldFocused()) {
                           m_scroll.fieldFocusGained();
                           Q_EMIT scrollRequested();
                       } else {
                           m_scroll.fieldFocusLost();
                       }
                       Q_EMIT fieldFocusedChanged();
                       updateLiveRow();
                   })
        << connect(input, &DictationInputState::activeInputSizeChanged, this,
                   &DictationListSurfaceModel::activeInputSizeChanged);
    // A node that has the focus already asks for the active row to come into view.
    if (input->answerFocusNode->hasFocus()) {
        m_scroll.fieldFocusGained();
    }
}

void DictationListSurfaceModel::setScreenWidth(double width) {
    if (width == m_view.screenWidth) {
        return;
    }
    m_view.screenWidth = width;
    Q_EMIT layoutChanged();
}

void DictationListSurfaceModel::setMaxWidth(double width) {
    // A negative width stands for no bound, which makes rowWidth fall back to the screen width.
    const std::optional<double> value = width >= 0 ? std::optional<double>(width) : std::nullopt;
    if (value == m_view.maxWidth) {
        return;
    }
    m_view.maxWidth = value;
    Q_EMIT layoutChanged();
}

void DictationListSurfaceModel::readSession() {
    // Without a live session the three word numbers drop to zero, so refresh sees an empty window
    // and resets the model to no rows. The last settings and heights stay but are not used for any
    // row.
    if (!m_session || m_session->state().isDisposed()) {
        m_view.wordCount = 0;
        m_view.windowStart = 0;
        m_view.windowCount = 0;
        return;
    }
    const DictationState& state = m_session->state();
    m_settings = listSurfaceSettingsOf(dictationDisplaySettingsOf(*m_session));
    m_view.wordCount = static_cast<int>(state.wordList().size());
    m_view.windowStart = state.modeState->listWindowStart;
    m_view.windowCount = state.modeState->listWindowCount;
    m_view.appFontScale = 1.0;
    // Has to come after the view and settings are filled in, because the signature is built from
    // them, and before a row height is asked for.
    m_heights.sync(m_view, m_settings);
}

void DictationListSurfaceModel::refresh() {
    readSession();
    const int first = m_view.firstVisibleIndex();
    const int count = m_view.visibleCount();
    // A window that only grew at its end is reported as an insert, so that the view can keep the
    // rows it has: going from 3 to 5 rows inserts positions 3 to 4. A moved start or a smaller
    // count resets the model.
    if (first == m_shownFirst && count > m_shownCount) {
        beginInsertRows(QModelIndex(), m_shownCount, count - 1);
        // rowCount returns this value, so it may change only between the begin and end calls; a
        // view that asks earlier or later must get the matching number.
        m_shownCount = count;
        endInsertRows();
    } else if (first != m_shownFirst || count != m_shownCount) {
        beginResetModel();
        m_shownFirst = first;
        m_shownCount = count;
        endResetModel();
    }
    // The whole range is announced even if the window stayed the same, since answers, settings or
    // playback may have changed behind the same rows.
    if (m_shownCount > 0) {
        Q_EMIT dataChanged(index(0), index(m_shownCount - 1));
    }
    Q_EMIT changed();
    Q_EMIT hintChanged();
    Q_EMIT scrollRequested();
}

void DictationListSurfaceModel::updateLiveRow() {
    // The active row can lie outside the revealed window, and then no row is announced. The hint
    // and scroll signals still go out, as they do not depend on a model position.
    const int position = editorIndex() - m_shownFirst;
    if (position >= 0 && position < m_shownCount) {
        Q_EMIT dataChanged(index(position), index(position));
    }
    Q_EMIT hintChanged();
    Q_EMIT scrollRequested();
}

int DictationListSurfaceModel::rowCount(const QModelIndex& parent) const {
    // A flat list: only the invalid root index has rows, as the model contract asks.
    return parent.isValid() ? 0 : m_shownCount;
}

int DictationListSurfaceModel::rowOf(int position) const {
    return m_shownFirst + position;
}

const WordData* DictationListSurfaceModel::wordAt(int row) const {
    // Checks against the session's current list rather than the count from the last refresh, so a
    // row that has since gone gives null. The pointer refers into the list and should not be kept
    // past a change to it.
    if (!m_session || row < 0 || row >= m_session->state().wordList().size()) {
        return nullptr;
    }
    return &m_session->state().wordList().at(row);
}

bool DictationListSurfaceModel::listenOnly() const {
    return m_session && m_session->state().modeState->listenOnlyMode;
}

int DictationListSurfaceModel::editorIndex() const {
    return m_session ? m_session->state().inputState->activeListIndex : 0;
}

QString DictationListSurfaceModel::editorWord() const {
    const int n = m_view.wordCount;
    const WordData* word = n > 0 ? wordAt(std::clamp(editorIndex(), 0, n - 1)) : nullptr;
    return word ? word->word : QString();
}

QString DictationListSurfaceModel::fieldText() const {
    return m_session ? m_session->state().inputState->answerController->text() : QString();
}

bool DictationListSurfaceModel::fieldFocused() const {
    return m_session && m_session->state().inputState->answerFocusNode->hasFocus();
}

QString DictationListSurfaceModel::inputTextForRow(int row) const {
    if (!m_session) {
        return {};
    }
    // The active row's newest text is in the shared field, while other rows have theirs in
    // listAnswers. In listen-only mode the saved answer is used for the active row too.
    if (row == editorIndex() && !listenOnly()) {
        return fieldText();
    }
    const QStringList& answers = m_session->state().inputState->listAnswers;
    // listAnswers grows only as far as the highest row saved, so a row beyond its end simply has
    // no answer yet.
    return row >= 0 && row < answers.size() ? answers.at(row) : QString();
}

ListRowStatus DictationListSurfaceModel::statusForRow(int row) const {
    const WordData* word = wordAt(row);
    const bool live = row == editorIndex() && !listenOnly();
    return computeListRowStatus(word ? word->word : QString(), inputTextForRow(row), live,
                                fieldFocused());
}

double DictationListSurfaceModel::heightForRow(int row) {
    const WordData* word = wordAt(row);
    ListRowHeightCache::Row data;
    data.word = word ? word->word : QString();
    data.answer = inputTextForRow(row);
    // The flag matters for the height, because a wrong row also lays out the correct word and
    // leaves less width for the answer. The row number is the cache key, so it must be the
    // word-list row and not the model position.
    data.wrong = shouldShowListWrongAnswer(m_settings, statusForRow(row));
    data.inWordList = word != nullptr;
    return m_heights.heightFor(row, data);
}

QVariant DictationListSurfaceModel::data(const QModelIndex& index, int role) const {
    // A view can still ask for a row after the session has gone, so the session is checked along
    // with the index.
    if (!index.isValid() || index.row() >= m_shownCount || !m_session) {
        return {};
    }
    const int row = rowOf(index.row());
    const WordData* word = wordAt(row);
    const DictationModeState& mode = *m_session->state().modeState;
    const bool active = row == editorIndex();
    const bool live = active && !listenOnly();
    switch (role) {
    case RowIndexRole:
        return row;
    case WordRole:
        return word ? word->word : QString();
    case TranslationRole:
        return word ? word->transStr : QString();
    case AnswerRole:
        return inputTextForRow(row);
    case ActiveRole:
        return active;
    case LiveRole:
        return live;
    case PlayingRole:
        // Either playback of the list or a preview of the row counts as playing, whereas the
        // status cell below takes its playing flag from the preview alone.
        return mode.listModePlaybackIndex == row || mode.listPreviewIndex == row;
    case StatusIconRole:
    case StatusToneRole:
    case StatusPlayingRole: {
        // Review follows the word being dictated, currentIndex, which can differ from the row
        // being typed into.
        const bool reviewing = m_session->state().reviewState.reviewActive &&
                               row == m_session->state().currentIndex;
        const ListStatusCell cell =
            listStatusCell(statusForRow(row), listenOnly(), reviewing, mode.listPreviewIndex == row);
        if (role == StatusIconRole) {
            return static_cast<int>(cell.icon);
        }
        return role == StatusToneRole ? QVariant(static_cast<int>(cell.tone)) : QVariant(cell.playing);
    }
    case ShowWrongAnswerRole:
        return shouldShowListWrongAnswer(m_settings, statusForRow(row));
    case RowHeightRole:
        // data is const, but a height that is not cached yet has to be measured and stored. The
        // cast allows that; the value does not depend on whether it was cached.
        return const_cast<DictationListSurfaceModel*>(this)->heightForRow(row);
    case ReferenceDimmedRole:
        // Translations of words not yet practised are dimmed while the word column is hidden.
        return !listenOnly() && !m_settings.showOriginal && word && !word->practiced;
    default:
        return {};
    }
}

QHash<int, QByteArray> DictationListSurfaceModel::roleNames() const {
    return {{RowIndexRole, "rowIndex"},         {WordRole, "word"},
            {TranslationRole, "translation"},   {AnswerRole, "answer"},
            {ActiveRole, "active"},             {LiveRole, "live"},
            {PlayingRole, "playing"},           {StatusIconRole, "statusIcon"},
            {StatusToneRole, "statusTone"},     {StatusPlayingRole, "statusPlaying"},
            {ShowWrongAnswerRole, "showWrongAnswer"}, {RowHeightRole, "rowHeight"},
            {ReferenceDimmedRole, "referenceDimmed"}};
}

QString DictationListSurfaceModel::hintText() const {
    const int n = m_view.wordCount;
    if (!m_session || n == 0) {
        return {};
    }
    // The active index may lie outside the list, so it is clamped to a word before the lookup. The
    // count dates from the last refresh, which is why the null check below is still needed.
    const int row = std::clamp(editorIndex(), 0, n - 1);
    const WordData* word = wordAt(row);
    if (!word) {
        return {};
    }
    ListHintBadgeInput in;
    in.word = word->word;
    in.phonetic = word->phonetic;
    in.syllables = word->syllables();
    in.translation = word->transStr;
    in.answer = inputTextForRow(row);
    // The row's final, wrong state lets the badge show the translation even when the answer is
    // shorter than the word.
    in.showWrongAnswer = shouldShowListWrongAnswer(m_settings, statusForRow(row));
    return listHintBadgeText(m_settings, in);
}

double DictationListSurfaceModel::estimatedInputAreaWidth() const {
    return estimatedListInputAreaWidth(m_settings, m_view.rowWidth());
}

QSizeF DictationListSurfaceModel::activeInputSize() const {
    return m_session ? m_session->state().inputState->activeInputSize() : QSizeF();
}

void DictationListSurfaceModel::setActiveInputSize(double width, double height) {
    // An equal size is dropped, so a view that reports its size again after activeInputSizeChanged
    // does not set off another round.
    if (m_session && QSizeF(width, height) != activeInputSize()) {
        m_session->state().inputState->setActiveInputSize(QSizeF(width, height));
    }
}

void DictationListSurfaceModel::fieldEdited(const QString& text) {
    if (!m_session) {
        return;
    }
    // The field's edit becomes the shared text first, so that a superseded value the list
    // controller refuses is written back to the field.
    m_session->state().inputState->answerController->setValue(text, static_cast<int>(text.size()));
    m_session->list().handleInputChanged(editorIndex(), text);
}

void DictationListSurfaceModel::fieldSubmitted() {
    if (m_session) {
        m_session->listMode().handleListModeEditorSubmitted(editorIndex());
    }
}

void DictationListSurfaceModel::fieldTapped() {
    if (!m_session) {
        return;
    }
    // The tap is handled before the scroll is requested, so that the scroll check reads the active
    // row as the tap left it.
    m_session->listMode().handleListModeInputTap(editorIndex());
    requestFocusedScroll();
}

void DictationListSurfaceModel::setFieldFocused(bool focused) {
    if (!m_session) {
        return;
    }
    DictationFocusNode* node = m_session->state().inputState->answerFocusNode;
    if (focused) {
        node->requestFocus();
    } else {
        node->unfocus();
    }
}

void DictationListSurfaceModel::focusInteraction() {
    if (m_session) {
        m_session->voiceInput().closeVoiceInputPanelForKeyboard();
    }
}

void DictationListSurfaceModel::activeCellTapped(int row) {
    if (m_session) {
        m_session->listMode().handleListModeInputTap(row);
    }
}

void DictationListSurfaceModel::savedInputTapped(int row) {
    if (!m_session || listenOnly()) {
        return;
    }
    // Read before the tap is handled, so nothing the handler sets off can change the branch below.
    // A press that was not held still needs focus; a held one began with the field focused, or
    // pointerDown already asked for focus, so only the scroll remains.
    const bool held = m_held;
    m_session->listMode().handleListModeInputTap(row);
    if (!held) {
        Q_EMIT focusRequested();
    } else {
        requestFocusedScroll();
    }
}

void DictationListSurfaceModel::statusTapped(int row) {
    if (m_session) {
        startDetached(m_session->listMode().playListModeStatusAudio(row));
    }
}

void DictationListSurfaceModel::referenceTapped() {
    if (m_session) {
        m_session->dependencies().openSettingsTab(2);
    }
}

void DictationListSurfaceModel::pointerDown(int row, int pointerId, bool switchEditor) {
    if (!m_session || listenOnly()) {
        return;
    }
    // A press is held if it begins while typing is under way, with the field focused or the
    // keyboard visible. The hold lasts until pointerReleased has removed the last pointer, and
    // until then shouldUnfocusOnTapOutside refuses to drop the focus.
    m_held = fieldFocused() || m_keyboardVisible;
    if (!m_held) {
        return;
    }
    m_heldPointers.insert(pointerId);
    if (!fieldFocused()) {
        Q_EMIT focusRequested();
    }
    // The switch happens on the press itself. The new row is selected before the scroll request,
    // because the scroll aims at editorIndex.
    if (switchEditor && row != editorIndex()) {
        m_session->listMode().selectVisibleListModeInput(row);
        requestFocusedScroll();
    }
}

void DictationListSurfaceModel::pointerReleased(int pointerId) {
    QPointer<DictationListSurfaceModel> self(this);
    // After the frame, so that the tap-outside rule of this release still sees the pointer.
    QTimer::singleShot(0, this, [self, pointerId] {
        if (!self) {
            return;
        }
        self->m_heldPointers.remove(pointerId);
        // The hold ends with the last pointer: with two fingers down, lifting one leaves it in
        // place.
        if (self->m_heldPointers.isEmpty()) {
            self->m_held = false;
        }
    });
}

bool DictationListSurfaceModel::shouldUnfocusOnTapOutside(int pointerId) const {
    return !m_held && !m_heldPointers.contains(pointerId);
}

void DictationListSurfaceModel::requestFocusedScroll() {
    // Without focus no force is set here; gaining focus sets it anyway.
    if (fieldFocused()) {
        m_scroll.requestFocusedScroll();
        Q_EMIT scrollRequested();
    }
}

double DictationListSurfaceModel::rowTop(int position) const {
    // Uses the same top padding and gap as the estimate in ListAutoScroll::check, and the two must
    // stay equal or scrolling aims beside the row. In compact layout with rows of 40, position 2
    // lies at 20 + 2 × 48 = 116.
    double top = compact() ? 20 : 30;
    for (int i = 0; i < position && i < m_shownCount; ++i) {
        top += const_cast<DictationListSurfaceModel*>(this)->heightForRow(rowOf(i)) +
               ListAutoScroll::kGap;
    }
    return top;
}

double DictationListSurfaceModel::scrollCheck(double offset, double viewportHeight,
                                              double maxExtent, bool scrolling, bool measured,
                                              double measuredTop, double measuredBottom) {
    if (!m_session) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    ListAutoScroll::Frame frame;
    frame.focused = fieldFocused();
    frame.editor = editorIndex();
    frame.currentIndex = m_session->state().currentIndex;
    frame.first = m_view.firstVisibleIndex();
    frame.count = m_view.visibleCount();
    frame.screenWidth = m_view.screenWidth;
    frame.compact = compact();
    frame.keyboardVisible = m_keyboardVisible;
    frame.offset = offset;
    frame.viewportHeight = viewportHeight;
    frame.maxExtent = maxExtent;
    frame.scrolling = scrolling;
    if (measured) {
        // Left unset when the row has not been measured, which makes the check estimate its place
        // from the row heights.
        frame.measuredActiveRow = std::make_pair(measuredTop, measuredBottom);
    }
    // The check calls this for the target row and each revealed row above it, so on long lists it
    // relies on the height cache. The frame lives only for this call, so capturing this is enough.
    frame.rowHeight = [this](int row) { return heightForRow(row); };
    const std::optional<double> target = m_scroll.check(frame);
    // NaN stands for no scroll, because 0 is a real target. The caller has to test with an isNaN
    // function, since NaN does not compare equal even to itself.
    return target ? *target : std::numeric_limits<double>::quiet_NaN();
}

}  // namespace corvanta
