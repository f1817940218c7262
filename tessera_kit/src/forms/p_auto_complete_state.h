/*
 * Keeps the state behind an auto-complete input and offers it to QML as properties, invokable
 * steps and signals. QML writes the settings through setters, while derived values such as the
 * shown list, the flags and the colours are read only. Nearly all derived values notify through
 * the shared stateChanged, so one emission makes their bindings re-read together, and a change to
 * any field behind them has to be followed by it. Moves of the input focus are asked for by
 * signal, and setInputFocus() and popupClosed() are the ways back in for what happened outside.
 */
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QJSValue>
#include <QPointer>
#include <QQuickItem>
#include <QVariant>

#include <functional>
#include <memory>

#include "app_anchored_popup_menu_controller.h"
#include "kit_timer.h"
#include "p_text_controller.h"

namespace tessera {

// The root of PAutoComplete.qml: the chosen values, the shown suggestions, the popup flag and
// the search, choose, remove, key, submit and focus steps.
class PAutoCompleteState : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        QVariantList suggestions READ suggestions WRITE setSuggestions NOTIFY suggestionsChanged)
    Q_PROPERTY(QJSValue itemLabel READ itemLabel WRITE setItemLabel NOTIFY itemLabelChanged)
    Q_PROPERTY(bool multiple READ multiple WRITE setMultiple NOTIFY multipleChanged)
    Q_PROPERTY(QVariant value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(QVariantList values READ values WRITE setValues NOTIFY valuesChanged)
    Q_PROPERTY(QString placeholder READ placeholder WRITE setPlaceholder NOTIFY placeholderChanged)
    Q_PROPERTY(tessera::AppAnchoredPopupMenuController* popupController READ popupController WRITE
                   setPopupController NOTIFY popupControllerChanged)
    // Whether the values are texts (so the typed text is offered first); undefined: texts
    // when every suggestion is one.
    Q_PROPERTY(QVariant textValues READ textValues WRITE setTextValues NOTIFY suggestionsChanged)
    Q_PROPERTY(bool inGroup READ inGroup WRITE setInGroup NOTIFY stateChanged)

    Q_PROPERTY(tessera::PTextController* textController READ textController CONSTANT)
    Q_PROPERTY(tessera::AppAnchoredPopupMenuController* effectivePopupController READ
                   effectivePopupController NOTIFY popupControllerChanged)
    Q_PROPERTY(QVariantList selectedItems READ selectedItems NOTIFY stateChanged)
    Q_PROPERTY(QVariantList shownSuggestions READ shownSuggestions NOTIFY stateChanged)
    Q_PROPERTY(bool searching READ searching NOTIFY stateChanged)
    Q_PROPERTY(bool overlayVisible READ overlayVisible NOTIFY stateChanged)
    Q_PROPERTY(bool inputFocused READ inputFocused NOTIFY stateChanged)
    Q_PROPERTY(bool active READ active NOTIFY stateChanged)
    Q_PROPERTY(QColor borderColor READ borderColor NOTIFY stateChanged)
    Q_PROPERTY(bool glowVisible READ glowVisible NOTIFY stateChanged)
    Q_PROPERTY(QColor glowColor READ glowColor NOTIFY stateChanged)
    Q_PROPERTY(double chipFieldMaxWidth READ chipFieldMaxWidth NOTIFY stateChanged)
    Q_PROPERTY(QString hintText READ hintText NOTIFY stateChanged)

public:
    // In milliseconds; public, so code outside the class can use the same delay instead of
    // repeating the number.
    static constexpr int kFocusLossDelayMs = 150;

    explicit PAutoCompleteState(QQuickItem* parent = nullptr);
    ~PAutoCompleteState() override;

    using LabelFunction = std::function<QString(const QVariant&)>;

    // The suggestions a query shows, in the order of `suggestions`.
    static QVariantList search(const QVariantList& suggestions, const LabelFunction& label,
                               const QString& query, bool multiple, const QVariantList& selected,
                               bool textValues);

    QVariantList suggestions() const { return m_suggestions; }
    void setSuggestions(const QVariantList& suggestions);
    QJSValue itemLabel() const { return m_itemLabel; }
    void setItemLabel(const QJSValue& label);
    bool multiple() const { return m_multiple; }
    void setMultiple(bool multiple);
    // An invalid QVariant, the initial state, reads as undefined in QML.
    QVariant value() const { return m_value; }
    void setValue(const QVariant& value);
    QVariantList values() const { return m_values; }
    void setValues(const QVariantList& values);
    QString placeholder() const { return m_placeholder; }
    void setPlaceholder(const QString& placeholder);
    // Reads null both when no controller was given and after a given one was destroyed, because
    // the field is a QPointer.
    AppAnchoredPopupMenuController* popupController() const { return m_popupController; }
    void setPopupController(AppAnchoredPopupMenuController* controller);
    QVariant textValues() const { return m_textValues; }
    // The property has no signal of its own: it notifies through suggestionsChanged, so bindings
    // on textValues also re-read when the list changes.
    void setTextValues(const QVariant& textValues);
    bool inGroup() const { return m_inGroup; }
    // glowVisible() depends on this flag, and the shared stateChanged lets its bindings follow a
    // change here.
    void setInGroup(bool inGroup);

    // Declared CONSTANT, so QML does not watch for a new pointer; the controller must stay the
    // same one for the life of this object.
    PTextController* textController() const { return m_text; }
    // Shares popupControllerChanged with popupController, so one emission re-reads both the given
    // controller and the one in effect.
    AppAnchoredPopupMenuController* effectivePopupController() const;
    QVariantList selectedItems() const { return m_selectedItems; }
    QVariantList shownSuggestions() const { return m_shown; }
    bool searching() const { return m_searching; }
    bool overlayVisible() const { return m_overlayVisible; }
    bool inputFocused() const { return m_focused; }
    // Either flag is enough: with the popup still open the control stays active after the input
    // has lost its focus.
    bool active() const { return m_focused || m_overlayVisible; }
    QColor borderColor() const;
    // Inside a group the glow stays off even while active() is true.
    bool glowVisible() const { return active() && !m_inGroup; }
    QColor glowColor() const;
    // 200 while nothing is chosen and 80 from the first chosen item on. Only m_selectedItems
    // decides, not `multiple` or `values`.
    double chipFieldMaxWidth() const { return m_selectedItems.isEmpty() ? 200 : 80; }
    QString hintText() const;
    bool valuesAreTexts() const;

    void setTimerFactory(KitTimerFactory factory);

    Q_INVOKABLE QString labelOf(const QVariant& value) const;
    Q_INVOKABLE bool isSelected(const QVariant& value) const;
    // Every edit: tell `onTextChanged`, then search.
    Q_INVOKABLE void textEdited(const QString& text);
    Q_INVOKABLE void editingComplete();
    // Answers whether it chose a value.
    Q_INVOKABLE bool submit();
    // Key-down of the input; answers whether the key was consumed.
    Q_INVOKABLE bool handleKey(int key);
    Q_INVOKABLE void toggle();
    // A tap on the single input while the popup is hidden.
    Q_INVOKABLE void tapInput();
    Q_INVOKABLE void selectOption(const QVariant& option);
    Q_INVOKABLE void removeItem(const QVariant& item);
    Q_INVOKABLE void runSearch(const QString& query);
    Q_INVOKABLE void hideOverlay();
    Q_INVOKABLE void setInputFocus(bool focused);
    // The popup reports that it closed.
    Q_INVOKABLE void popupClosed();
    Q_INVOKABLE void dispose();

Q_SIGNALS:
    void suggestionsChanged();
    void itemLabelChanged();
    void multipleChanged();
    void valueChanged();
    void valuesChanged();
    void placeholderChanged();
    void popupControllerChanged();
    void stateChanged();
    // Handlers `onSelected`, `onSelectionChanged`, `onTextChanged`.
    void selected(const QVariant& value);
    void selectionChanged(const QVariantList& values);
    void textChanged(const QString& text);
    // The input should take the focus now, or after the next frame.
    void focusRequested();
    void restoreFocusRequested();
    // The input should give the focus away.
    void focusReleaseRequested();

protected:
    // QML calls this after the initial property values are set, so the setters can run before it.
    void componentComplete() override;

private:
    void showOverlay();
    bool selectFirstSuggestion();
    void syncSingleText();
    void initSelectedItems();
    bool hasValueOfType() const;

    QVariantList m_suggestions;
    // A default QJSValue is undefined, so there is no label callback until QML sets one.
    QJSValue m_itemLabel;
    bool m_multiple = false;
    QVariant m_value;
    QVariantList m_values;
    QString m_placeholder;
    // Not owned: whoever made the controller may delete it, and this pointer then turns null
    // instead of dangling.
    QPointer<AppAnchoredPopupMenuController> m_popupController;
    // A QVariant rather than a bool because there are three states: true, false, and invalid for
    // undefined.
    QVariant m_textValues;
    bool m_inGroup = false;

    // This raw pointer and the next have no default, so the constructor must set both;
    // textController() hands this one out unchecked.
    PTextController* m_text;
    AppAnchoredPopupMenuController* m_ownPopupController;
    // Held apart from m_value and m_values, which are what QML reads back as its own settings;
    // selectedItems() and chipFieldMaxWidth() look only at this list.
    QVariantList m_selectedItems;
    // Separate from m_suggestions, so the shown list can be narrowed without losing the full one.
    QVariantList m_shown;
    bool m_searching = false;
    // Feeds active() together with m_focused, and through it glowVisible(), so a change of either
    // flag concerns all of these bindings.
    bool m_overlayVisible = false;
    bool m_focused = false;
    bool m_disposed = false;
    bool m_started = false;
    bool m_composingAtEditingComplete = false;
    KitTimerFactory m_timerFactory;
    // Owned here and null until a timer is assigned. Members are destroyed in reverse order, so
    // the timer goes before the factory declared above it.
    std::unique_ptr<KitTimer> m_focusTimer;
};

}  // namespace tessera
