/*
 * Holds the state of an editor page and decides when it may close. The attached editor reports
 * unsaved changes by signal into m_unsavedChanges; requestCloseTask() reads that copy and either
 * emits closeEditorRequested at once or waits for the dialog, and then for a save if that was
 * chosen. While an editor is attached, the page is the owner of its operations and cancels them on
 * navigation and on destruction. A wait can outlive the page, the editor or the view, so these are
 * held by QPointer.
 */
#include "learning_note_editor_page_state.h"

#include "tiptap_learning_note_editor_state.h"
#include "l10n/uii18n.h"
#include "widgets/app_dialogs.h"
#include "widgets/qml_object_creation.h"

#include <QDebug>
#include <QQmlComponent>

namespace corvanta {

namespace {

const QUrl kDialogHost(
    QStringLiteral("qrc:/Corvanta/LearningNotes/LearningNoteUnsavedDialogHost.qml"));
constexpr int kTabCount = 2;
constexpr int kCornerRadius = 12;

}  // namespace

QCoro::Task<std::optional<bool>> askToSaveLearningNote(QQuickItem* context) {
    // The host holds the two components handed to the dialog, so it stays in the coroutine frame
    // until the dialog has answered. Without a context or a host the answer is none, which keeps
    // the page.
    std::unique_ptr<QObject> host = context ? createQmlObjectFor(context, kDialogHost, {}) : nullptr;
    if (!host) {
        co_return std::nullopt;
    }
    AppDialogOptions options;
    options.title = UiI18n::tr(QStringLiteral("common.save.modification"));
    options.content = host->property("content").value<QQmlComponent*>();
    options.actions = host->property("actions").value<QQmlComponent*>();
    const QVariant result = co_await showAppDialog(context, options);
    // A result that is not a bool counts as no choice. toBool() could turn it into false, which
    // means discarding the changes.
    if (result.typeId() != QMetaType::Bool) {
        co_return std::nullopt;
    }
    co_return result.toBool();
}

LearningNoteEditorPageState::LearningNoteEditorPageState(QObject* parent)
    : QObject(parent), m_askToSave(askToSaveLearningNote) {
    // A save or delete that runs while the learner goes elsewhere is cancelled or dropped.
    m_navigationListener = appRouteObserver().addNavigationListener(
        [self = QPointer(this)] {
            if (self) {
                self->cancelEditorOperations();
            }
        });
}

LearningNoteEditorPageState::~LearningNoteEditorPageState() {
    appRouteObserver().removeNavigationListener(m_navigationListener);
    cancelEditorOperations();
}

QObject* LearningNoteEditorPageState::editorObject() const {
    return m_editor.data();
}

void LearningNoteEditorPageState::setEditorObject(QObject* editor) {
    // An object of another type casts to null, which detaches the current editor.
    setEditor(qobject_cast<TiptapLearningNoteEditorState*>(editor));
}

void LearningNoteEditorPageState::setEditor(TiptapLearningNoteEditorState* editor) {
    if (editor == m_editor) {
        return;
    }
    // The editor being replaced is made owner of its own operations and its signals are cut, so it
    // can no longer change this page's state.
    if (m_editor) {
        disconnect(m_editor, nullptr, this, nullptr);
        m_editor->setOperationOwner(m_editor.data());
    }
    m_editor = editor;
    if (m_editor) {
        m_editor->setOperationOwner(this);
        connect(m_editor, &TiptapLearningNoteEditorState::unsavedChangesChanged, this,
                &LearningNoteEditorPageState::handleUnsavedChangesChanged);
        // The signal tells of later changes; an editor that already has unsaved ones must be read
        // once here.
        handleUnsavedChangesChanged(m_editor->unsavedChanges());
    }
    emit editorChanged();
}

void LearningNoteEditorPageState::setKeyboardRectangle(const QRectF& rectangle) {
    if (rectangle == m_keyboardRectangle) {
        return;
    }
    m_keyboardRectangle = rectangle;
    emit layoutChanged();
}

void LearningNoteEditorPageState::setClosable(bool closable) {
    if (closable == m_closable) {
        return;
    }
    m_closable = closable;
    emit layoutChanged();
}

void LearningNoteEditorPageState::setNavigatorCanPop(bool canPop) {
    if (canPop == m_navigatorCanPop) {
        return;
    }
    m_navigatorCanPop = canPop;
    emit layoutChanged();
}

// A desktop has no bottom inset; the input method's keyboard rectangle says when an on-screen
// keyboard covers the window.
bool LearningNoteEditorPageState::keyboardOpen() const {
    return m_keyboardRectangle.height() > 0;
}

// Top-left, top-right, bottom-right, bottom-left. The tab strip sits above the editor unless
// the keyboard hides it.
QVariantList LearningNoteEditorPageState::editorRadii() const {
    // A keyboard height of 300 gives 12, 12, 12, 12; a height of 0 gives 0, 0, 12, 12, so the
    // upper edge meets the tab strip squarely.
    const int top = keyboardOpen() ? kCornerRadius : 0;
    return {top, top, kCornerRadius, kCornerRadius};
}

void LearningNoteEditorPageState::selectTab(int index) {
    if (index < 0 || index >= kTabCount || index == m_currentTab) {
        return;
    }
    m_currentTab = index;
    emit currentTabChanged();
}

void LearningNoteEditorPageState::handleUnsavedChangesChanged(bool value) {
    if (value == m_unsavedChanges) {
        return;
    }
    m_unsavedChanges = value;
    emit unsavedChangesChanged();
}

void LearningNoteEditorPageState::cancelEditorOperations() {
    if (m_editor) {
        m_editor->cancelPageOperations();
    }
}

void LearningNoteEditorPageState::requestClose(QQuickItem* context) {
    requestCloseTask(context);
}

QCoro::Task<> LearningNoteEditorPageState::requestCloseTask(QQuickItem* context) {
    // The flag stays set through the dialog and the save, so a second back press meanwhile does
    // nothing.
    if (m_closeDialogOpen) {
        co_return;
    }
    if (!m_unsavedChanges) {
        emit closeEditorRequested();
        co_return;
    }
    QPointer self(this);
    QPointer<QQuickItem> view(context);
    m_closeDialogOpen = true;
    try {
        const std::optional<bool> choice = co_await m_askToSave(context);
        if (!self) {
            co_return;
        }
        // This early return skips the reset at the end, so the flag is cleared here.
        if (!view) {
            self->m_closeDialogOpen = false;
            co_return;
        }
        // Compared with true and false instead of tested as a condition: an optional holding false
        // is itself truthy, and an empty one matches neither branch, so the learner stays.
        if (choice == true) {
            bool saved = false;
            if (QPointer<TiptapLearningNoteEditorState> editor = self->m_editor) {
                saved = co_await editor->saveCurrentContent();
            }
            // A failed or cancelled save keeps the page; the editor says why.
            if (self && saved && view) {
                emit self->closeEditorRequested();
            }
        } else if (choice == false) {
            emit self->closeEditorRequested();
        }
    } catch (const std::exception& error) {
        // Nobody awaits the back button; the page stays.
        qWarning() << "learning note editor page: close failed:" << error.what();
    }
    // Reached after a caught exception too, so a failed dialog does not block the next attempt. A
    // closeEditorRequested handler may have destroyed the page, hence the check.
    if (self) {
        self->m_closeDialogOpen = false;
    }
}

}  // namespace corvanta
