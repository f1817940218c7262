#include "qml_module_import.h"
#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <chrono>
#include <memory>

#include "app_router_controller.h"
#include "audio_player.h"
#include "capture_source_service.h"
#include "app_startup_first_frame.h"
#include "app_startup_progress_view.h"
#include "p_splash_fonts.h"
#include "tessera_theme_provider.h"
#include "engine.h"
#include "next_frame.h"
#include "sliced_document_preload.h"
#include "services/diagnostics/crash_reporter.h"
#include "services/storage/app_file_store_io.h"
#include "services/storage/app_preferences.h"
#include "services/storage/stored_data_damage.h"
#include "services/utils/time_of_day.h"
#include "widgets/app_info_message.h"
#include "l10n/shell_text_hooks.h"
#include "auth/auth_session_scope.h"
#include "config/app_qml_network_access.h"
#include "l10n/uii18n.h"
#include "l10n/uii18n_remote_catalog.h"
#include "locale_controller.h"
#include "login_profile_wiring.h"
#include "secure_image/secure_image_provider.h"
#include "services/auth/auth_session_controller.h"
#include "services/backup/daily_backup_service.h"
#include "services/sync/cloud_practice_data_sync_factory.h"
#include "services/backend/app_config.h"
#include "services/backup/quick_file_dialogs.h"
#include "pages/dictation/playback/music_file_picker.h"
#include "services/word_card/word_card_audio_service.h"
#include "services/word_card/word_card_notification_service.h"
#include "services/practice_data/practice_data_store_wiring.h"
#include "services/personal_vocabulary/stored_personal_corpus_repository.h"
#include "theme/app_theme_builder.h"
#include "router/app_route_pages.h"
#include "router/app_router.h"
#include "pages/dictation/page/practice_drill.h"
#include "pages/learning_plan/learning_plan_language.h"
#include "pages/learning_plan/active/active_plan_home_model.h"
#include "pages/learning_plan/calendar/learning_plan_calendar_data_service.h"
#include "pages/learning_plan/session/learning_plan_controller.h"
#include "pages/learning_plan/session/learning_plan_statistics_refresh.h"
#include "services/statistics/service/learning_statistics_service.h"
#include "pages/main/main_page_learning_plan_scope.h"
#include "pages/wrong_words/wrong_words_page_binding.h"
#include "pages/pdf_word_book/pdf_word_book_page_installer.h"
#include "pages/dictation/recorder/section_recorder_views.h"
#include "pages/dictation/recorder/dictation_listening_synthesis.h"
#include "pages/dictation/page/offscreen_listening_view.h"
#include "services/section_recorder/asset_writer_channel.h"
#include "theme_controller.h"
#include "widgets/word_card_popup.h"
#include "pages/main/main_page_account_actions.h"
#include "pages/profile/tessera_configuration_sidebar.h"

