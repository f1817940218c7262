// The word-card notification service over a recording backend, and its freedesktop backend
// against a fake "org.freedesktop.Notifications" server registered on the session bus.
#include "services/word_card/word_card_notification_service.h"

#include "l10n/uii18n.h"
#include "services/practice_data/learning_schedule_settings_storage.h"
#include "services/storage/app_directories.h"
#include "services/word_card/freedesktop_notification_backend.h"
#include "services/word_card/word_card_image_store_io.h"

#include "recording_notification_backend.h"
#include "task_outcome.h"

#include <QCryptographicHash>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace corvanta {
namespace {

using test::awaitOutcome;

// The default translation lets tests that care only about the word still get a card with a
// complete body.
WordCardData card(const QString& word, const QString& translation = QStringLiteral("苹果")) {
    WordCardData data;
    data.word = word;
    data.translation = translation;
    return data;
}

// Runs the service without a user interface: the hooks queue frame callbacks, answer from a flag
// and collect the opened cards. The root override sends the app's files to a temporary folder; it
// is process-wide, so TearDown() has to lift it.
class WordCardNotificationTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_root.isValid());
        AppDirectories::setRootOverride(m_root.path());
        WordCardNotificationService::AppHooks hooks;
        // The callback is only stored, which lets a test look at the state between a tap and the
        // next frame.
        hooks.afterNextFrame = [this](std::function<void()> then) { m_frames.push_back(then); };
        hooks.hasNavigatorContext = [this] { return m_hasContext; };
        hooks.openPopup = [this](const WordCardData& card) { m_opened.append(card); };
        m_service.setAppHooks(std::move(hooks));
    }
    void TearDown() override { AppDirectories::setRootOverride(std::nullopt); }

    void runFrame() {
        // The queue is emptied before the callbacks run. One that asks for another frame then
        // lands in the fresh queue for the next runFrame(), instead of growing the vector being
        // looped over.
        auto frames = std::exchange(m_frames, {});
        for (auto& frame : frames) {
            frame();
        }
    }

    QTemporaryDir m_root;
    std::shared_ptr<testing::RecordingNotificationBackend> m_backend =
        std::make_shared<testing::RecordingNotificationBackend>();
    WordCardNotificationService m_service{m_backend};
    std::vector<std::function<void()>> m_frames;
    bool m_hasContext = true;
    QList<WordCardData> m_opened;
};

TEST_F(WordCardNotificationTest, showsTheCardUnderItsIdWithTitleBodyAndPayload) {
    awaitOutcome(m_service.showWordCardNow(card(QStringLiteral("apple"), QStringLiteral(" 苹果 "))));
    ASSERT_EQ(m_backend->shown.size(), 1);
    const auto& [id, notification] = m_backend->shown.first();
    // Word cards share this fixed id, and cancelling uses the same one.
    EXPECT_EQ(id, 24131);
    EXPECT_EQ(notification.title, UiI18n::tr(QStringLiteral("word.today"), {QStringLiteral("apple")}));
    // The spaces around the translation are trimmed; the two on each side of the dot belong to the
    // separator.
    EXPECT_EQ(notification.body, QStringLiteral("apple  \u00B7  苹果"));
    // Decoding the payload checks that the shown notification carries enough to open its card
    // after a tap.
    const std::optional<WordCardData> payload =
        WordCardNotificationService::decodePayload(notification.payload);
    ASSERT_TRUE(payload);
    EXPECT_EQ(payload->word, QStringLiteral("apple"));
}

TEST_F(WordCardNotificationTest, aCardWithoutTranslationAsksToBeOpenedAndABlankWordShowsNothing) {
    // A translation of spaces alone counts as missing.
    EXPECT_EQ(WordCardNotificationService::notificationBody(card(QStringLiteral("pear"), QStringLiteral("  "))),
              UiI18n::tr(QStringLiteral("common.click.open.wordCard")));
    awaitOutcome(m_service.showWordCardNow(card(QStringLiteral("   "))));
    EXPECT_TRUE(m_backend->shown.isEmpty());
    // The blank word is turned away before the backend is even initialised.
    EXPECT_EQ(m_backend->initializations, 0);
}

