#include "app_info_message.h"
#include "chinese_texts.h"
#include "l10n/uii18n.h"
#include "notification_management_page_state.h"
#include "task_gate.h"
#include "task_outcome.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace corvanta {
namespace {

using test::awaitOutcome;

struct Message {
    QString text;
    AppInfoMessageType type;
};

// The page's state over a recording storage and recording word-card services; saves and
// permission requests can be held at a gate until the test lets them go.
class NotificationManagementPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(awaitOutcome(test::loadChineseTexts()).error);
        m_state = std::make_unique<NotificationManagementPageState>();
        NotificationManagementPageState::Services services;
        services.load = [this]() -> QCoro::Task<LearningScheduleSettings> {
            if (m_loadFails) {
                throw std::runtime_error("unreadable");
            }
            co_return m_stored;
        };
        services.save = [this](LearningScheduleSettings settings) -> QCoro::Task<> {
            ++m_saveAttempts;
            if (m_holdSaves) {
                auto wait = m_saveGate.wait();
                co_await wait;
            }
            if (m_saveFails) {
                throw std::runtime_error("refused");
            }
            m_saved.append(settings);
            m_stored = settings;
        };
        services.requestPermissions = [this]() -> QCoro::Task<bool> {
            ++m_permissionRequests;
            auto wait = m_permissionGate.wait();
            co_await wait;
            if (m_permissionThrows) {
                throw std::runtime_error("no notification server");
            }
            co_return m_permissionGranted;
        };
        services.showWordCardNow = [this](WordCardData card) -> QCoro::Task<> {
            m_notified.append(card);
            co_return;
        };
        services.initializeDesktopCard = [this]() -> QCoro::Task<> {
            ++m_desktopInitializations;
            co_return;
        };
        services.showDesktopPreview = [this](WordCardData card) {
            // The floating card is set up before it is shown.
            EXPECT_EQ(m_desktopInitializations, 1);
            m_desktopPreviews.append(card);
        };
        services.showWordCardPopup = [](QQuickItem*, WordCardData) -> QCoro::Task<> { co_return; };
        services.showMessage = [this](const QString& text, AppInfoMessageType type) {
            m_messages.append({text, type});
        };
        m_state->setServices(std::move(services));
    }

    void load() { ASSERT_FALSE(awaitOutcome(m_state->loadSettings()).error); }
    void waitForSaves() { ASSERT_FALSE(awaitOutcome(m_state->whenSaved()).error); }

    std::unique_ptr<NotificationManagementPageState> m_state;
    LearningScheduleSettings m_stored;
    QList<LearningScheduleSettings> m_saved;
    QList<Message> m_messages;
    QList<WordCardData> m_notified;
    QList<WordCardData> m_desktopPreviews;
    test::TaskGate m_saveGate;
    test::TaskGate m_permissionGate;
    int m_saveAttempts = 0;
    int m_permissionRequests = 0;
    int m_desktopInitializations = 0;
    bool m_loadFails = false;
    bool m_holdSaves = false;
    bool m_saveFails = false;
    bool m_permissionGranted = true;
    bool m_permissionThrows = false;
};

// GIVEN stored settings WHEN the page loads THEN the rows show them; a stored 45 s from older
// data shows as it is and no option of the interval choice is checked.
TEST_F(NotificationManagementPageTest, theRowsShowTheStoredSettingsAndAnIntervalOutsideTheList) {
    m_stored.wordCardPopupHour = 7;
    m_stored.wordCardPopupMinute = 5;
    m_stored.desktopWordCardEnabled = true;
    m_stored.desktopWordCardIntervalSeconds = 45;
    EXPECT_TRUE(m_state->loading());
    load();
    EXPECT_FALSE(m_state->loading());
    EXPECT_EQ(m_state->notificationTimeValue(), QStringLiteral("07:05"));
    EXPECT_EQ(m_state->intervalValue(), UiI18n::tr(QStringLiteral("common.value.seconds"), {45}));
    EXPECT_TRUE(m_state->intervalValue().contains(QStringLiteral("45")));
    QList<int> offered;
    for (const QVariant& option : m_state->intervalOptions()) {
        const QVariantMap map = option.toMap();
        offered.append(map.value(QStringLiteral("seconds")).toInt());
        EXPECT_FALSE(map.value(QStringLiteral("checked")).toBool()) << offered.last();
    }
    EXPECT_EQ(offered, (QList<int>{15, 30, 60, 120, 300}));

    // WHEN 30 is chosen THEN only its option is checked
    m_state->applyPickedInterval(30);
    for (const QVariant& option : m_state->intervalOptions()) {
        const QVariantMap map = option.toMap();
        EXPECT_EQ(map.value(QStringLiteral("checked")).toBool(),
                  map.value(QStringLiteral("seconds")).toInt() == 30);
    }
    waitForSaves();
    ASSERT_EQ(m_saved.size(), 1);
    EXPECT_EQ(m_saved.first().desktopWordCardIntervalSeconds, 30);
}

