#include <QtQml/qqmlextensionplugin.h>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include "engine.h"
#include "services/storage/app_file_store_io.h"
#include "services/storage/app_preferences.h"
#include "l10n/shell_text_hooks.h"
#include "auth/auth_session_scope.h"
#include "l10n/uii18n.h"
#include "l10n/uii18n_remote_catalog.h"
#include "locale_controller.h"
#include "secure_image/secure_image_provider.h"
#include "services/auth/auth_session_controller.h"
#include "services/practice_data/practice_data_store_wiring.h"
#include "tessera_icons.h"
#include "theme/app_theme_builder.h"
#include "theme_controller.h"
#include "widgets/word_card_popup.h"

Q_IMPORT_QML_PLUGIN(Corvanta_AppPlugin)
Q_IMPORT_QML_PLUGIN(TesseraPlugin)
Q_IMPORT_QML_PLUGIN(Corvanta_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Corvanta_SecureImagePlugin)

namespace {

const QUrl kRootViewUrl(QStringLiteral("qrc:/Corvanta/App/RootView.qml"));

// Locale first, then the texts of that locale; failures leave the built-in catalogues in force.
// The start-up sequence of the shell takes this over with its time-outs and progress.
QCoro::Task<> initializeTexts() {
    try {
        co_await corvanta::LocaleController::instance()->initialize();
        co_await corvanta::UiI18n::initialize();
    } catch (const std::exception& error) {
        qWarning().noquote() << "interface texts:" << error.what();
    }
}

}  // namespace

// The module's one entry: it puts the root view into the engine's window and hands the engine a
// hook that frees it again.
extern "C" Q_DECL_EXPORT int velo_module_main(velo::Engine* engine, int argc,
                                              const char* const* argv) {
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    tessera::TesseraIcons::load();
    corvanta::installShellTextHooks();
    corvanta::installWordCardFileHost();
    corvanta::installPracticeDataStoreWiring();
    corvanta::AppThemeBuilder::attach(corvanta::ThemeController::instance());
    corvanta::UiI18n::setRemoteCatalogLoader(
        corvanta::UiI18nRemoteCatalog::createDefault(engine)->loader());
    initializeTexts();

    corvanta::SecureImageProvider::registerOn(engine->qmlEngine());

    QQmlComponent component(engine->qmlEngine(), kRootViewUrl);
    if (component.isError()) {
        qWarning().noquote() << component.errorString();
        return 1;
    }
    QObject* object = component.beginCreate(engine->qmlEngine()->rootContext());
    auto* root = qobject_cast<QQuickItem*>(object);
    if (root == nullptr) {
        delete object;
        return 2;
    }
    root->setParentItem(engine->window()->contentItem());
    // One session controller for the whole run; the views find it through their scope.
    corvanta::AuthSessionScope::provide(root,
                                        corvanta::AuthSessionController::createInstance(engine));
    component.completeCreate();
    engine->addShutdownHook([root = QPointer<QQuickItem>(root)] { delete root.data(); });

    // After the first frame, so that start-up never waits on it; errors stay inside the move.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(
        engine->window(), &QQuickWindow::frameSwapped, engine,
        [connection] {
            QObject::disconnect(*connection);
            corvanta::cleanupLegacyLargePreferences(corvanta::appPreferenceStore());
        },
        Qt::QueuedConnection);
    return 0;
}
