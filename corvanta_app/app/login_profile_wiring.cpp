/*
 * Pushes a legal document page on the live router, waits until it is off the stacks, and hands
 * that coroutine to the login screens together with two WeChat binding functions. A small QML
 * source is compiled into a component and pushed as a page, which yields a page key. PageExitWatch
 * then folds the router's different exit signals for that key into one, and the coroutine waits on
 * it. The component has to outlive the page it builds, so after a successful push it is released
 * only once the wait is over.
 */
#include "login_profile_wiring.h"

#include "app_router.h"
#include "wechat_feature_access.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QtDebug>

#include <QCoro/QCoroSignal>

namespace corvanta {

namespace {

const QString kLegalDocumentPageUrl = QStringLiteral("qrc:/Corvanta/Profile/LegalDocumentPage.qml");

// The page is loaded by URL when it is shown, so pushing it compiles nothing of the web view.
// The wrapper hands the route's values on to it.
QByteArray legalDocumentBuilderSource(LegalDocumentType type) {
    // The first placeholder takes the page URL and the second the document type as its integer
    // value. The two route values are passed as bindings, so later changes reach the loaded page,
    // and the property checks let a page leave either of them out.
    return QStringLiteral(R"(import QtQuick
Loader {
    property var routeState
    property var router
    readonly property bool hasOwnBackSwipe: item !== null && item.hasOwnBackSwipe === true
    Component.onCompleted: setSource("%1", { documentType: %2 })
    onLoaded: {
        if (item.hasOwnProperty("routeState"))
            item.routeState = Qt.binding(() => routeState)
        if (item.hasOwnProperty("router"))
            item.router = Qt.binding(() => router)
    }
}
)")
        .arg(kLegalDocumentPageUrl)
        .arg(static_cast<int>(type))
        .toUtf8();
}

// Looks in the root stack and then in each branch stack, because a page key alone does not tell
// which stack took the page.
bool stacksHold(const AppRouter& router, const QString& pageKey) {
    const auto holds = [&](const QList<AppRouteEntry>& stack) {
        return std::any_of(stack.begin(), stack.end(),
                           [&](const AppRouteEntry& entry) { return entry.pageKey == pageKey; });
    };
    if (holds(router.rootStack())) {
        return true;
    }
    for (int branch = 0; branch < kMainPageBranchCount; ++branch) {
        if (holds(router.branchStack(branch))) {
            return true;
        }
    }
    return false;
}

// Fires `gone` once: the page was popped, left the stacks another way, or the router went.
class PageExitWatch : public QObject {
    Q_OBJECT

public:
    PageExitWatch(AppRouter* router, QString pageKey) : m_pageKey(std::move(pageKey)) {
        connect(router, &AppRouter::popped, this, [this](const QString& key, const QVariant&) {
            if (key == m_pageKey) {
                finish();
            }
        });
        // Covers exits that come without a pop of this key, such as a stack being replaced. While
        // the key is still on some stack, the change concerns other pages and is ignored.
        connect(router, &AppRouter::stacksChanged, this, [this, router] {
            if (!stacksHold(*router, m_pageKey)) {
                finish();
            }
        });
        connect(router, &QObject::destroyed, this, &PageExitWatch::finish);
    }
    bool isGone() const { return m_gone; }

Q_SIGNALS:
    void gone();

private:
    void finish() {
        // One exit can arrive both as a pop and as a stack change, so later calls must not emit
        // again.
        if (m_gone) {
            return;
        }
        m_gone = true;
        Q_EMIT gone();
    }

    QString m_pageKey;
    bool m_gone = false;
};

}  // namespace

QCoro::Task<> openLegalDocumentPage(QQuickItem* context, LegalDocumentType type, QString pageId) {
    QPointer<AppRouter> router(AppRouter::current());
    QQmlEngine* engine = context ? qmlEngine(context) : nullptr;
    if (!router || !engine) {
        qWarning() << "The legal document page needs a live router and a QML engine";
        co_return;
    }
    // Kept until the page has gone; the router's registry holds it only weakly.
    QPointer<QQmlComponent> builder(new QQmlComponent(engine, router.data()));
    builder->setData(legalDocumentBuilderSource(type),
                     QUrl(QStringLiteral("qrc:/Corvanta/App/LegalDocumentRoute.qml")));
    if (!builder->isReady()) {
        qWarning() << builder->errors();
        delete builder.data();
        co_return;
    }
    const QString pageKey = router->pushAppPage(QVariant::fromValue(builder.data()), pageId);
    // The watch reacts only to later router signals. A page that is already off the stacks would
    // give it nothing to wait for, so the component is dropped here.
    if (pageKey.isEmpty() || !stacksHold(*router, pageKey)) {
        delete builder.data();
        co_return;
    }
    auto watch = std::make_unique<PageExitWatch>(router.data(), pageKey);
    if (!watch->isGone()) {
        co_await qCoro(watch.get(), &PageExitWatch::gone);
    }
    if (builder) {
        // The wait can end inside one of the router's signals, so deletion is left to the event
        // loop. The component is a child of the router and may already have gone with it, hence
        // the check.
        builder->deleteLater();
    }
}

void installLoginProfileServices() {
    LoginProfileServices services;
    services.isWechatBindingSuppressed = &isWechatBindingSuppressed;
    services.openWechatBindingDialogIfEnabled = &openWechatBindingDialogIfEnabled;
    services.openLegalDocumentPage = &openLegalDocumentPage;
    setLoginProfileServices(std::move(services));
}

}  // namespace corvanta

#include "login_profile_wiring.moc"