CORVANTA_IMPORT_QML_MODULE(Corvanta_App)
CORVANTA_IMPORT_QML_MODULE(Tessera)
CORVANTA_IMPORT_QML_MODULE(Corvanta_Shell)
CORVANTA_IMPORT_QML_MODULE(Corvanta_LearningStatistics)
CORVANTA_IMPORT_QML_MODULE(Corvanta_SecureImage)
CORVANTA_IMPORT_QML_MODULE(Corvanta_PersonalVocabulary)
CORVANTA_IMPORT_QML_MODULE(Corvanta_Corpus)
CORVANTA_IMPORT_QML_MODULE(Corvanta_Startup)
CORVANTA_IMPORT_QML_MODULE(Corvanta_AppUpdate)
CORVANTA_IMPORT_QML_MODULE(Corvanta_Router)
CORVANTA_IMPORT_QML_MODULE(Corvanta_Login)
CORVANTA_IMPORT_QML_MODULE(Corvanta_Profile)
CORVANTA_IMPORT_QML_MODULE(Corvanta_Dictation)
CORVANTA_IMPORT_QML_MODULE(Corvanta_AnswerInput)
CORVANTA_IMPORT_QML_MODULE(Corvanta_LearningPlan)
CORVANTA_IMPORT_QML_MODULE(Corvanta_DictationSurfaces)
CORVANTA_IMPORT_QML_MODULE(Corvanta_DictationStudy)
CORVANTA_IMPORT_QML_MODULE(Corvanta_DictationChapterMenu)
CORVANTA_IMPORT_QML_MODULE(Corvanta_DictationNavigator)
CORVANTA_IMPORT_QML_MODULE(Corvanta_DictationPage)
CORVANTA_IMPORT_QML_MODULE(Corvanta_DictationImages)
CORVANTA_IMPORT_QML_MODULE(Corvanta_DictationSettings)
CORVANTA_IMPORT_QML_MODULE(Corvanta_DictationVoice)
CORVANTA_IMPORT_QML_MODULE(Corvanta_DictationStudyAids)
CORVANTA_IMPORT_QML_MODULE(Corvanta_WrongWords)
CORVANTA_IMPORT_QML_MODULE(Corvanta_PersonalVocabularyBatchImport)
CORVANTA_IMPORT_QML_MODULE(Corvanta_PersonalVocabularyPage)
CORVANTA_IMPORT_QML_MODULE(Corvanta_PersonalVocabularyEditor)
CORVANTA_IMPORT_QML_MODULE(Corvanta_ReviewPlan)
CORVANTA_IMPORT_QML_MODULE(Corvanta_ArticleListening)
CORVANTA_IMPORT_QML_MODULE(Corvanta_History)
CORVANTA_IMPORT_QML_MODULE(Corvanta_SectionEditor)
CORVANTA_IMPORT_QML_MODULE(Corvanta_WordErrorReport)
CORVANTA_IMPORT_QML_MODULE(Corvanta_DataBackup)
CORVANTA_IMPORT_QML_MODULE(Corvanta_LearningNotes)
CORVANTA_IMPORT_QML_MODULE(Corvanta_LearningNotesList)
CORVANTA_IMPORT_QML_MODULE(Corvanta_PdfWordBook)
CORVANTA_IMPORT_QML_MODULE(Corvanta_Home)
CORVANTA_IMPORT_QML_MODULE(Corvanta_SectionRecorder)

