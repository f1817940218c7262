#include "offscreen_listening_view.h"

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
    created.release();
    scope->setParent(view);
    view->setParent(parent);
    view->setParentItem(parent);
    view->setSize(logicalSize);
    // Far off screen, and deaf to the pointer: it is only read back.
    view->setPosition({-50000, -50000});
    view->setEnabled(false);
    return view;
}

}  // namespace corvanta
