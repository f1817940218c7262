/*
 * Runs an input field with suggestions, for one value or for several. Edited text goes through
 * runSearch(), which filters the suggestions into m_shown and opens the popup; selectOption() then
 * writes the choice to the text and reports it by signal. In single mode the chosen value is not
 * stored here, so the owner has to assign it through setValue(). In multiple mode m_selectedItems
 * is a working copy that is replaced whenever new values are set. Setters called before
 * componentComplete() only store their input, and m_disposed blocks late callbacks.
 */
#include "p_auto_complete_state.h"

#include <QJSEngine>

#include "kit_qml_helpers.h"
#include "tessera_localization.h"
#include "tessera_theme_provider.h"

namespace tessera {

namespace {

// Trimming as the learner sees it: every Unicode space, and the byte-order mark.
QString trimmed(const QString& text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    // QChar::isSpace() is false for U+FEFF, so it is tested separately. For text that is all
    // blank, the first loop runs to the end and the result is empty.
    auto blank = [](QChar c) { return c.isSpace() || c == QChar(0xFEFF); };
    while (start < end && blank(text.at(start))) {
        ++start;
    }
    while (end > start && blank(text.at(end - 1))) {
        --end;
    }
    return text.mid(start, end - start);
}

bool isText(const QVariant& value) {
    // Checks the stored type, not whether a conversion would work: the number 5 is not text.
    return value.typeId() == QMetaType::QString;
}

}  // namespace

PAutoCompleteState::PAutoCompleteState(QQuickItem* parent)
    : QQuickItem(parent),
      m_text(new PTextController(this)),
      m_ownPopupController(new AppAnchoredPopupMenuController(this)),
      m_timerFactory(qtKitTimerFactory()) {
    setFlag(ItemIsFocusScope);
    // Colours and the hint are computed on reading, so a new theme or language only needs
    // stateChanged to make them be read again.
    connect(TesseraThemeProvider::instance(), &TesseraThemeProvider::changed, this,
            &PAutoCompleteState::stateChanged);
    connect(TesseraLocalization::instance(), &TesseraLocalization::revisionChanged, this,
            &PAutoCompleteState::stateChanged);
}

PAutoCompleteState::~PAutoCompleteState() {
    m_disposed = true;
    m_focusTimer.reset();
}

// An empty query keeps all suggestions, except those already selected in multiple mode. Otherwise
// labels must contain the query, ignoring case. With text values, the typed text itself comes
// first and a suggestion equal to it is dropped: " ber " over Berlin and Bern gives ber, Berlin,
// Bern, while "bern" gives only bern.
QVariantList PAutoCompleteState::search(const QVariantList& suggestions, const LabelFunction& label,
                                        const QString& query, bool multiple,
                                        const QVariantList& selected, bool textValues) {
    const QString typed = trimmed(query);
    const QString q = typed.toLower();
    QVariantList result;
    for (const QVariant& suggestion : suggestions) {
        if (!q.isEmpty() && !label(suggestion).toLower().contains(q)) {
            continue;
        }
        if (multiple && selected.contains(suggestion)) {
            continue;
        }
        if (!q.isEmpty() && textValues && trimmed(label(suggestion)).toLower() == q) {
            continue;
        }
        result.append(suggestion);
    }
    if (!q.isEmpty() && textValues) {
        result.prepend(typed);
    }
    return result;
}

void PAutoCompleteState::componentComplete() {
    QQuickItem::componentComplete();
    // Set before the two calls, each of which returns early in the mode it does not serve.
    m_started = true;
    initSelectedItems();
    syncSingleText();
}

void PAutoCompleteState::setTimerFactory(KitTimerFactory factory) {
    m_timerFactory = std::move(factory);
    // Drops the timer made by the old factory; the next loss of focus creates one from the new
    // factory.
    m_focusTimer.reset();
}

void PAutoCompleteState::setSuggestions(const QVariantList& suggestions) {
    if (m_suggestions == suggestions) {
        return;
    }
    m_suggestions = suggestions;
    emit suggestionsChanged();
    // Outside a search the new list is shown unfiltered. During a search m_shown is left alone,
    // because runSearch() is about to fill it.
    if (!m_searching) {
        m_shown = suggestions;
        emit stateChanged();
    }
}

void PAutoCompleteState::setItemLabel(const QJSValue& label) {
    m_itemLabel = label;
    emit itemLabelChanged();
}

void PAutoCompleteState::setMultiple(bool multiple) {
    if (m_multiple == multiple) {
        return;
    }
    m_multiple = multiple;
    emit multipleChanged();
    emit stateChanged();
}

void PAutoCompleteState::setValue(const QVariant& value) {
    // Variants of different types can compare equal, such as the integer 1 and the double 1.0, so
    // the type is compared as well.
    if (m_value == value && m_value.typeId() == value.typeId()) {
        return;
    }
    m_value = value;
    emit valueChanged();
    if (!m_started) {
        return;
    }
    if (m_multiple) {
        // Goes back to m_values, so selections the owner has not taken over into its values are
        // lost here.
        initSelectedItems();
    } else {
        syncSingleText();
    }
}

void PAutoCompleteState::setValues(const QVariantList& values) {
    if (m_values == values) {
        return;
    }
    m_values = values;
    emit valuesChanged();
    if (m_started && m_multiple) {
        initSelectedItems();
    }
}

void PAutoCompleteState::setPlaceholder(const QString& placeholder) {
    if (m_placeholder == placeholder) {
        return;
    }
    m_placeholder = placeholder;
    emit placeholderChanged();
    emit stateChanged();
}

void PAutoCompleteState::setPopupController(AppAnchoredPopupMenuController* controller) {
    if (m_popupController == controller) {
        return;
    }
    m_popupController = controller;
    emit popupControllerChanged();
}

void PAutoCompleteState::setTextValues(const QVariant& textValues) {
    if (m_textValues == textValues && m_textValues.isValid() == textValues.isValid()) {
        return;
    }
    m_textValues = textValues;
    // The answer of valuesAreTexts() depends on this setting and on the suggestions, so both share
    // one signal.
    emit suggestionsChanged();
}

void PAutoCompleteState::setInGroup(bool inGroup) {
    if (m_inGroup == inGroup) {
        return;
    }
    m_inGroup = inGroup;
    emit stateChanged();
}

AppAnchoredPopupMenuController* PAutoCompleteState::effectivePopupController() const {
    return m_popupController ? m_popupController.data() : m_ownPopupController;
}

QColor PAutoCompleteState::borderColor() const {
    const TesseraThemeData theme = kitTheme();
    return active() ? theme.primaryColor : theme.surfaceBorder;
}

QColor PAutoCompleteState::glowColor() const {
    return withAlpha(kitTheme().primaryColor, 0.15);
}

QString PAutoCompleteState::hintText() const {
    if (m_multiple && !m_selectedItems.isEmpty()) {
        return {};
    }
    return TesseraLocalization::resolveText(m_placeholder);
}

bool PAutoCompleteState::valuesAreTexts() const {
    if (m_textValues.isValid() && !m_textValues.isNull()) {
        return m_textValues.toBool();
    }
    // Without an explicit setting, every suggestion must be a string. An empty list also counts as
    // text, so typed text can then be offered as a choice.
    return std::all_of(m_suggestions.cbegin(), m_suggestions.cend(), isText);
}

QString PAutoCompleteState::labelOf(const QVariant& value) const {
    if (m_itemLabel.isCallable()) {
        QJSEngine* engine = qjsEngine(this);
        // Without a QML engine for this object, the label function is called with undefined.
        const QJSValue argument = engine ? engine->toScriptValue(value) : QJSValue();
        return m_itemLabel.call({argument}).toString();
    }
    return value.toString();
}

bool PAutoCompleteState::isSelected(const QVariant& value) const {
    return m_multiple ? m_selectedItems.contains(value) : m_value == value;
}

bool PAutoCompleteState::hasValueOfType() const {
    if (!m_value.isValid() || m_value.isNull()) {
        return false;
    }
    if (isText(m_value)) {
        // The value must fit the kind of suggestions: the number 7 among text suggestions does not
        // count, nor does an empty string.
        return valuesAreTexts() && !m_value.toString().isEmpty();
    }
    return !valuesAreTexts();
}

void PAutoCompleteState::initSelectedItems() {
    if (!m_multiple) {
        return;
    }
    m_selectedItems = m_values;
    emit stateChanged();
}

void PAutoCompleteState::syncSingleText() {
    if (m_multiple) {
        return;
    }
    if (hasValueOfType()) {
        const QString label = labelOf(m_value);
        if (m_text->text() != label) {
            m_text->replaceText(label);
        }
        return;
    }
    // Clears leftover text once there is no value, but not while the field has focus, as that
    // would delete what is being typed. A value of the wrong kind leaves the text as it is.
    const bool absent =
        !m_value.isValid() || m_value.isNull() || (isText(m_value) && m_value.toString().isEmpty());
    if (absent && !m_text->text().isEmpty() && !m_focused) {
        m_text->replaceText(QString());
    }
}

void PAutoCompleteState::textEdited(const QString& text) {
    emit textChanged(text);
    runSearch(text);
}

void PAutoCompleteState::runSearch(const QString& query) {
    m_searching = true;
    // Emitted before the search reads m_suggestions, so a listener that replaces the suggestions
    // now still affects this result.
    emit stateChanged();
    const QVariantList result = search(
        m_suggestions, [this](const QVariant& v) { return labelOf(v); }, query, m_multiple,
        m_selectedItems, valuesAreTexts());
    // The label function can be a script and may have led to dispose(); the popup must not open
    // after that.
    if (m_disposed) {
        return;
    }
    m_shown = result;
    m_searching = false;
    emit stateChanged();
    if (!m_overlayVisible) {
        showOverlay();
    }
}

void PAutoCompleteState::editingComplete() {
    // Must be read before endComposition() ends that state. The Enter that confirms a composition
    // then reaches submit() with the flag set, which clears it and selects nothing; the next Enter
    // selects.
    m_composingAtEditingComplete = m_text->composing();
    m_text->endComposition();
    emit focusReleaseRequested();
}

bool PAutoCompleteState::submit() {
    if (m_composingAtEditingComplete || m_text->composing()) {
        m_composingAtEditingComplete = false;
        return false;
    }
    return selectFirstSuggestion();
}

bool PAutoCompleteState::selectFirstSuggestion() {
    // With text values the first entry is the typed text, so Enter takes what was typed and not
    // the nearest suggestion.
    if (!m_overlayVisible || m_searching || m_shown.isEmpty()) {
        return false;
    }
    selectOption(m_shown.first());
    return true;
}

bool PAutoCompleteState::handleKey(int key) {
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return submit();
        case Qt::Key_Backspace:
            // Backspace removes the last item only when there is no text left to delete. The
            // return value tells the caller whether the key was used.
            if (m_multiple && m_text->text().isEmpty() && !m_selectedItems.isEmpty()) {
                removeItem(m_selectedItems.last());
                return true;
            }
            return false;
        case Qt::Key_Escape:
            if (m_overlayVisible) {
                hideOverlay();
                return true;
            }
            return false;
        default:
            return false;
    }
}