// GIVEN a stored time WHEN the notification is switched off THEN both rows read "off" and
// the time is kept; switched on again, it comes back.
TEST_F(NotificationManagementPageTest, aSwitchedOffRowReadsClosedAndTheStoredTimeComesBack) {
    m_stored.wordCardPopupHour = 7;
    m_stored.wordCardPopupMinute = 5;
    load();
    const QString closed = UiI18n::tr(QStringLiteral("common.been.closed"));
    EXPECT_EQ(m_state->intervalValue(), closed);
    m_state->setWordCardPopupEnabled(false);
    EXPECT_EQ(m_state->notificationTimeValue(), closed);
    waitForSaves();
    ASSERT_EQ(m_saved.size(), 1);
    EXPECT_FALSE(m_saved.first().wordCardPopupEnabled);
    EXPECT_EQ(m_saved.first().wordCardPopupHour, 7);
    m_state->setWordCardPopupEnabled(true);
    EXPECT_EQ(m_state->notificationTimeValue(), QStringLiteral("07:05"));
}

// GIVEN the daily reminder of the settings page WHEN a time and an unchanged interval are
// picked THEN each saves the whole record with the reminder carried through; a cancelled
// picker or dialog saves nothing.
TEST_F(NotificationManagementPageTest, pickersSaveTheWholeRecordAndCancellingSavesNothing) {
    m_stored.reminderEnabled = false;
    m_stored.reminderHour = 6;
    m_stored.desktopWordCardEnabled = true;
    load();

    m_state->applyPickedTime(QVariant());
    m_state->applyPickedInterval(QVariant());
    waitForSaves();
    EXPECT_TRUE(m_saved.isEmpty());

    m_state->applyPickedTime(QVariantMap{{"hour", 8}, {"minute", 30}});
    EXPECT_EQ(m_state->notificationTimeValue(), QStringLiteral("08:30"));
    m_state->applyPickedInterval(30);
    waitForSaves();
    ASSERT_EQ(m_saved.size(), 2);
    EXPECT_EQ(m_saved.at(0).wordCardPopupHour, 8);
    EXPECT_EQ(m_saved.at(0).wordCardPopupMinute, 30);
    EXPECT_FALSE(m_saved.at(0).reminderEnabled);
    EXPECT_EQ(m_saved.at(0).reminderHour, 6);
    EXPECT_EQ(m_saved.at(1), m_saved.at(0));
}

// GIVEN a save held at the gate WHEN more changes follow THEN each shows at once and the saves
// run one at a time in order; a failed one is reported and the next still runs.
TEST_F(NotificationManagementPageTest,
       savesRunInOrderAndAFailureIsReportedWithoutStoppingTheChain) {
    load();
    m_holdSaves = true;
    m_state->setDesktopWordCardEnabled(true);
    m_state->setWordCardPopupEnabled(false);
    m_state->setDesktopWordCardEnabled(false);
    EXPECT_FALSE(m_state->desktopWordCardEnabled());
    EXPECT_EQ(m_saveAttempts, 1);
    m_saveFails = true;
    m_saveGate.release();
    m_saveFails = false;
    m_saveGate.release();
    m_saveGate.release();
    waitForSaves();
    EXPECT_EQ(m_saveAttempts, 3);
    ASSERT_EQ(m_saved.size(), 2);
    EXPECT_FALSE(m_saved.at(0).wordCardPopupEnabled);
    EXPECT_TRUE(m_saved.at(0).desktopWordCardEnabled);
    EXPECT_FALSE(m_saved.at(1).desktopWordCardEnabled);
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_EQ(m_messages.first().type, AppInfoMessageType::error);
    EXPECT_TRUE(m_messages.first().text.contains(QStringLiteral("refused")))
        << m_messages.first().text.toStdString();
}

