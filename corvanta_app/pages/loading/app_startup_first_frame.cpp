/*
 * Puts a first picture of the startup page into the window before the root view exists, and takes
 * it away once the root view can replace it. show() creates the frame from its QML document with
 * the values of properties(), and sets them again whenever the window's width changes. Its result
 * goes to handOver(), which either deletes the frame at once or ties its deletion to later
 * signals. A failed show() returns null, which handOver() accepts.
 */
#include "app_startup_first_frame.h"

#include "app_startup_progress_view.h"
#include "p_splash_logic.h"
#include "tessera_theme_provider.h"
#include "theme/app_design_theme_values.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

namespace corvanta {

namespace {

// Depth-first search through the visual tree, the item itself included. isVisible() is the
// effective visibility, so a loading page under a hidden parent does not count.
bool showsLoadingPage(const QQuickItem* item) {
    if (item->objectName() == QLatin1String("app-startup-loading-page") && item->isVisible()) {
        return true;
    }
    const QList<QQuickItem*> children = item->childItems();
    for (const QQuickItem* child : children) {
        if (showsLoadingPage(child)) {
            return true;
        }
    }
    return false;
}

}  // namespace

QUrl AppStartupFirstFrame::documentUrl() {
    return QUrl(QStringLiteral("qrc:/Corvanta/Startup/AppStartupFirstFrame.qml"));
}

// The values StartupLoadingRoutePage and PSplashAnimated bind to, read as those bindings read
// them: the brand name in the status line when the catalogue has one, else the product name.
QVariantMap AppStartupFirstFrame::properties(double windowWidth) {
    using tessera::PSplashLogic;
    const AppStartupBrand* brand = AppStartupBrand::create(nullptr, nullptr);
    const AppStartupProgressView* progress = AppStartupProgressView::create(nullptr, nullptr);
    const tessera::TesseraThemeProvider* theme = tessera::TesseraThemeProvider::instance();
    const tessera::TesseraTextScaler scaler = theme->textScaler();
    const tessera::TesseraThemeData colours = theme->data();
    const QString logoFirst = brand->logoFirst();
    const QString logoSecond = brand->logoSecond();

    // Text of a progress that is not active is disregarded, and a message of blanks alone trims to
    // empty, so both fall through to the brand name.
    const QString stage = progress->isActive() ? progress->message().trimmed() : QString();
    QStringList messages;
    if (!stage.isEmpty()) {
        messages << stage;
    } else if (!brand->name().isEmpty()) {
        messages << brand->name();
    }
    // The list holds one message at most, the stage taking precedence over the brand name, hence
    // index 0.
    const QString statusLine = PSplashLogic::statusLine(messages, 0, QVariant(), false);
    const bool showSubtitle = brand->name().isEmpty();

    // The keys are the property names of the frame's QML root and have to change together with it.
    // The subtitle needs two things: no brand name and an empty status line. With a stage message
    // and no brand name, the status line takes its place as soon as it is not empty.
    return {
        {QStringLiteral("color"), AppDesignThemeValues::create(nullptr, nullptr)->surface()},
        {QStringLiteral("logoFirst"), logoFirst},
        {QStringLiteral("logoSecond"), logoSecond},
        {QStringLiteral("logoFamily"), PSplashLogic::logoFamily()},
        {QStringLiteral("logoPixelSize"),
         scaler.px(PSplashLogic::animatedLogoSize(windowWidth, logoFirst, logoSecond))},
        {QStringLiteral("logoLetterSpacing"), PSplashLogic::kLogoLetterSpacing},
        {QStringLiteral("logoFirstColor"), PSplashLogic::blue()},
        {QStringLiteral("logoSecondColor"), PSplashLogic::orange()},
        {QStringLiteral("barWidth"), PSplashLogic::segmentWidth(0)},
        {QStringLiteral("firstBarColor"), PSplashLogic::blue()},
        {QStringLiteral("secondBarColor"), PSplashLogic::green()},
        {QStringLiteral("thirdBarColor"), PSplashLogic::orange()},
        {QStringLiteral("subtitle"), PSplashLogic::productName()},
        {QStringLiteral("subtitleVisible"), showSubtitle && statusLine.isEmpty()},
        {QStringLiteral("subtitlePixelSize"),
         scaler.px(PSplashLogic::animatedSubtitleSize(windowWidth, logoFirst, logoSecond))},
        {QStringLiteral("subtitleLetterSpacing"), PSplashLogic::kProductNameLetterSpacing},
        {QStringLiteral("subtitleColor"), colours.textColor},
        {QStringLiteral("statusLine"), statusLine},
        {QStringLiteral("statusPixelSize"), scaler.px(PSplashLogic::kStatusTextSize)},
        {QStringLiteral("statusColor"), colours.textSecondaryColor},
    };
}

QQuickItem* AppStartupFirstFrame::show(QQmlEngine* engine, QQuickWindow* window) {
    QQmlComponent component(engine, documentUrl());
    if (!component.isReady()) {
        qWarning().noquote() << component.errorString();
        return nullptr;
    }
    // Creation is split in two so that the initial values are in place before completeCreate()
    // finishes the bindings and runs the completion handlers. Setting them afterwards would let
    // the document complete without them.
    QObject* object = component.beginCreate(engine->rootContext());
    auto* frame = qobject_cast<QQuickItem*>(object);
    if (frame == nullptr) {
        // Reached with null when creation failed, where delete does nothing, or with a root object
        // that is not a visual item, which must be freed here.
        delete object;
        return nullptr;
    }
    component.setInitialProperties(frame, properties(window->width()));
    // This sets the visual parent only. The window does not own the frame through it, so the
    // frame's removal is left to handOver().
    frame->setParentItem(window->contentItem());
    // Above the root view while both are there.
    frame->setZ(1);
    component.completeCreate();
    // The page's sizes follow the window's width, should it change before the root view is made.
    QObject::connect(window, &QQuickWindow::widthChanged, frame, [frame](int width) {
        // The whole map is read again, not just the sizes, so a resize also picks up a stage
        // message or theme colour that changed since. With the frame as context object, the
        // connection ends when the frame is deleted.
        const QVariantMap values = properties(width);
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            frame->setProperty(it.key().toUtf8().constData(), it.value());
        }
    });
    return frame;
}

void AppStartupFirstFrame::handOver(QQuickItem* frame, QQuickItem* root, QObject* router) {
    if (frame == nullptr) {
        return;
    }
    // Without a root view there is nothing to wait for, and a loading page already visible can
    // take over in the same turn, so the frame goes immediately.
    if (root == nullptr || showsLoadingPage(root)) {
        delete frame;
        return;
    }
    // Made later (asynchronously), the loading page is drawn under the frame first; the frame's
    // connections go with it.
    QObject::connect(NativeStartup::instance(), &NativeStartup::readyCallCountChanged, frame,
                     &QObject::deleteLater);
    // The router is known only as a QObject, so the signal is looked up by name at run time;
    // renaming it would not fail the build. Whichever signal comes first removes the frame, and a
    // second deleteLater() before the deletion is harmless.
    if (router != nullptr) {
        QObject::connect(router, SIGNAL(locationChanged()), frame, SLOT(deleteLater()));
    }
}

}  // namespace corvanta