void PAutoCompleteState::toggle() {
    if (m_overlayVisible) {
        hideOverlay();
        return;
    }
    emit focusRequested();
    // The empty query lists the suggestions regardless of the text in the field, unlike
    // tapInput(), which filters by it.
    runSearch(QString());
    showOverlay();
}

void PAutoCompleteState::tapInput() {
    if (!m_overlayVisible) {
        runSearch(m_text->text());
    }
}

void PAutoCompleteState::selectOption(const QVariant& option) {
    if (m_multiple) {
        // An item already selected is not added or reported again, but the text is still cleared
        // and the popup closed.
        if (!m_selectedItems.contains(option)) {
            m_selectedItems.append(option);
            emit stateChanged();
            emit selectionChanged(m_selectedItems);
            emit selected(option);
        }
        m_text->replaceText(QString());
        emit textChanged(QString());
    } else {
        // Only the text changes here. If the owner does not assign the option as the value, the
        // label of the old value returns after focus is lost.
        m_text->replaceText(labelOf(option));
        emit selected(option);
    }
    hideOverlay();
    emit restoreFocusRequested();
}

void PAutoCompleteState::removeItem(const QVariant& item) {
    const qsizetype index = m_selectedItems.indexOf(item);
    if (index < 0) {
        return;
    }
    // handleKey() passes a reference into this same list, so item must not be used after the
    // removal.
    m_selectedItems.removeAt(index);
    emit stateChanged();
    emit selectionChanged(m_selectedItems);
}