// GIVEN unreadable settings WHEN the page loads THEN it leaves loading with the defaults and an
// error message; a change then stores the defaults with it, the daily reminder at 20:00, on.
TEST_F(NotificationManagementPageTest, aLoadFailureKeepsTheDefaultsAndTheNextChangeSavesThem) {
    m_loadFails = true;
    load();
    EXPECT_FALSE(m_state->loading());
    EXPECT_EQ(m_state->settings(), LearningScheduleSettings());
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_EQ(m_messages.first().type, AppInfoMessageType::error);
    EXPECT_EQ(m_messages.first().text,
              UiI18n::tr(QStringLiteral("common.fetch.book.dataFailed"),
                         {std::make_exception_ptr(std::runtime_error("unreadable"))}));
    m_state->setDesktopWordCardEnabled(true);
    waitForSaves();
    ASSERT_EQ(m_saved.size(), 1);
    EXPECT_TRUE(m_saved.first().reminderEnabled);
    EXPECT_EQ(m_saved.first().reminderHour, 20);
    EXPECT_EQ(m_saved.first().reminderMinute, 0);
}

// GIVEN a save queued WHEN the page goes THEN the save still runs, and its failure shows nothing.
TEST_F(NotificationManagementPageTest, aSaveQueuedWhenThePageGoesStillRunsAndFailsSilently) {
    load();
    m_holdSaves = true;
    m_state->setWordCardPopupEnabled(false);
    m_state->setWordCardPopupEnabled(true);
    m_state.reset();
    m_saveGate.release();
    m_saveFails = true;
    m_saveGate.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_saveAttempts == 2; }, 5000));
    ASSERT_EQ(m_saved.size(), 1);
    EXPECT_FALSE(m_saved.first().wordCardPopupEnabled);
    EXPECT_TRUE(m_messages.isEmpty());
}

// GIVEN a permission request running WHEN the button is pressed again THEN no second request
// goes out; the answer clears the running mark and names the outcome, a failure as not granted.
TEST_F(NotificationManagementPageTest, onePermissionRequestAtATimeAndItsAnswerIsShown) {
    load();
    const struct {
        bool granted;
        bool throws;
        AppInfoMessageType type;
        const char* key;
    } rows[] = {
        {true, false, AppInfoMessageType::success, "notification.authority.open"},
        {false, false, AppInfoMessageType::warn,
         "notification.authority.opened.allowNotificationSettings"},
        {true, true, AppInfoMessageType::warn,
         "notification.authority.opened.allowNotificationSettings"},
    };
    int requests = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.key);
        m_permissionGranted = row.granted;
        m_permissionThrows = row.throws;
        m_messages.clear();
        m_state->requestPermission();
        m_state->requestPermission();
        EXPECT_TRUE(m_state->requestingPermission());
        EXPECT_EQ(m_permissionRequests, ++requests);
        m_permissionGate.release();
        EXPECT_FALSE(m_state->requestingPermission());
        ASSERT_EQ(m_messages.size(), 1);
        EXPECT_EQ(m_messages.first().type, row.type);
        EXPECT_EQ(m_messages.first().text, UiI18n::tr(QString::fromLatin1(row.key)));
    }
}

// The test notification and the desktop preview show the carrots card, each followed by its
// message whether or not the desktop displayed anything.
TEST_F(NotificationManagementPageTest, theTestNotificationAndTheDesktopPreviewShowTheCarrotsCard) {
    load();
    ASSERT_FALSE(awaitOutcome(m_state->sendTestNotificationTask()).error);
    ASSERT_FALSE(awaitOutcome(m_state->showDesktopPreviewTask()).error);
    ASSERT_EQ(m_notified.size(), 1);
    ASSERT_EQ(m_desktopPreviews.size(), 1);
    for (const WordCardData& card : {m_notified.first(), m_desktopPreviews.first()}) {
        EXPECT_EQ(card.word, QStringLiteral("carrots"));
        EXPECT_EQ(card.translation, UiI18n::tr(QStringLiteral("common.carrots")));
        EXPECT_NE(card.translation, QStringLiteral("common.carrots"));
        EXPECT_TRUE(card.phonetic.isEmpty());
        EXPECT_TRUE(card.audioSrc.endsWith(
            QStringLiteral("/brimwell/audios/en-US/en-US-Standard-D/carrots.mp3")))
            << card.audioSrc.toStdString();
        EXPECT_EQ(
            card.imageSrc,
            QStringLiteral("assets/app_images/wordimages/Vegetables/vegetables-49 carrots.webp"));
    }
    ASSERT_EQ(m_messages.size(), 2);
    EXPECT_EQ(m_messages.at(0).text,
              UiI18n::tr(QStringLiteral("common.trying.send.testNotificationBar")));
    EXPECT_EQ(m_messages.at(1).text, UiI18n::tr(QStringLiteral("common.desktop.hanging.cardOpen")));
    EXPECT_EQ(m_messages.at(1).type, AppInfoMessageType::success);
}

}  // namespace
}  // namespace corvanta