namespace {

const QUrl kRootViewUrl(QStringLiteral("qrc:/Corvanta/App/RootView.qml"));
const QString kNativeStartupChannel = QStringLiteral("corvanta/native_startup");

// After the first frame and awaited by no one; whatever goes wrong stays inside it.
QCoro::Task<> moveLegacyPreferences() {
    try {
        co_await corvanta::cleanupLegacyLargePreferences(corvanta::appPreferenceStore());
    } catch (...) {
    }
}

void recordUncaught(const std::exception_ptr& error) {
    corvanta::CrashReporter::instance().recordError(error, QString(),
                                                    QStringLiteral("main.runZonedGuarded"));
}

// The main page owns one learning-plan controller; the router below the plan library reaches it
// through these hooks. Nobody awaits these calls, so their failures end here.
QCoro::Task<> runUnawaited(QPointer<corvanta::LearningPlanController> controller, bool load,
                           bool guest) {
    if (!controller) {
        co_return;
    }
    try {
        if (load) {
            co_await controller->load(guest);
        } else {
            co_await controller->learningPlanFeatureRefreshIfExternalDataChanged();
        }
    } catch (const std::exception& error) {
        qWarning() << "learning plan:" << error.what();
    } catch (...) {
        qWarning() << "learning plan: unknown failure";
    }
}

void installLearningPlanMainPage() {
    using corvanta::LearningPlanController;
    const QUrl planPage(QStringLiteral("qrc:/Corvanta/LearningPlan/LearningPlanPage.qml"));
    for (const char* pattern : {"/study", "/study/plan/book-selection", "/study/plan/:stage"}) {
        corvanta::AppRoutePages::registerPage(QString::fromLatin1(pattern), planPage);
    }
    corvanta::setMainPageLearningPlanHooks({
        .create = [](QObject* parent) -> QObject* { return new LearningPlanController(parent); },
        .load =
            [](QObject* controller, bool guest) {
                runUnawaited(qobject_cast<LearningPlanController*>(controller), true, guest);
            },
        .refreshIfExternalDataChanged =
            [](QObject* controller) {
                runUnawaited(qobject_cast<LearningPlanController*>(controller), false, false);
            },
        .dispose =
            [](QObject* controller) {
                if (auto* plan = qobject_cast<LearningPlanController*>(controller)) {
                    plan->dispose();
                }
            },
    });
}

// The learning plan reads its calendar days, and brings the statistics up to date before it
// clears a book's practice, through a statistics service of its own for each call.
void installLearningStatisticsService() {
    using corvanta::LearningStatisticsService;
    corvanta::setLearningStatisticsCalendarDaysLoader(
        [](std::optional<QStringList> bookIds)
            -> QCoro::Task<corvanta::LearningStatisticsCalendarDays> {
            corvanta::LearningStatisticsCorpusFilter filter;
            if (bookIds) {
                filter = QSet<QString>(bookIds->begin(), bookIds->end());
            }
            LearningStatisticsService service;
            co_return co_await service.loadCalendarDays(std::move(filter));
        });
    corvanta::setLearningPlanStatisticsRefresh([](QStringList corpusIds) -> QCoro::Task<> {
        LearningStatisticsService service;
        co_await service.load(QSet<QString>(corpusIds.begin(), corpusIds.end()));
    });
    corvanta::ActivePlanHomeModel::setStatisticsPanelSource(
        QUrl(QStringLiteral("qrc:/Corvanta/LearningStatistics/LearningStatisticsPanel.qml")));
}

// The home tools' three review routes show one page; each opens on its own tab (guide 0,
// manager 1, calendar 2), a guest always on the guide.
void installReviewPlanPage() {
    const QUrl page(QStringLiteral("qrc:/Corvanta/ReviewPlan/ReviewPlanPage.qml"));
    for (const char* pattern : {"/home/review-guide", "/home/review-manager", "/home/review-calendar"}) {
        corvanta::AppRoutePages::registerPage(QString::fromLatin1(pattern), page);
    }
}

// A tapped word-card notification opens the card's pop-up on the root view's overlay, after the
// next frame of the window.
void installWordCardTaps(QQuickWindow* window, QQuickItem* root) {
    corvanta::WordCardNotificationService::AppHooks hooks;
    hooks.afterNextFrame = [window = QPointer<QQuickWindow>(window)](std::function<void()> then) {
        if (!window) {
            return;
        }
        velo::onNextFrameSwapped(window, window, std::move(then));
        window->update();
    };
    hooks.hasNavigatorContext = [root = QPointer<QQuickItem>(root)] {
        return root && root->window() != nullptr;
    };
    hooks.openPopup = [root = QPointer<QQuickItem>(root)](const corvanta::WordCardData& card) {
        if (root) {
            corvanta::showWordCardPopup(root, card);
        }
    };
    corvanta::WordCardNotificationService::instance().setAppHooks(std::move(hooks));
}

// Every player the module makes comes from the host's player service, so the module links no
// media library: the service's library (and Qt Multimedia with it) is opened with the first
// player.
void installPlatformAudioPlayers(velo::Engine* engine) {
    corvanta::installPlatformAudioPlayerFactory(corvanta::audioPlayerFactoryFromService(
        [engine = QPointer<velo::Engine>(engine)]() -> QObject* {
            return engine ? engine->service(QLatin1String(corvanta::kAudioPlayerPluginName))
                          : nullptr;
        }));
}

// Starts the player service's media back-end on its worker; a service without the warm-up
// (an older host) makes its first player as before.
void warmUpAudioPlayers(velo::Engine* engine) {
    QObject* service = engine->service(QLatin1String(corvanta::kAudioPlayerPluginName));
    if (service && service->metaObject()->indexOfMethod("warmUp()") >= 0) {
        QMetaObject::invokeMethod(service, "warmUp", Qt::QueuedConnection);
    }
}

// The loads of a page's documents, each a turn (or a few within this slice) on the home page.
constexpr std::chrono::milliseconds kPreloadSlice(3);

// A page's documents load while the learner reads the home, so that its first opening does not
// load them: leaves first and a few a turn, so that no turn holds up input or a frame for long.
// Each load is synchronous: Qt 6.4 sums a document's creation totals from the documents it uses,
// and a document that uses inline components reports an inline component's totals while this
// thread makes one of them; completed on the loader's thread meanwhile, a document was counted
// short and creating it overran Qt's fixed stacks. Once the learner opens the page, its own load
// takes what is left.
velo::SlicedDocumentPreload* preloadPageDocuments(velo::Engine* engine, const char* page) {
    const QUrl document(QString::fromLatin1(page));
    QPointer<corvanta::AppRouter> router = corvanta::AppRouter::current();
    const auto showsPage = [router, document] {
        const auto shown =
            router ? corvanta::AppRoutePages::page(router->matchedPattern()) : std::nullopt;
        return shown && *shown == document;
    };
    if (showsPage()) {
        return nullptr;
    }
    auto* preload =
        new velo::SlicedDocumentPreload(engine->qmlEngine(), document, kPreloadSlice, engine);
    if (router) {
        QObject::connect(router, &corvanta::AppRouter::locationChanged, preload,
                         [preload, showsPage] {
                             if (showsPage()) {
                                 preload->stop();
                             }
                         });
    }
    preload->start();
    return preload;
}

// The dictation's documents load once the start-up is over; the plan page's (about 4 MiB) a
// moment later, so that they do not add to the start-up's own peak.
constexpr int kPlanDocumentsDelayMs = 2000;

// The home tools' pages, the vocabulary and its editor, whose first opening loaded their
// documents in the navigation's turn, the UI thread waiting on the loader's thread: loaded after
// the plan page's.
void preloadToolPageDocuments(velo::Engine* engine) {
    for (const char* page : {"qrc:/Corvanta/ReviewPlan/ReviewPlanPage.qml",
                             "qrc:/Corvanta/LearningStatistics/LearningStatisticsPage.qml",
                             "qrc:/Corvanta/LearningNotesList/LearningNotesPage.qml",
                             "qrc:/Corvanta/DataBackup/DataBackupPage.qml",
                             "qrc:/Corvanta/History/HistoryPage.qml",
                             "qrc:/Corvanta/PersonalVocabularyPage/PersonalVocabularyView.qml",
                             "qrc:/Corvanta/PersonalVocabularyEditor/PersonalVocabularyEditorPage.qml"}) {
        preloadPageDocuments(engine, page);
    }
}

void preloadPageDocuments(velo::Engine* engine) {
    preloadPageDocuments(engine, "qrc:/Corvanta/DictationPage/DictationRoutePage.qml");
    QTimer::singleShot(kPlanDocumentsDelayMs, engine, [engine] {
        velo::SlicedDocumentPreload* plan =
            preloadPageDocuments(engine, "qrc:/Corvanta/LearningPlan/LearningPlanPage.qml");
        if (!plan) {
            preloadToolPageDocuments(engine);
            return;
        }
        QObject::connect(plan, &velo::SlicedDocumentPreload::finished, engine,
                         [engine] { preloadToolPageDocuments(engine); },
                         Qt::SingleShotConnection);
    });
}

// The microphone is the host's recorder service, opened on demand like the players: until the
// first recording the module loads no media library. Without an input device the service's
// source says so, and the voice panel shows that no microphone is available.
void installPlatformCaptureSource(velo::Engine* engine) {
    corvanta::installAudioCaptureSourceFactory(corvanta::captureSourceFactoryFromService(
        [engine = QPointer<velo::Engine>(engine)]() -> QObject* {
            return engine ? engine->service(QLatin1String(corvanta::kRecorderPluginName))
                          : nullptr;
        }));
}

// The background music's local file comes through the host's file selector service.
void installMusicFilePicker(velo::Engine* engine) {
    corvanta::DictationBackgroundMusicController::installFilePicker(
        corvanta::musicFilePickerFromService([engine = QPointer<velo::Engine>(engine)]() -> QObject* {
            return engine ? engine->service(QLatin1String("CorvantaFileSelectorPlugin")) : nullptr;
        }));
}

// Starts loading the first frame's document and then the root view's on the QML loader's thread,
// so that they load while the rest of the set-up runs here; the components made later wait for
// what is left.
struct StartupDocumentLoads {
    std::unique_ptr<QQmlComponent> firstFrame;
    std::unique_ptr<QQmlComponent> rootView;
};

StartupDocumentLoads startStartupDocumentLoads(velo::Engine* engine) {
    StartupDocumentLoads loads;
    loads.firstFrame = std::make_unique<QQmlComponent>(
        engine->qmlEngine(), corvanta::AppStartupFirstFrame::documentUrl(),
        QQmlComponent::Asynchronous);
    loads.rootView = std::make_unique<QQmlComponent>(engine->qmlEngine(), kRootViewUrl,
                                                     QQmlComponent::Asynchronous);
    return loads;
}

// Once the first frame is drawn and the root view is in place: legacy preferences move, and a
// card tapped before now opens.
void onAppReady() {
    moveLegacyPreferences();
    corvanta::WordCardNotificationService::instance().onAppReady();
}

// Puts the root view, with its router controller, into the engine's window; the first frame's
// splash, if there is one, gives way to it.
int mountRootView(velo::Engine* engine, corvanta::AppRouterController* controller,
                  QQuickItem* firstFrame) {
    QQmlComponent component(engine->qmlEngine(), kRootViewUrl);
    if (component.isError()) {
        qWarning().noquote() << component.errorString();
        delete firstFrame;
        delete controller;
        return 1;
    }
    QObject* object = component.beginCreate(engine->qmlEngine()->rootContext());
    auto* root = qobject_cast<QQuickItem*>(object);
    if (root == nullptr) {
        delete object;
        delete firstFrame;
        delete controller;
        return 2;
    }
    root->setParentItem(engine->window()->contentItem());
    root->setProperty("routerController", QVariant::fromValue(controller));
    corvanta::AuthSessionScope::provide(root, controller->authSession());
    component.completeCreate();
    corvanta::AppStartupFirstFrame::handOver(firstFrame, root, controller->router());
    // File dialogs and word-card pop-ups show over the root view.
    corvanta::QuickFileDialogs::setHost(root);
    // The section recorder's dialogs and overlay, and the dictation page's record action.
    corvanta::SectionRecorderViews::install(root);
    // The listening synthesis reads the dictation page's own listen-only view back.
    corvanta::setListeningFrameViewFactory(&corvanta::createOffscreenListeningView);
    installWordCardTaps(engine->window(), root);
    corvanta::startPracticeDrillIfFlagged(engine->window(), root);
    // Damaged stored data is shown once the loading page, which covers the messages, is gone;
    // what was found before (the preference file) waits until then.
    const auto showDamage = [] {
        corvanta::setStoredDataDamageHandler([](corvanta::StoredDataDamage kind) {
            corvanta::AppInfoMessage::showWarn(
                corvanta::UiI18n::tr(corvanta::storedDataDamageMessageKey(kind)));
        });
    };
    // The learner reads the first page then: the media back-end starts on a worker and the
    // dictation's and the plan page's documents load meanwhile, so that neither page's first
    // opening waits for them.
    const auto afterStartup = [showDamage, engine = QPointer<velo::Engine>(engine)] {
        showDamage();
        if (engine) {
            warmUpAudioPlayers(engine);
            preloadPageDocuments(engine);
        }
    };
    if (controller->startupFinished()) {
        afterStartup();
    } else {
        auto once = std::make_shared<QMetaObject::Connection>();
        *once = QObject::connect(controller, &corvanta::AppRouterController::startupFinishedChanged,
                                 engine, [controller, once, afterStartup] {
                                     if (controller->startupFinished()) {
                                         QObject::disconnect(*once);
                                         afterStartup();
                                     }
                                 });
    }
    engine->addShutdownHook([root = QPointer<QQuickItem>(root)] {
        // Damage found while a later start is still loading waits for that start's handler.
        corvanta::setStoredDataDamageHandler({});
        delete root.data();
    });
    return 0;
}

// Draws the first frame and puts the root view in place after it. The first frame is the
// loading page's splash, from a document of Qt Quick alone: the root view's documents go on
// loading meanwhile, and the root view is made in the turn after that frame, before the
// start-up's first step. Without that document the root view is the first frame, as it was.
int showFirstFrameThenRootView(velo::Engine* engine, StartupDocumentLoads loads) {
    // Before anything in QML reaches the network; the factory outlives the engine.
    static corvanta::AppQmlNetworkAccessFactory networkAccess(
        corvanta::AppConfig::current().trustedCaCertificates());
    engine->qmlEngine()->setNetworkAccessManagerFactory(&networkAccess);
    corvanta::SecureImageProvider::registerOn(engine->qmlEngine());
    // The host registers no handler: the call only tells an interested host that the module
    // is up, and its "not implemented" answer is dropped.
    velo::Messenger* messenger = engine->messenger();
    corvanta::NativeStartup::setSender([messenger = QPointer<velo::Messenger>(messenger)] {
        if (messenger) {
            messenger->invokeMethod(kNativeStartupChannel, QStringLiteral("engineReady"));
        }
    });
    // The recorder's video writer is the host's, behind its channel.
    corvanta::installAssetWriterChannel(messenger);

    // The controller owns the session controller and the router and starts them after the
    // first frame; the views find the session controller through their scope. It is made while
    // the loader's thread is still at the first documents.
    auto* controller = new corvanta::AppRouterController(engine->window());
    // The loader's thread needs nothing of this one. The first frame is the loading page's
    // splash, and making its fonts is most of laying it out: that happens here meanwhile.
    const corvanta::AppStartupBrand* brand = corvanta::AppStartupBrand::create(nullptr, nullptr);
    tessera::makePSplashAnimatedFonts(engine->window()->width(), brand->logoFirst(),
                                      brand->logoSecond(),
                                      tessera::TesseraThemeProvider::instance()->textScaler());
    QQuickItem* firstFrame =
        corvanta::AppStartupFirstFrame::show(engine->qmlEngine(), engine->window());
    loads.firstFrame.reset();
    engine->addShutdownHook([controller = QPointer<corvanta::AppRouterController>(controller),
                             firstFrame = QPointer<QQuickItem>(firstFrame)] {
        delete firstFrame.data();
        delete controller.data();
    });
    if (firstFrame == nullptr) {
        const int status = mountRootView(engine, controller, nullptr);
        if (status == 0) {
            velo::onNextFrameSwapped(engine->window(), engine, [] { onAppReady(); });
        }
        return status;
    }

    // Queued from the frame, as the engine's and the controller's first-frame work: after the
    // host's (taking its splash down) and before the controller's start-up step, which it
    // queues a turn later.
    auto rootViewLoad = std::make_shared<std::unique_ptr<QQmlComponent>>(std::move(loads.rootView));
    // Once only: on a threaded render loop a second frame can be swapped before this runs, and
    // a second root view would answer every tap and every action twice.
    velo::onNextFrameSwapped(
        engine->window(), engine,
        [rootViewLoad, engine, controller = QPointer(controller),
         firstFrame = QPointer<QQuickItem>(firstFrame)] {
            if (!controller) {
                return;
            }
            // Outside the entry's guard now: an error on the way is recorded the same way.
            int status = 0;
            try {
                status = mountRootView(engine, controller, firstFrame);
            } catch (...) {
                recordUncaught(std::current_exception());
                status = 3;
            }
            rootViewLoad->reset();
            if (status != 0) {
                qWarning() << "Corvanta: the root view did not start, status" << status;
                QCoreApplication::exit(status);
                return;
            }
            engine->releaseStartUpPages();
            onAppReady();
        });
    return 0;
}

// The cloud sync behind the session, writing the local backups a download calls for. A test's
// own sync factory stays installed.
void installPracticeDataSync() {
    corvanta::PracticeDataSyncFactory::installIfNone(
        std::make_shared<corvanta::CloudPracticeDataSyncFactory>(
            std::make_shared<corvanta::DailyBackupService>()));
}

}  // namespace