void PAutoCompleteState::showOverlay() {
    if (m_overlayVisible || m_disposed) {
        return;
    }
    // Set before opening, so a nested call made meanwhile returns at the check above.
    m_overlayVisible = true;
    emit stateChanged();
    effectivePopupController()->openNonModal();
}

void PAutoCompleteState::hideOverlay() {
    if (!m_overlayVisible) {
        return;
    }
    // Cleared before close(), so a popupClosed() that results from it does nothing and
    // stateChanged is emitted once.
    m_overlayVisible = false;
    effectivePopupController()->close();
    emit stateChanged();
}

// Covers a popup that closed without hideOverlay(): only the flag has to follow, as there is
// nothing left to close.
void PAutoCompleteState::popupClosed() {
    if (!m_overlayVisible || m_disposed) {
        return;
    }
    m_overlayVisible = false;
    emit stateChanged();
}

void PAutoCompleteState::setInputFocus(bool focused) {
    if (m_focused == focused) {
        return;
    }
    m_focused = focused;
    emit stateChanged();
    if (focused) {
        return;
    }
    if (!m_focusTimer) {
        m_focusTimer = m_timerFactory();
    }
    // Lets a tap on a suggestion land before the popup closes.
    m_focusTimer->start(kFocusLossDelayMs, false, [this] {
        // Focus may have come back during the delay, in which case the popup stays open.
        if (m_disposed || m_focused) {
            return;
        }
        hideOverlay();
        // Replaces half-typed text with the label of the current value. Without a fitting value,
        // the typed text stays.
        if (!m_multiple && hasValueOfType()) {
            syncSingleText();
        }
    });
}

void PAutoCompleteState::dispose() {
    if (m_disposed) {
        return;
    }
    // Set before close(), so popupClosed() and showOverlay() have no effect from here on. A second
    // dispose() returns at once.
    m_disposed = true;
    if (m_focusTimer) {
        m_focusTimer->stop();
    }
    effectivePopupController()->close();
}

}  // namespace tessera