TEST_F(WordCardNotificationTest, withoutAServerNothingIsShownAndInitialisingAnswersFalseOnce) {
    m_backend->available = false;
    EXPECT_EQ(awaitOutcome(m_service.initialize()).value, false);
    awaitOutcome(m_service.showWordCardNow(card(QStringLiteral("apple"))));
    awaitOutcome(m_service.cancelWordCardNotification());
    EXPECT_TRUE(m_backend->shown.isEmpty());
    EXPECT_TRUE(m_backend->cancelled.isEmpty());
    // The first negative answer is remembered: neither showing nor cancelling tries to initialise
    // the backend again.
    EXPECT_EQ(m_backend->initializations, 1);
}

TEST_F(WordCardNotificationTest, anAssetPictureIsCopiedForTheNotification) {
    WordCardData pictured = card(QStringLiteral("apple"));
    pictured.imageSrc = QStringLiteral("assets/app_images/images/login_background.webp");
    awaitOutcome(m_service.showWordCardNow(pictured));
    ASSERT_EQ(m_backend->shown.size(), 1);
    const QString path = m_backend->shown.first().second.imagePath;
    // The notification gets the path of a copy in the app's support folder, named from the asset
    // path, not the asset path itself.
    EXPECT_EQ(path, AppDirectories::applicationSupport() + QLatin1Char('/') +
                        wordCardImageFileName(pictured.imageSrc));
    EXPECT_TRUE(QFile::exists(path));
}

struct PayloadCase {
    const char* name;
    const char* payload;
    bool opens;
};

class TappedPayload : public WordCardNotificationTest,
                      public ::testing::WithParamInterface<PayloadCase> {};

// Initialising comes first because it hands over the tap handler. Without it the tap would be
// dropped, and the cases that expect no pop-up would pass without testing the payload.
TEST_P(TappedPayload, opensThePopupOnlyForAWordCard) {
    awaitOutcome(m_service.initialize());
    m_backend->tap(QString::fromUtf8(GetParam().payload));
    // The pop-up is opened through the frame hook, so m_opened is read only after the queued
    // callbacks have run.
    runFrame();
    EXPECT_EQ(m_opened.size(), GetParam().opens ? 1 : 0);
}

