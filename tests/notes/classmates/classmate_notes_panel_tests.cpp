#include <gtest/gtest.h>

#include "eventually.h"
#include "gated_notes_api.h"
#include "pages/learning_notes/classmates/classmate_notes_panel_state.h"

#include <QCoreApplication>

namespace corvanta {
namespace {

using Status = ClassmateNotesPanelState::Status;

LearningNote noteOf(const QString& id, qint64 thumbs, bool thumbed = false) {
    LearningNote note;
    note.id = id;
    note.html = QStringLiteral("<p>note ") + id + QStringLiteral("</p>");
    note.thumbsCount = thumbs;
    note.thumbed = thumbed;
    note.userEmail = QStringLiteral("lin@example.com");
    return note;
}

void settle() {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
    }
}

class ClassmateNotesPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClassmateNotesPanelState::setApiFactory([this] {
            auto api = std::make_unique<testing::GatedNotesApi>();
            api->classmateNotes = given;
            apis.push_back(api.get());
            return api;
        });
    }
    void TearDown() override { ClassmateNotesPanelState::setApiFactory({}); }

    // A panel started for the word, for an account of its own (the sharing memory is the
    // process's), sharing or not.
    std::unique_ptr<ClassmateNotesPanelState> givenPanel(const QString& word, bool sharing) {
        LoginUser user;
        user.email = QStringLiteral("panel-%1@example.com").arg(++s_accounts);
        user.shareNote = sharing ? QStringLiteral("1") : QStringLiteral("0");
        auto panel = std::make_unique<ClassmateNotesPanelState>();
        panel->setUser(user);
        panel->setWord(word);
        panel->componentComplete();
        settle();
        return panel;
    }

    testing::GatedNotesApi& api() { return *apis.back(); }

    std::map<QString, std::vector<LearningNote>> given{
        {QStringLiteral("apple"), {noteOf("a", 2), noteOf("b", 0, true)}},
        {QStringLiteral("pear"), {noteOf("p", 1)}}};
    std::vector<testing::GatedNotesApi*> apis;
    static inline int s_accounts = 0;
};

TEST_F(ClassmateNotesPanelTest, offersSharingWithoutARequestAndLoadsOnceItIsOn) {
    // GIVEN an account that does not share
    auto panel = givenPanel(QStringLiteral("apple"), false);
    // THEN nothing is asked and the offer shows
    EXPECT_TRUE(api().calls.isEmpty());
    EXPECT_EQ(panel->status(), Status::Offer);
    // WHEN the learner takes the offer
    panel->toggleSharing(true);
    settle();
    // THEN the switch is sent, remembered for the account, and the list loads
    EXPECT_EQ(api().calls, QStringList({"share:1", "list:apple"}));
    EXPECT_TRUE(LearningNoteShareState::isEnabled(panel->userValue().value<LoginUser>()));
    EXPECT_EQ(panel->status(), Status::List);
    EXPECT_EQ(panel->notes().size(), 2u);
}

TEST_F(ClassmateNotesPanelTest, anAccountHandedInAfterTheStartDecidesTheSharing) {
    // GIVEN a panel that started before its tab handed it the account, as the study panel does
    auto panel = std::make_unique<ClassmateNotesPanelState>();
    panel->setWord(QStringLiteral("apple"));
    panel->componentComplete();
    settle();
    EXPECT_EQ(panel->status(), Status::Offer);
    // WHEN the account of a learner who shares arrives
    LoginUser user;
    user.email = QStringLiteral("panel-%1@example.com").arg(++s_accounts);
    user.shareNote = QStringLiteral("1");
    panel->setUser(user);
    settle();
    // THEN the list is asked for and shown, with no offer to share
    EXPECT_EQ(api().calls, QStringList({"list:apple"}));
    EXPECT_EQ(panel->status(), Status::List);
    // AND a later account keeps the value read first, as before
    LoginUser other = user;
    other.email = QStringLiteral("panel-%1@example.com").arg(++s_accounts);
    other.shareNote = QStringLiteral("0");
    panel->setUser(other);
    settle();
    EXPECT_TRUE(panel->sharingEnabled());
}

TEST_F(ClassmateNotesPanelTest, switchingSharingOffShowsTheOfferAtOnceAndClearsWithoutAList) {
    auto panel = givenPanel(QStringLiteral("apple"), true);
    ASSERT_EQ(panel->status(), Status::List);
    api().held << QStringLiteral("share");
    panel->toggleSharing(false);
    EXPECT_EQ(panel->status(), Status::Offer);
    api().gates[QStringLiteral("share")].release();
    settle();
    EXPECT_EQ(api().calls, QStringList({"list:apple", "share:0"}));
    EXPECT_TRUE(panel->notes().empty());
}

TEST_F(ClassmateNotesPanelTest, aFailedSwitchPutsTheOldValueBack) {
    auto panel = givenPanel(QStringLiteral("apple"), true);
    api().failing << QStringLiteral("share");
    panel->toggleSharing(false);
    settle();
    EXPECT_TRUE(panel->sharingEnabled());
    EXPECT_EQ(panel->status(), Status::List);
}

