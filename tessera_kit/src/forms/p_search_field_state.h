/*
 * Declares the state behind a search field: the controller in use, two cached flags for editing
 * and the clear button, and focus and shadow values computed on read. The cached flags depend on
 * which handlers are connected, something no property reports, so the class overrides
 * connectNotify and disconnectNotify to learn of it. The purely visual inputs share
 * appearanceChanged and never touch the cached flags. Nothing is attached or cached before
 * componentComplete.
 */
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QPointer>
#include <QQuickItem>

#include "p_text_controller.h"

namespace tessera {

// The root of PSearchField.qml: which controller it shows, whether it is editable or the
// preview, and when the clear button shows.
class PSearchFieldState : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tessera::PTextController* controller READ controller WRITE setController NOTIFY
                   controllerChanged)
    Q_PROPERTY(bool autofocus READ autofocus WRITE setAutofocus NOTIFY autofocusChanged)
    Q_PROPERTY(bool showShadow READ showShadow WRITE setShowShadow NOTIFY appearanceChanged)
    Q_PROPERTY(bool highlightOnFocus READ highlightOnFocus WRITE setHighlightOnFocus NOTIFY
                   appearanceChanged)
    Q_PROPERTY(bool inGroup READ inGroup WRITE setInGroup NOTIFY appearanceChanged)
    Q_PROPERTY(bool focused READ focused WRITE setFocused NOTIFY appearanceChanged)
    Q_PROPERTY(tessera::PTextController* effectiveController READ effectiveController NOTIFY
                   effectiveControllerChanged)
    Q_PROPERTY(bool ownsController READ ownsController NOTIFY effectiveControllerChanged)
    Q_PROPERTY(bool editable READ editable NOTIFY editableChanged)
    Q_PROPERTY(bool clearVisible READ clearVisible NOTIFY clearVisibleChanged)
    Q_PROPERTY(bool shadowVisible READ shadowVisible NOTIFY appearanceChanged)
    // 0: no focus border; else its width in primaryColor.
    Q_PROPERTY(double focusBorderWidth READ focusBorderWidth NOTIFY appearanceChanged)

public:
    explicit PSearchFieldState(QQuickItem* parent = nullptr);

    // Editable with a controller or any of the edit callbacks; else only when autofocused.
    static bool isEditable(bool hasController, bool hasOnChanged, bool hasOnSubmitted,
                           bool hasOnClear, bool autofocus);

    // The page's controller only; null while the field uses its own.
    PTextController* controller() const { return m_external; }
    void setController(PTextController* controller);
    bool autofocus() const { return m_autofocus; }
    void setAutofocus(bool autofocus);
    bool showShadow() const { return m_showShadow; }
    void setShowShadow(bool show);
    bool highlightOnFocus() const { return m_highlightOnFocus; }
    void setHighlightOnFocus(bool highlight);
    bool inGroup() const { return m_inGroup; }
    void setInGroup(bool inGroup);
    bool focused() const { return m_focused; }
    void setFocused(bool focused);

    PTextController* effectiveController() const { return m_slot.effective(); }
    // False before completion too, because the slot has created nothing yet.
    bool ownsController() const { return m_slot.ownsController(); }
    // The value from the last refresh, so reading it does not search the connections.
    bool editable() const { return m_editable; }
    bool clearVisible() const { return m_clearVisible; }
    // A field inside a group draws no shadow even when showShadow is set.
    bool shadowVisible() const { return m_showShadow && !m_inGroup; }
    // Needs both flags: focused with highlighting gives 1.4, focused without it gives 0.
    double focusBorderWidth() const { return m_focused && m_highlightOnFocus ? 1.4 : 0; }

    // The clear button: empties the text, then tells `onClear`.
    Q_INVOKABLE void pressClear();

Q_SIGNALS:
    void controllerChanged();
    void autofocusChanged();
    // Serves showShadow, highlightOnFocus, inGroup and focused as well as the values derived from
    // them, so one emission makes bindings to all of these read again.
    void appearanceChanged();
    void effectiveControllerChanged();
    void editableChanged();
    void clearVisibleChanged();
    // Handlers `onChanged`, `onSubmitted`, `onClear`, `onTapOutside`.
    void changed(const QString& text);
    void submitted(const QString& text);
    void clear();
    // Unlike the three signals above, a handler here does not make the field editable.
    void tapOutside();

protected:
    void componentComplete() override;
    // Both overrides must pass the call on to QQuickItem and ignore signals that are not handler
    // signals.
    void connectNotify(const QMetaMethod& signal) override;
    void disconnectNotify(const QMetaMethod& signal) override;

private:
    // Call only once started; it settles the slot, moves the text connection and ends with
    // refresh.
    void attach();
    // May run at any time after completion, and repeated calls with nothing changed emit nothing.
    void refresh();
    static bool isHandlerSignal(const QMetaMethod& signal);

    // Owns the fallback controller, which exists only while the page passes none.
    PTextControllerSlot m_slot{this};
    // Weak, so a page's controller that is destroyed reads as null here.
    QPointer<PTextController> m_external;
    // Handle to the one textChanged link, kept so that attach can cut exactly that link when the
    // controller changes.
    QMetaObject::Connection m_textConnection;
    bool m_autofocus = false;
    bool m_showShadow = false;
    bool m_highlightOnFocus = false;
    bool m_inGroup = false;
    bool m_focused = false;
    // Holds back attach and refresh until QML has set the initial properties and handlers.
    bool m_started = false;
    // Starts false, so a field that is editable from the start emits editableChanged on
    // completion.
    bool m_editable = false;
    bool m_clearVisible = false;
};

}  // namespace tessera