// Each rejected payload fails at a different point: the type, the shape of the card, the JSON
// itself, or having no content at all.
INSTANTIATE_TEST_SUITE_P(
    Payloads, TappedPayload,
    ::testing::Values(
        PayloadCase{"wordCard", R"({"type":"corvanta.word_card","card":{"word.label":"apple"}})", true},
        PayloadCase{"otherType", R"({"type":"corvanta.other","card":{"word.label":"apple"}})", false},
        PayloadCase{"cardNotAMap", R"({"type":"corvanta.word_card","card":"apple"})", false},
        PayloadCase{"notJson", "apple", false},
        PayloadCase{"blank", "  ", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WordCardNotificationTest, aTapBeforeTheNavigatorIsReadyStaysPendingUntilTheAppIsReady) {
    // GIVEN a tap while the navigator has no context
    awaitOutcome(m_service.initialize());
    m_hasContext = false;
    m_backend->tap(WordCardNotificationService::encodePayload(card(QStringLiteral("apple"))));
    // The frame runs but finds no navigator context, so the card has to be kept rather than lost.
    runFrame();
    EXPECT_TRUE(m_opened.isEmpty());
    ASSERT_TRUE(m_service.pendingCard());

    // WHEN the app becomes ready
    m_hasContext = true;
    // Readiness also opens the card through the frame hook, hence the second runFrame().
    m_service.onAppReady();
    runFrame();

    // THEN the card opens once and is no longer pending
    ASSERT_EQ(m_opened.size(), 1);
    EXPECT_EQ(m_opened.first().word, QStringLiteral("apple"));
    EXPECT_FALSE(m_service.pendingCard());
}

TEST_F(WordCardNotificationTest, everyScheduleChangeRemovesTheNotification) {
    awaitOutcome(m_service.initialize());
    LearningScheduleSettingsStorage::revision().bump();
    LearningScheduleSettingsStorage::revision().bump();
    // The bumps start tasks that the test holds no handle to, so it waits for the service to
    // finish them before counting.
    awaitOutcome(m_service.whenScheduleTasksIdle());
    // Two changes give two cancels; they are not merged into one.
    EXPECT_EQ(m_backend->cancelled, (QList<int>{24131, 24131}));
}

struct ImageNameCase {
    const char* name;
    QString path;
    QString extension;
};

class WordCardImageName : public ::testing::TestWithParam<ImageNameCase> {};

TEST_P(WordCardImageName, keepsShortExtensionsInLowerCase) {
    EXPECT_EQ(wordCardImageExtension(GetParam().path), GetParam().extension);
}

// The case of the extension is lowered and the dot is kept. An extension that is too long, such as
// ".picture", one that is empty after the dot, or none at all falls back to ".webp".
INSTANTIATE_TEST_SUITE_P(
    Extensions, WordCardImageName,
    ::testing::Values(ImageNameCase{"jpeg", QStringLiteral("assets/a/B.JPEG"), QStringLiteral(".jpeg")},
                      ImageNameCase{"webp", QStringLiteral("assets/a/b.webp"), QStringLiteral(".webp")},
                      ImageNameCase{"long", QStringLiteral("assets/a/b.picture"), QStringLiteral(".webp")},
                      ImageNameCase{"trailingDot", QStringLiteral("assets/a/b."), QStringLiteral(".webp")},
                      ImageNameCase{"none", QStringLiteral("assets/a/b"), QStringLiteral(".webp")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WordCardImageStore, namesHashOneByteOfEachUtf16Unit) {
    // U+4E2D keeps only its low byte 0x2D, "-".
    const QString path = QStringLiteral("assets/\u4E2D.png");
    // The first 16 hex digits stand for the first 8 bytes of the SHA-256 digest. The hashed text
    // is the whole path including its extension, which is then added again to the file name.
    const QByteArray expected = QCryptographicHash::hash(QByteArrayLiteral("assets/-.png"),
                                                         QCryptographicHash::Sha256)
                                    .toHex()
                                    .left(16);
    EXPECT_EQ(wordCardImageFileName(path),
              QStringLiteral("corvanta_word_card_") + QString::fromLatin1(expected) +
                  QStringLiteral(".png"));
    // A web address is not an error: the task completes with a value, and that value is an empty
    // optional, meaning no local picture.
    EXPECT_FALSE(awaitOutcome(persistWordCardImage(QStringLiteral("https://x.example/a.png")))
                     .value->has_value());
}

TEST(FreedesktopBackendWithoutServer, initialisingAnswersFalseQuietly) {
    // The other cases of this program register their own server on the same session bus and
    // may run at the same time: an answer counts only when no server came and went meanwhile.
    QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    ASSERT_TRUE(bus);
    const QString name = QStringLiteral("org.freedesktop.Notifications");
    bool answeredAlone = false;
    for (int attempt = 0; attempt < 20 && !answeredAlone; ++attempt) {
        // Waits for another case's server to leave the bus, for at most 20 seconds in each
        // attempt.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !bus->isServiceRegistered(name).value(); }, 20000));
        FreedesktopNotificationBackend backend;
        const std::optional<bool> answer = awaitOutcome(backend.initialize({})).value;
        // A server that is registered by now may have given the answer, so this attempt proves
        // nothing and is repeated.
        if (bus->isServiceRegistered(name).value()) {
            continue;
        }
        EXPECT_EQ(answer, false);
        answeredAlone = true;
    }
    // Fails the test if all 20 attempts were disturbed, so that it cannot pass without having
    // checked an answer.
    EXPECT_TRUE(answeredAlone);
}

// A notification server of the test's own, on a second connection to the session bus.
class FakeNotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    // Keeps the arguments the tests may compare; the app name, icon and timeout are left out.
    struct Call {
        uint replacesId;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
    };
    QList<Call> notified;
    QList<uint> closed;

public Q_SLOTS:
    // Qt derives the D-Bus signature from the slot's name and parameter types, so they have to
    // match the Notify method of the desktop notification standard, in this order, or the call
    // will not reach the slot.
    uint Notify(const QString& appName, uint replacesId, const QString& appIcon,
                const QString& summary, const QString& body, const QStringList& actions,
                const QVariantMap& hints, int timeout) {
        notified.append({replacesId, summary, body, actions, hints});
        // A replaced notification keeps its id, while a new one gets the next number. Counting up
        // before use makes the first id 1, since 0 in a request means "replace nothing".
        return replacesId != 0 ? replacesId : ++m_lastId;
    }
    void CloseNotification(uint id) { closed.append(id); }
    QStringList GetCapabilities() { return {QStringLiteral("actions"), QStringLiteral("body")}; }

Q_SIGNALS:
    void ActionInvoked(uint id, const QString& actionKey);
    void NotificationClosed(uint id, uint reason);

private:
    uint m_lastId = 0;
};

// Puts the fake server on the real session bus, so the backend's calls and signals travel as they
// would to a desktop. Calls arrive through the event loop, which is why the tests wait for them
// with qWaitFor().
class FreedesktopBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A machine without a session bus skips the test. TearDown() still runs then, and so it
        // checks m_bus first.
        if (!QDBusConnection::sessionBus().isConnected()) {
            GTEST_SKIP() << "no session bus";
        }
        m_bus = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-notifications")));
        // The object is exported before the service name is claimed, so whoever sees the name can
        // already call it.
        ASSERT_TRUE(m_bus->registerObject(QString::fromLatin1(FreedesktopNotificationBackend::kPath),
                                          &m_server,
                                          QDBusConnection::ExportAllSlots |
                                              QDBusConnection::ExportAllSignals));
        ASSERT_TRUE(m_bus->registerService(QString::fromLatin1(FreedesktopNotificationBackend::kService)));
        ASSERT_TRUE(QTest::qWaitFor([] {
            return QDBusConnection::sessionBus()
                .interface()
                ->isServiceRegistered(QString::fromLatin1(FreedesktopNotificationBackend::kService))
                .value();
        }));
    }
    // Giving up the name matters beyond this test, because the case without a server waits until
    // nobody owns it.
    void TearDown() override {
        if (m_bus) {
            m_bus->unregisterService(QString::fromLatin1(FreedesktopNotificationBackend::kService));
            m_bus->unregisterObject(QString::fromLatin1(FreedesktopNotificationBackend::kPath));
            QDBusConnection::disconnectFromBus(QStringLiteral("fake-notifications"));
        }
    }
    // Sends the signal as a hand-built message on the server's connection. Path, interface and
    // name have to be those the backend listens for, and the arguments follow the standard's
    // order: the id, then the action key.
    void emitTap(uint id) {
        QDBusMessage signal = QDBusMessage::createSignal(
            QString::fromLatin1(FreedesktopNotificationBackend::kPath),
            QString::fromLatin1(FreedesktopNotificationBackend::kInterface),
            QStringLiteral("ActionInvoked"));
        signal << id << QStringLiteral("default");
        m_bus->send(signal);
    }

    FakeNotificationServer m_server;
    std::unique_ptr<QDBusConnection> m_bus;
};

TEST_F(FreedesktopBackendTest, showsReplacesOpensOnTapAndClosesOnAScheduleChange) {
    QTemporaryDir root;
    AppDirectories::setRootOverride(root.path());
    auto backend = std::make_shared<FreedesktopNotificationBackend>();
    WordCardNotificationService service(backend);
    QList<WordCardData> opened;
    WordCardNotificationService::AppHooks hooks;
    // Frames are not under test here, so the callback runs at once.
    hooks.afterNextFrame = [](std::function<void()> then) { then(); };
    hooks.hasNavigatorContext = [] { return true; };
    hooks.openPopup = [&opened](const WordCardData& card) { opened.append(card); };
    service.setAppHooks(std::move(hooks));

    // WHEN a card is shown twice
    ASSERT_EQ(awaitOutcome(service.initialize()).value, true);
    // Awaiting the first show before starting the second lets the backend learn the server's id,
    // which the second call needs in order to replace it.
    awaitOutcome(service.showWordCardNow(card(QStringLiteral("apple"))));
    awaitOutcome(service.showWordCardNow(card(QStringLiteral("pear"))));

    // THEN the second replaces the server's first notification
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_server.notified.size() == 2; }, 5000));
    EXPECT_EQ(m_server.notified[0].replacesId, 0u);
    // The service's own id for both cards is 24131; the backend translates it to the 1 that the
    // server returned for "apple".
    EXPECT_EQ(m_server.notified[1].replacesId, 1u);
    EXPECT_EQ(m_server.notified[1].body, QStringLiteral("pear  \u00B7  苹果"));
    EXPECT_EQ(m_server.notified[1].actions.first(), QStringLiteral("default"));

    // WHEN the learner taps it, THEN its card opens in the pop-up
    emitTap(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !opened.isEmpty(); }, 5000));
    // The tap carries only the id 1, so getting "pear" shows that the replacement's payload took
    // the place of the first.
    EXPECT_EQ(opened.first().word, QStringLiteral("pear"));

    // WHEN the schedule changes, THEN the server closes it
    LearningScheduleSettingsStorage::revision().bump();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_server.closed.isEmpty(); }, 5000));
    // Closing also uses the server's id and not the service's.
    EXPECT_EQ(m_server.closed.first(), 1u);
    // This fixture's TearDown() does not lift the root override, so the test does it itself.
    AppDirectories::setRootOverride(std::nullopt);
}

}  // namespace
}  // namespace corvanta

#include "word_card_notification_tests.moc"
