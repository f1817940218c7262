/*
 * Carries a batch import from opening to its yes-or-no answer. showBatchVocabularyImport creates
 * the controller, hands it to a QML launcher and waits until the page or dialog has closed, while
 * the view state passes the form's actions on and turns the controller's messages into a toast or
 * an alert. The controller has two holders: the view, through retainByView and releaseByView, and
 * the opener, until releaseByOwner. The view may go while a coroutine waits, so the coroutines
 * check QPointers before they touch it again. After release the view state ignores actions and
 * messages.
 */
#include "pages/personal_vocabulary/batch_import/batch_vocabulary_import_view_state.h"

#include "app_dialogs.h"
#include "l10n/uii18n.h"
#include "qml_object_creation.h"
#include "router/app_page_closed.h"
#include "router/app_route_observer.h"
#include "router/app_router.h"
#include "services/utils/detached_task.h"
#include "services/utils/text_semantics.h"
#include "widgets/app_info_message.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUrl>
#include <QVariant>

#include <algorithm>
#include <memory>

namespace corvanta {

namespace {

// The launcher gives back two things that are read below: the `builder` component to show and the
// `taken` flag to read once it has closed.
const QUrl kLauncherUrl(QStringLiteral(
    "qrc:/Corvanta/PersonalVocabularyBatchImport/BatchVocabularyImportLauncher.qml"));

// Drops the bool answer of the confirm box, because an Alert reports nothing but its closing. The
// text comes by value, so it lives in the coroutine while the box is open.
QCoro::Task<> showApplicationAlert(QQuickItem* view, QString text) {
    QCoro::Task<bool> alert =
        showAppConfirm(view, AppDialogText(QStringLiteral("common.tip")), AppDialogText(text),
                       QStringLiteral("common.confirm"), QString());
    co_await std::move(alert);
}

}  // namespace

BatchVocabularyImportViewState::BatchVocabularyImportViewState(QObject* parent)
    : QObject(parent), m_alert(&showApplicationAlert) {
    // The observer keeps the listener, so it holds a QPointer and not `this`. It reads
    // m_controller at each call and so also reaches a controller that is set later.
    QPointer<BatchVocabularyImportViewState> self(this);
    // Every navigation the observer announces ends running work quietly.
    m_navigationListener = appRouteObserver().addNavigationListener([self] {
        if (self && self->m_controller) {
            self->m_controller->cancelActiveProcessing();
        }
    });
}

// release does its work once, so an earlier call from QML leaves nothing to do here.
BatchVocabularyImportViewState::~BatchVocabularyImportViewState() {
    release();
}

// The two axes don't depend on each other, which lets dialogWidth and dialogHeight pass 0 for the
// other one. A 1000 by 800 window without a keyboard gives 860 by 620. A height of 400 with a 250
// keyboard leaves 118, which the floor raises to 220.
QSizeF BatchVocabularyImportViewState::dialogSize(double windowWidth, double windowHeight,
                                                  double keyboardHeight) {
    return QSizeF(std::min(windowWidth - 32, 860.0),
                  std::max(std::min(windowHeight - keyboardHeight - 32, 620.0), 220.0));
}

// Setting the same controller again returns early, so this view retains it just once. After
// release the call is ignored, or a late binding would retain a controller that nobody here gives
// back.
void BatchVocabularyImportViewState::setController(BatchVocabularyImportController* controller) {
    if (m_controller == controller || m_released) {
        return;
    }
    detachController();
    m_controller = controller;
    if (m_controller) {
        m_controller->retainByView();
        QPointer<BatchVocabularyImportViewState> self(this);
        // The controller keeps this callback and can outlive the view, hence the QPointer.
        m_controller->setOnMessage([self](const QString& text, bool error) {
            if (self) {
                self->showMessage(text, error);
            }
        });
    }
    Q_EMIT controllerChanged();
}

// Ends this view's hold on the controller. Work is cancelled and the callback removed before
// releaseByView, so nothing is called on the controller once the hold is given up. No signal is
// sent here; setController sends it after the new controller is in place.
void BatchVocabularyImportViewState::detachController() {
    if (!m_controller) {
        return;
    }
    m_controller->cancelActiveProcessing();
    m_controller->setOnMessage(nullptr);
    m_controller->releaseByView();
    m_controller = nullptr;
}

void BatchVocabularyImportViewState::release() {
    if (m_released) {
        return;
    }
    // Set before the teardown, so that a call arriving during it already finds the view released.
    m_released = true;
    if (m_navigationListener != 0) {
        appRouteObserver().removeNavigationListener(m_navigationListener);
        m_navigationListener = 0;
    }
    detachController();
}

void BatchVocabularyImportViewState::setShowAsPage(bool value) {
    if (m_showAsPage != value) {
        m_showAsPage = value;
        Q_EMIT changed();
    }
}

// The title, the import label, the heading and the place of the close button follow from this
// flag. They share the `changed` signal, so one emit updates them all.
void BatchVocabularyImportViewState::setAddsToExistingChapter(bool value) {
    if (m_addsToExistingChapter != value) {
        m_addsToExistingChapter = value;
        Q_EMIT changed();
    }
}

void BatchVocabularyImportViewState::setView(QQuickItem* view) {
    if (m_view != view) {
        m_view = view;
        Q_EMIT changed();
    }
}

QString BatchVocabularyImportViewState::title() const {
    return UiI18n::tr(m_addsToExistingChapter ? QStringLiteral("common.importation.words")
                                              : QStringLiteral("common.please.import.orPasteFile"));
}

QString BatchVocabularyImportViewState::importLabel() const {
    return UiI18n::tr(m_addsToExistingChapter ? QStringLiteral("common.paste.or.import")
                                              : QStringLiteral("common.imported.documents"));
}

QString BatchVocabularyImportViewState::messageText(const QString& text) {
    const QString trimmed = jsTrim(text);
    return trimmed.isEmpty()
               ? UiI18n::tr(QStringLiteral("operation.completed.check.inputReExamination"))
               : trimmed;
}

// On the page the error flag picks the kind of toast; in the dialog it has no effect, as both
// kinds open the same alert.
void BatchVocabularyImportViewState::showMessage(const QString& text, bool error) {
    if (m_released) {
        return;
    }
    const QString shown = messageText(text);
    if (m_showAsPage) {
        AppInfoMessage::show(shown, error ? AppInfoMessageType::error : AppInfoMessageType::info);
        return;
    }
    // One alert at a time: a chain of failures shows the first.
    if (m_alertOpen) {
        return;
    }
    // A QCoro task runs at once up to its first wait, so m_alertOpen is set before this returns
    // and a message right behind it is dropped.
    startDetached(runAlert(shown));
}

QCoro::Task<> BatchVocabularyImportViewState::runAlert(QString text) {
    QPointer<BatchVocabularyImportViewState> self(this);
    m_alertOpen = true;
    Q_EMIT changed();
    try {
        QCoro::Task<> alert = m_alert(m_view, std::move(text));
        co_await std::move(alert);
    } catch (...) {
        // The alert is gone either way.
    }
    // The view may have been deleted while the alert was open. The flag is cleared after a failed
    // alert too, or later dialog messages would be dropped.
    if (self) {
        m_alertOpen = false;
        Q_EMIT changed();
    }
}

void BatchVocabularyImportViewState::pickFiles() {
    if (m_controller && !m_released) {
        startDetached(m_controller->pickWordFiles());
    }
}

void BatchVocabularyImportViewState::paste() {
    if (m_controller && !m_released) {
        startDetached(m_controller->pasteInput());
    }
}

void BatchVocabularyImportViewState::clear() {
    if (m_controller && !m_released) {
        m_controller->clearInput();
    }
}

void BatchVocabularyImportViewState::setSentenceCorpus(bool value) {
    if (m_controller && !m_released) {
        m_controller->setSentenceCorpus(value);
    }
}

void BatchVocabularyImportViewState::changeEncoding(const QString& id) {
    if (m_controller && !m_released) {
        startDetached(runChangeEncoding(id));
    }
}

// Takes the id by value because the task outlives the call that started it. The failure goes to
// the controller that ran the change, even if the view has changed controllers by then.
QCoro::Task<> BatchVocabularyImportViewState::runChangeEncoding(QString id) {
    QPointer<BatchVocabularyImportController> controller(m_controller);
    try {
        QCoro::Task<> changing = controller->changeEncoding(batchImportEncodingById(id));
        co_await std::move(changing);
    } catch (...) {
        if (controller) {
            controller->showMessage(UiI18n::tr(QStringLiteral("import.json.failed"),
                                               {UiI18nArg(std::current_exception())}));
        }
    }
}

void BatchVocabularyImportViewState::generate() {
    if (m_controller && !m_released) {
        startDetached(runGenerate());
    }
}

QCoro::Task<> BatchVocabularyImportViewState::runGenerate() {
    QPointer<BatchVocabularyImportViewState> self(this);
    QPointer<BatchVocabularyImportController> controller(m_controller);
    bool taken = false;
    try {
        QCoro::Task<bool> generating = controller->generateList();
        taken = co_await std::move(generating);
    } catch (...) {
        // A failure counts as not taken, so the view stays open.
        taken = false;
    }
    // Only a view still shown closes, and only with its own controller's answer.
    if (self && !m_released && taken && controller && m_controller == controller) {
        Q_EMIT closeRequested(true);
    }
}

QCoro::Task<bool> showBatchVocabularyImport(QQuickItem* context, QString initialChapterName,
                                            bool addsToExistingChapter,
                                            BatchVocabularyImportSubmit onSubmit,
                                            BatchVocabularyImportEnvironment environment) {
    if (!context) {
        context = applicationWindowItem();
    }
    QPointer<QQuickWindow> window(context ? context->window() : nullptr);
    if (!context || !window) {
        co_return false;
    }
    // Decided once, from the width at opening. The same value goes to the launcher, so the view
    // and its container agree.
    const bool asPage = BatchVocabularyImportViewState::showsAsPage(window->width());
    QPointer<AppRouter> router = AppRouter::current();
    if (asPage && !router) {
        co_return false;
    }
    QPointer<BatchVocabularyImportController> controller(new BatchVocabularyImportController(
        std::move(initialChapterName), std::move(onSubmit), std::move(environment)));
    QVariantMap properties;
    properties.insert(QStringLiteral("controller"), QVariant::fromValue(controller.data()));
    properties.insert(QStringLiteral("showAsPage"), asPage);
    properties.insert(QStringLiteral("addsToExistingChapter"), addsToExistingChapter);
    // Held until the coroutine ends: the component comes from the launcher, and `taken` is read
    // from it after closing.
    const std::unique_ptr<QObject> launcher = createQmlObjectFor(context, kLauncherUrl, properties);
    auto* builder = launcher ? launcher->property("builder").value<QQmlComponent*>() : nullptr;
    bool taken = false;
    if (builder) {
        if (asPage) {
            const QString key = router->pushSecondaryPage(
                QVariant::fromValue(builder), QStringLiteral("vocabulary-batch-import"), true);
            if (!key.isEmpty()) {
                QCoro::Task<> closing = whenAppPageClosed(router, key);
                co_await std::move(closing);
            }
            taken = launcher->property("taken").toBool();
        } else {
            QCoro::Task<QVariant> dialog = showAppCustomDialog(builder, context, true);
            const QVariant result = co_await std::move(dialog);
            // Both must be true: a dialog that closes with true while `taken` is still false gives
            // false.
            taken = result.toBool() && launcher->property("taken").toBool();
        }
    }
    // Also reached when no component was found, so the opener's hold ends there as well.
    if (controller) {
        controller->releaseByOwner();
    }
    co_return taken;
}

}  // namespace corvanta
