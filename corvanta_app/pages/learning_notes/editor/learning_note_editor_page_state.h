#pragma once

#include "router/app_route_observer.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace corvanta {

class TiptapLearningNoteEditorState;

// The note editor page around the word note editor: its two tabs, the layout while an
// on-screen keyboard is open, and leaving with unsaved changes (save, don't save or stay).
// It owns the editor's processing tasks and cancels them on every navigation.
class LearningNoteEditorPageState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* editor READ editorObject WRITE setEditorObject NOTIFY editorChanged)
    // The input method's keyboard rectangle; empty while no on-screen keyboard shows.
    Q_PROPERTY(QRectF keyboardRectangle READ keyboardRectangle WRITE setKeyboardRectangle NOTIFY
                   layoutChanged)
    // An embedded editor closes through its owner, so it always offers the back button.
    Q_PROPERTY(bool closable READ closable WRITE setClosable NOTIFY layoutChanged)
    Q_PROPERTY(bool navigatorCanPop READ navigatorCanPop WRITE setNavigatorCanPop NOTIFY
                   layoutChanged)
    Q_PROPERTY(bool keyboardOpen READ keyboardOpen NOTIFY layoutChanged)
    Q_PROPERTY(bool showBackButton READ showBackButton NOTIFY layoutChanged)
    Q_PROPERTY(QVariantList editorRadii READ editorRadii NOTIFY layoutChanged)
    Q_PROPERTY(int currentTab READ currentTab NOTIFY currentTabChanged)
    Q_PROPERTY(bool unsavedChanges READ unsavedChanges NOTIFY unsavedChangesChanged)

public:
    // The unsaved-changes dialog: true saves, false discards, none stays.
    using AskToSave = std::function<QCoro::Task<std::optional<bool>>(QQuickItem* context)>;

    explicit LearningNoteEditorPageState(QObject* parent = nullptr);
    ~LearningNoteEditorPageState() override;

    QObject* editorObject() const;
    void setEditorObject(QObject* editor);
    void setEditor(TiptapLearningNoteEditorState* editor);
    QRectF keyboardRectangle() const { return m_keyboardRectangle; }
    void setKeyboardRectangle(const QRectF& rectangle);
    bool closable() const { return m_closable; }
    void setClosable(bool closable);
    bool navigatorCanPop() const { return m_navigatorCanPop; }
    void setNavigatorCanPop(bool canPop);

    bool keyboardOpen() const;
    bool showBackButton() const { return m_closable || m_navigatorCanPop; }
    QVariantList editorRadii() const;
    int currentTab() const { return m_currentTab; }
    bool unsavedChanges() const { return m_unsavedChanges; }
    bool closeDialogOpen() const { return m_closeDialogOpen; }

    // Tests answer the dialog themselves.
    void setAskToSave(AskToSave ask) { m_askToSave = std::move(ask); }

    Q_INVOKABLE void selectTab(int index);
    Q_INVOKABLE void handleUnsavedChangesChanged(bool value);
    // The back button, the back key and a blocked back gesture.
    Q_INVOKABLE void requestClose(QQuickItem* context);
    QCoro::Task<> requestCloseTask(QQuickItem* context);

Q_SIGNALS:
    void editorChanged();
    void layoutChanged();
    void currentTabChanged();
    void unsavedChangesChanged();
    // Calls the owner's close callback, or pops the page.
    void closeEditorRequested();

private:
    void cancelEditorOperations();

    QPointer<TiptapLearningNoteEditorState> m_editor;
    QRectF m_keyboardRectangle;
    bool m_closable = false;
    bool m_navigatorCanPop = false;
    int m_currentTab = 0;
    bool m_unsavedChanges = false;
    bool m_closeDialogOpen = false;
    AskToSave m_askToSave;
    AppRouteObserver::ListenerId m_navigationListener = 0;
};

// The three-button dialog of an editor page with unsaved changes.
QCoro::Task<std::optional<bool>> askToSaveLearningNote(QQuickItem* context);

}  // namespace corvanta
