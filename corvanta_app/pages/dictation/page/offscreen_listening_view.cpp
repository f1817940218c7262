/*
 * Builds the listening view in QML, puts it on a plain backdrop and parks both far outside the
 * window. Ownership ends as a chain, parent to frame to view to scope, so deleting the returned
 * frame frees everything.
 */
#include "offscreen_listening_view.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QUrl>

#include <memory>

#include "dictation_page_scope.h"
#include "pages/dictation/main_controller/dictation_session_controller.h"
#include "widgets/qml_object_creation.h"

namespace corvanta {

QQuickItem* createOffscreenListeningView(QObject* session, QQuickItem* parent,
                                         QSizeF logicalSize) {
    auto* dictation = qobject_cast<DictationSessionController*>(session);
    if (!dictation || !parent) {
        return nullptr;
    }
    // Has no parent until the view exists, so the failure path below deletes it by hand.
    auto* scope = new DictationPageScope();
    scope->setSession(dictation);
    scope->setWindowWidth(logicalSize.width());
    std::unique_ptr<QObject> created = createQmlObjectFor(
        parent, QUrl(QStringLiteral("qrc:/Corvanta/DictationPage/DictationListeningView.qml")),
        {{QStringLiteral("scope"), QVariant::fromValue<QObject*>(scope)}});
    auto* view = qobject_cast<QQuickItem*>(created.get());
    if (!view) {
        delete scope;
        return nullptr;
    }
    // The view is a bare pointer from here until the frame adopts it, so a failure in between has
    // to delete it, and the scope goes with it as its child.
    created.release();
    scope->setParent(view);
    // On the page's light background, which a video has no window to give it.
    QQmlComponent backdrop(qmlEngine(parent));
    backdrop.setData("import QtQuick\nRectangle { color: \"#F8FAFC\" }", QUrl());
    auto* frame = qobject_cast<QQuickItem*>(backdrop.create(qmlContext(parent)));
    if (!frame) {
        delete view;
        return nullptr;
    }
    // setParent() settles who frees the item, setParentItem() where it is drawn; both are needed.
    frame->setParent(parent);
    frame->setParentItem(parent);
    frame->setSize(logicalSize);
    // Far off screen, and deaf to the pointer: it is only read back.
    frame->setPosition({-50000, -50000});
    frame->setEnabled(false);
    view->setParent(frame);
    view->setParentItem(frame);
    view->setSize(logicalSize);
    return frame;
}

}  // namespace corvanta