// The module's one entry: everything after the crash reporter's installation runs guarded, so
// an error on the way is recorded rather than ending the process.
extern "C" Q_DECL_EXPORT int velo_module_main(velo::Engine* engine, int argc,
                                              const char* const* argv) {
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    // First: every time of day read from here on carries the test clock's offset.
    corvanta::applyTestClockOffset();
    corvanta::CrashReporter& crashReporter = corvanta::CrashReporter::instance();
    crashReporter.install();
    try {
        StartupDocumentLoads loads = startStartupDocumentLoads(engine);
        crashReporter.initialize();
        corvanta::installShellTextHooks();
        corvanta::installWordCardFileHost();
        corvanta::installWordCardAudioService();
        corvanta::installPracticeDataStoreWiring();
        corvanta::installStoredPersonalCorpusRepository();
        installPracticeDataSync();
        corvanta::installLoginProfileServices();
        installLearningPlanMainPage();
        installLearningStatisticsService();
        installPlatformAudioPlayers(engine);
        installPlatformCaptureSource(engine);
        installMusicFilePicker(engine);
        corvanta::AppRoutePages::registerPage(
            QStringLiteral("/"), QUrl(QStringLiteral("qrc:/Corvanta/Home/HomePage.qml")));
        corvanta::AppRoutePages::registerPage(
            QStringLiteral("/dictation"),
            QUrl(QStringLiteral("qrc:/Corvanta/DictationPage/DictationRoutePage.qml")));
        corvanta::AppRoutePages::registerPage(
            QStringLiteral("/home/data-backup"),
            QUrl(QStringLiteral("qrc:/Corvanta/DataBackup/DataBackupPage.qml")));
        corvanta::AppRoutePages::registerPage(
            QStringLiteral("/home/words-card"),
            QUrl(QStringLiteral("qrc:/Corvanta/WrongWords/WrongWordsPage.qml")));
        corvanta::AppRoutePages::registerPage(
            QStringLiteral("/home/wrong-word-export"),
            QUrl(QStringLiteral("qrc:/Corvanta/WrongWords/WrongWordExportPage.qml")));
        // The profile branch's hub, built from the session scope the router carries.
        corvanta::AppRoutePages::registerPage(
            QStringLiteral("/profile"), QUrl(QStringLiteral("qrc:/Corvanta/Profile/ProfilePage.qml")));
        // The account menu's settings page, help centre and theme-colour panel.
        corvanta::AppRoutePages::registerPage(
            QStringLiteral("page:settings"),
            QUrl(QStringLiteral("qrc:/Corvanta/Profile/SettingsPage.qml")));
        corvanta::AppRoutePages::registerPage(
            QStringLiteral("page:help-center"),
            QUrl(QStringLiteral("qrc:/Corvanta/Profile/HelpCenterPage.qml")));
        corvanta::MainPageAccountActions::setColorConfigOpener(
            [](QQuickItem* context) { corvanta::TesseraConfigurationSidebar::show(context); });
        // The update and download pages, for the settings page, the about page and the
        // profile hub to push.
        corvanta::AppRoutePages::registerPage(
            QStringLiteral("page:software-update"),
            QUrl(QStringLiteral("qrc:/Corvanta/Profile/SoftwareUpdatePage.qml")));
        corvanta::AppRoutePages::registerPage(
            QStringLiteral("page:client-download"),
            QUrl(QStringLiteral("qrc:/Corvanta/Profile/ClientDownloadPage.qml")));
        corvanta::installPdfWordBookPage();
        corvanta::AppRoutePages::registerPage(
            QStringLiteral("/vocabulary"),
            QUrl(QStringLiteral("qrc:/Corvanta/PersonalVocabularyPage/PersonalVocabularyView.qml")));
        installReviewPlanPage();
        corvanta::AppRoutePages::registerPage(
            QStringLiteral("/home/article-listening"),
            QUrl(QStringLiteral("qrc:/Corvanta/ArticleListening/ArticleListeningPage.qml")));
        corvanta::AppRoutePages::registerPage(
            QStringLiteral("/home/learning-statistics"),
            QUrl(QStringLiteral("qrc:/Corvanta/LearningStatistics/LearningStatisticsPage.qml")));
        corvanta::AppRoutePages::registerPage(
            QStringLiteral("/home/history"),
            QUrl(QStringLiteral("qrc:/Corvanta/History/HistoryPage.qml")));
        corvanta::AppRoutePages::registerPage(
            QStringLiteral("/home/notes"),
            QUrl(QStringLiteral("qrc:/Corvanta/LearningNotesList/LearningNotesPage.qml")));
        corvanta::AppThemeBuilder::attach(corvanta::ThemeController::instance());
        corvanta::UiI18n::setRemoteCatalogLoader(
            corvanta::UiI18nRemoteCatalog::createDefault(engine)->loader());
        return showFirstFrameThenRootView(engine, std::move(loads));
    } catch (...) {
        recordUncaught(std::current_exception());
        return 3;
    }
}