TEST_F(ClassmateNotesPanelTest, twoQuickThumbsUpsSendPlusAndMinusAndEndWhereTheyStarted) {
    auto panel = givenPanel(QStringLiteral("apple"), true);
    api().held << QStringLiteral("operate");
    panel->toggleLike(0);
    EXPECT_EQ(panel->notes()[0].thumbsCount, 3);
    EXPECT_TRUE(panel->notes()[0].thumbed);
    panel->toggleLike(0);
    api().gates[QStringLiteral("operate")].release();
    settle();
    EXPECT_EQ(api().calls.mid(1), QStringList({"operate:a:0:1", "operate:a:0:-1"}));
    EXPECT_EQ(panel->notes()[0].thumbsCount, 2);
    EXPECT_FALSE(panel->notes()[0].thumbed);
}

TEST_F(ClassmateNotesPanelTest, aFailedThumbsUpRollsBackTheSameNoteEvenWhenItMoved) {
    // GIVEN a thumbs-up on the second note whose answer is still out
    auto panel = givenPanel(QStringLiteral("apple"), true);
    api().held << QStringLiteral("operate");
    api().failing << QStringLiteral("operate");
    panel->toggleLike(1);
    ASSERT_EQ(panel->notes()[1].thumbsCount, -1);
    // WHEN it fails
    api().gates[QStringLiteral("operate")].release();
    settle();
    // THEN that note is back as it was and the first is untouched
    EXPECT_EQ(panel->notes()[1].id, QStringLiteral("b"));
    EXPECT_TRUE(panel->notes()[1].thumbed);
    EXPECT_EQ(panel->notes()[1].thumbsCount, 0);
    EXPECT_EQ(panel->notes()[0].thumbsCount, 2);
}

TEST_F(ClassmateNotesPanelTest, aThumbsUpFailingAfterAReloadForAnotherWordWritesNothingBack) {
    // GIVEN a thumbs-up on "apple"'s first note, still out when the word changes to "pear"
    auto panel = givenPanel(QStringLiteral("apple"), true);
    api().held << QStringLiteral("operate");
    api().failing << QStringLiteral("operate");
    panel->toggleLike(0);
    panel->setWord(QStringLiteral("pear"));
    settle();
    ASSERT_EQ(panel->notes().size(), 1u);
    // WHEN the thumbs-up fails
    api().gates[QStringLiteral("operate")].release();
    settle();
    // THEN "pear"'s note keeps its own values
    EXPECT_EQ(panel->notes()[0].id, QStringLiteral("p"));
    EXPECT_EQ(panel->notes()[0].thumbsCount, 1);
    EXPECT_FALSE(panel->notes()[0].thumbed);
}

TEST_F(ClassmateNotesPanelTest, dropsTheReplyOfAnEarlierWordAndSendsNothingForABlankOne) {
    auto panel = givenPanel(QStringLiteral("apple"), true);
    api().held << QStringLiteral("list");
    panel->setWord(QStringLiteral("pear"));
    panel->setWord(QStringLiteral("   "));
    EXPECT_EQ(panel->status(), Status::Empty);
    api().gates[QStringLiteral("list")].release();
    settle();
    // The held "pear" list came back after the blank word: it is not shown.
    EXPECT_EQ(api().calls, QStringList({"list:apple", "list:pear"}));
    EXPECT_TRUE(panel->notes().empty());
}

TEST_F(ClassmateNotesPanelTest, recordsASwitchTheServerMadeAfterThePanelWasClosed) {
    // GIVEN a switch still out when its panel is closed
    auto panel = givenPanel(QStringLiteral("apple"), true);
    const LoginUser user = panel->userValue().value<LoginUser>();
    testing::GatedNotesApi* client = &api();
    client->held << QStringLiteral("share");
    panel->toggleSharing(false);
    panel.reset();
    // WHEN the server's answer comes
    client->gates[QStringLiteral("share")].release();
    settle();
    // THEN the account's switch is remembered as off, and a panel opened now offers sharing
    EXPECT_FALSE(LearningNoteShareState::isEnabled(user));
    ClassmateNotesPanelState next;
    next.setUser(user);
    next.setWord(QStringLiteral("apple"));
    next.componentComplete();
    EXPECT_EQ(next.status(), Status::Offer);
}

TEST_F(ClassmateNotesPanelTest, aBlockedAccountNeverAsks) {
    LoginUser user;
    user.email = QStringLiteral("blocked@example.com");
    user.shareNote = QStringLiteral("1");
    user.blockShareNote = QStringLiteral("True");
    ClassmateNotesPanelState panel;
    panel.setUser(user);
    panel.setWord(QStringLiteral("apple"));
    panel.componentComplete();
    settle();
    EXPECT_EQ(panel.status(), Status::Blocked);
    EXPECT_TRUE(api().calls.isEmpty());
}

}  // namespace
}  // namespace corvanta
