/*
 * Operates the running application through its own window: signs in if needed, opens one fixed
 * section and types numbered answers, printing its progress to stdout. A timer drives a state
 * machine in which each tick looks at what is on screen, acts if it can and otherwise waits for
 * the next tick, so the event loop is not blocked. Controls are found by object name, and the
 * session's state is read through the page's scope. Report mode prints the stored answers and
 * quits, while Type mode goes on answering until the process ends.
 */
#include "pages/dictation/page/practice_drill.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QQuickItem>
#include <QTimer>

#include <cstdio>
#include <functional>

#include "pages/dictation/main_controller/state/dictation_state.h"
#include "pages/dictation/main_controller/state/dictation_state_parts.h"
#include "pages/dictation/navigation/dictation_launcher.h"
#include "pages/dictation/page/dictation_page_scope.h"
#include "services/auth/auth_session_controller.h"
#include "services/practice_data/practice_write_trace.h"

namespace corvanta {

namespace {

constexpr const char* kBook = "everyday-english-words";
constexpr const char* kBookLabel = "Everyday English Words";

// The account the drill signs in with comes from its driver ("<email> <code>"), never from the
// program itself.
struct DrillAccount {
    QString email;
    QString code;
};

DrillAccount drillAccount() {
    // Exactly two parts are accepted, and extra spaces between them do not matter. One part or
    // three leave both fields empty, which AwaitHome reports when it needs to sign in.
    const QStringList parts = qEnvironmentVariable("CORVANTA_PRACTICE_DRILL_ACCOUNT")
                                  .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return parts.size() == 2 ? DrillAccount{parts[0], parts[1]} : DrillAccount{};
}
// Period of tick(), and so the precision of the waits below.
constexpr int kTickMs = 50;
// An Enter within 200 ms of the last accepted one is dropped by the session's throttle.
constexpr int kEnterRepeatMs = 300;
constexpr int kClickRepeatMs = 2000;
// Shorter than the step timeout, so an answer that is not taken is typed afresh after 8 s, before
// the stuck report is due at 20 s.
constexpr int kAnswerTimeoutMs = 8000;
constexpr int kStepTimeoutMs = 20000;

void say(const QByteArray& line) {
    std::fputs(line.constData(), stdout);
    std::fputc('\n', stdout);
    // Output to a pipe is buffered in blocks; without the flush a reader would get lines late, or
    // lose them if the process is killed.
    std::fflush(stdout);
}

// Depth-first search that tests the given item itself and returns the first match. A null parent
// gives null, so calls can be nested when the outer item is absent.
QQuickItem* findItem(QQuickItem* parent, const QString& name) {
    if (parent == nullptr) {
        return nullptr;
    }
    if (parent->objectName() == name) {
        return parent;
    }
    for (QQuickItem* child : parent->childItems()) {
        if (QQuickItem* found = findItem(child, name)) {
            return found;
        }
    }
    return nullptr;
}

class PracticeDrill : public QObject {
public:
    // The window is the parent and frees the drill; the timer is a member and stops with it.
    PracticeDrill(QQuickWindow* window, QQuickItem* root, const PracticeDrillFlag& flag)
        : QObject(window), m_window(window), m_root(root), m_flag(flag),
          m_nextAnswer(flag.firstAnswer) {
        m_timer.setInterval(kTickMs);
        connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
        m_timer.start();
        m_stepClock.start();
        say("drill started");
    }

private:
    // The steps run in this order, except that a user already signed in goes from AwaitHome
    // straight to AwaitSection, and Report mode from AwaitSection to Done. Type mode then
    // alternates between AwaitWord and AwaitTaken.
    enum class Step {
        AwaitHome,
        AwaitLoginForm,
        AwaitCodeSent,
        AwaitSignedIn,
        AwaitSection,
        AwaitStart,
        AwaitWord,
        AwaitTaken,
        Done,
    };

    // Restarts the step clock, from which the timeouts count, and prints the step. Code that sets
    // m_step directly does neither.
    void moveTo(Step step, const char* name) {
        m_step = step;
        m_stepClock.restart();
        say(QByteArray("step ") + name + ' ' + location().toUtf8());
    }

    // Searched anew on each call, as items come and go with their pages.
    QQuickItem* item(const QString& name) const {
        return m_window ? findItem(m_window->contentItem(), name) : nullptr;
    }
    bool shown(const QString& name) const {
        QQuickItem* found = item(name);
        // An item can be visible before it is laid out; the width test waits until there is
        // something to click.
        return found && found->isVisible() && found->width() > 0;
    }

    QObject* router() const {
        // Reached through properties, root to routerController to router. A break in that chain
        // gives null, and location() is then empty.
        QObject* controller =
            m_root ? m_root->property("routerController").value<QObject*>() : nullptr;
        return controller ? controller->property("router").value<QObject*>() : nullptr;
    }
    QString location() const {
        QObject* current = router();
        return current ? current->property("location").toString() : QString();
    }

    DictationState* state() const {
        // Null while the dictation page is absent or has no scope, so callers test the result on
        // each tick.
        QQuickItem* page = item(QStringLiteral("dictation-page"));
        auto* scope = page ? page->property("scope").value<DictationPageScope*>() : nullptr;
        return scope ? scope->state() : nullptr;
    }

    void click(const QString& name) {
        QQuickItem* target = item(name);
        if (target == nullptr) {
            return;
        }
        // Aims at the centre: an item 120 wide and 40 high is clicked at (60, 20) in its own
        // coordinates, mapped to the scene.
        const QPointF point = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        const QPointF global = m_window->mapToGlobal(point);
        QMouseEvent press(QEvent::MouseButtonPress, point, global, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        // sendEvent() delivers at once, so the handlers have run by the time click() returns.
        QCoreApplication::sendEvent(m_window, &press);
        // The buttons argument gives the state after the event, hence none on release.
        QMouseEvent release(QEvent::MouseButtonRelease, point, global, Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_window, &release);
    }

    void key(int code, const QString& text,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // The window hands key events to the item with active focus, so the field must have focus
        // before anything is typed.
        QKeyEvent press(QEvent::KeyPress, code, modifiers, text);
        QCoreApplication::sendEvent(m_window, &press);
        QKeyEvent release(QEvent::KeyRelease, code, modifiers, text);
        QCoreApplication::sendEvent(m_window, &release);
    }

    void typeText(const QString& text) {
        for (const QChar ch : text) {
            // For example 'c' becomes Key_A + 2, which is Key_C, and '7' becomes Key_0 + 7. Upper
            // and lower case share a code; the text sent along carries the actual character.
            const int code = ch.isLetter() ? Qt::Key_A + (ch.toLower().unicode() - u'a')
                             : ch.isDigit() ? Qt::Key_0 + (ch.unicode() - u'0')
                                            : Qt::Key_unknown;
            key(ch == u'@' ? Qt::Key_At : ch == u'.' ? Qt::Key_Period : code, QString(ch));
        }
    }

    // Focuses the text field inside the named box; true once it has the focus.
    bool focusField(const QString& boxName, const QString& fieldName) {
        QQuickItem* field = findItem(item(boxName), fieldName);
        if (field == nullptr || !field->isVisible()) {
            return false;
        }
        // If the focus does not arrive at once the result is false, and the caller tries again on
        // the next tick.
        if (!field->hasActiveFocus()) {
            field->forceActiveFocus();
        }
        return field->hasActiveFocus();
    }

    // Agreement and other confirmation pop-ups on the way are answered as a learner would.
    bool dismissedPopUp() {
        // Handles one pop-up per call; true tells the caller to wait for the next tick.
        if (shown(QStringLiteral("agreement-continue-button"))) {
            click(QStringLiteral("agreement-continue-button"));
            return true;
        }
        // The confirm button only shows that the dialog is open; the answer given is cancel.
        if (shown(QStringLiteral("app-confirm-confirm"))) {
            click(QStringLiteral("app-confirm-cancel"));
            return true;
        }
        if (shown(QStringLiteral("wechat-binding-skip"))) {
            click(QStringLiteral("wechat-binding-skip"));
            return true;
        }
        return false;
    }

    bool signedIn() const {
        return AuthSessionController::instance() &&
               AuthSessionController::instance()->isAuthenticated();
    }

    void openSection() {
        // Owned by the content item. The state machine comes here once per run, since no step
        // leads back to signing in.
        auto* launcher = new DictationLauncher(m_window->contentItem());
        launcher->open(QString::fromLatin1(kBook), QString::fromLatin1(kBookLabel),
                       {{QStringLiteral("chapterIndex"), 0}, {QStringLiteral("testIndex"), 0}});
        moveTo(Step::AwaitSection, "section");
    }

    // Prints the word count, one line for each stored entry and then "ready" as the end mark. Two
    // words, the first with entries "a" and "b", give "words 2", "found 0 a", "found 0 b",
    // "ready".
    void reportStoredAnswers(const DictationState& current) {
        const QList<WordData>& words = current.wordList();
        say("words " + QByteArray::number(words.size()));
        for (int i = 0; i < words.size(); ++i) {
            for (const InputHistory& entry : words.at(i).inputHistory) {
                say("found " + QByteArray::number(i) + ' ' + entry.value.toUtf8());
            }
        }
        say("ready");
    }

    void tick() {
        // Only reports and does not give up: the clock restarts, and the step goes on waiting.
        if (m_step != Step::Done && m_stepClock.elapsed() > kStepTimeoutMs) {
            DictationState* current = state();
            say("drill stuck at " + location().toUtf8() + ' ' +
                (current ? pageSummary(*current) : QByteArray()));
            m_stepClock.restart();
        }
        switch (m_step) {
        case Step::AwaitHome:
            // Waits for the home route, because the router may exist before it has reached a
            // location.
            if (router() != nullptr && location() == QStringLiteral("/")) {
                if (signedIn()) {
                    openSection();
                } else if (m_account.email.isEmpty()) {
                    say("drill cannot sign in: CORVANTA_PRACTICE_DRILL_ACCOUNT is not set");
                    moveTo(Step::Done, "no account");
                } else {
                    QMetaObject::invokeMethod(router(), "go",
                                              Q_ARG(QString, QStringLiteral("/login")));
                    moveTo(Step::AwaitLoginForm, "login");
                }
            }
            break;
        case Step::AwaitLoginForm:
            if (focusField(QStringLiteral("login-email-field"),
                           QStringLiteral("p-input-text-field"))) {
                typeText(m_account.email);
                click(QStringLiteral("login-get-code-button"));
                moveTo(Step::AwaitCodeSent, "code");
            }
            break;
        case Step::AwaitCodeSent:
            // Pop-ups are answered first, one per tick, and the code is typed once none is left.
            if (!dismissedPopUp() &&
                focusField(QStringLiteral("login-code-field"),
                           QStringLiteral("p-input-text-field"))) {
                typeText(m_account.code);
                click(QStringLiteral("login-submit-button"));
                moveTo(Step::AwaitSignedIn, "submit");
            }
            break;
        case Step::AwaitSignedIn:
            if (dismissedPopUp()) {
                break;
            }
            if (signedIn()) {
                // Signed in, but the login route is still up; the section is opened after the
                // router has left it.
                if (location() == QStringLiteral("/login")) {
                    break;
                }
                openSection();
            } else if (m_stepClock.elapsed() > 5000) {
                // Not signed in after 5 s: submits again with the code already in the field and
                // allows another 5 s.
                click(QStringLiteral("login-submit-button"));
                m_stepClock.restart();
            }
            break;
        case Step::AwaitSection:
            // The section counts as ready when loading has ended and the input is laid out. The
            // report comes before the drill types anything, so it shows what was loaded.
            if (DictationState* current = state();
                current && !current->isLoading && shown(QStringLiteral("focusModeInput"))) {
                reportStoredAnswers(*current);
                if (m_flag.mode == PracticeDrillFlag::Mode::Report) {
                    moveTo(Step::Done, "done");
                    QCoreApplication::exit(0);
                } else {
                    moveTo(Step::AwaitStart, "start");
                }
            }
            break;
        case Step::AwaitStart:
            // Entering asks for the mode settings first; its start button starts the practice.
            if (shown(QStringLiteral("dictation-settings-start-button"))) {
                // The clock is invalid until its first start, so the first click goes out at once
                // and repeats wait 2 s.
                if (!m_clickClock.isValid() || m_clickClock.elapsed() > kClickRepeatMs) {
                    click(QStringLiteral("dictation-settings-start-button"));
                    m_clickClock.start();
                }
            } else if (DictationState* current = state();
                       current && !current->isPracticeFlowPaused()) {
                moveTo(Step::AwaitWord, "practice");
            } else if (m_stepClock.elapsed() > 5000 &&
                       shown(QStringLiteral("dictation-bottom-play-button"))) {
                // The settings are gone but practice is still paused after 5 s, so it is started
                // from the play button.
                click(QStringLiteral("dictation-bottom-play-button"));
                m_stepClock.restart();
            }
            break;
        case Step::AwaitWord:
            answerNextWord();
            break;
        case Step::AwaitTaken:
            awaitTaken();
            break;
        case Step::Done:
            break;
        }
    }

    void answerNextWord() {
        DictationState* current = state();
        if (current == nullptr) {
            return;
        }
        // A click takes a moment to show; clicking again meanwhile would undo it.
        const bool mayClick = !m_clickClock.isValid() || m_clickClock.elapsed() > kClickRepeatMs;
        // The completion dialog is handled before the other states, so nothing is typed while it
        // is up.
        if (shown(QStringLiteral("dictation-completion-retry"))) {
            if (mayClick) {
                click(QStringLiteral("dictation-completion-retry"));
                m_clickClock.start();
            }
            return;
        }
        // A completed or paused section takes no answer; play is pressed and a later tick looks
        // again.
        if (current->modeState->sectionCompleted || current->isPracticeFlowPaused()) {
            if (mayClick && shown(QStringLiteral("dictation-bottom-play-button"))) {
                click(QStringLiteral("dictation-bottom-play-button"));
                m_clickClock.start();
            }
            return;
        }
        QQuickItem* editor = findItem(item(QStringLiteral("focusModeInput")),
                                      QStringLiteral("double-layer-editor"));
        if (editor == nullptr || !editor->isVisible()) {
            return;
        }
        if (!editor->hasActiveFocus()) {
            // Typing waits for the next tick, after the focus change has been handled.
            editor->forceActiveFocus();
            return;
        }
        // Remembered before typing, because awaitTaken() recognises an accepted answer by the
        // index moving away from it.
        m_answerIndex = current->currentIndex;
        // The number is used up even if the answer is not taken, so a retry types a new one: after
        // "rec 5 2" a second try at the same word prints "rec 6 2".
        const qint64 number = m_nextAnswer++;
        // Printed before the keystrokes, so the output names the answer even if the process ends
        // while it is being typed.
        say("rec " + QByteArray::number(number) + ' ' + QByteArray::number(m_answerIndex));
        typeText(practiceDrillAnswerText(number));
        key(Qt::Key_Return, QStringLiteral("\r"));
        m_enterClock.start();
        moveTo(Step::AwaitTaken, "answer");
    }

    void awaitTaken() {
        DictationState* current = state();
        if (current == nullptr) {
            return;
        }
        // The index alone is not enough: the end of a section can show as completion or as the
        // retry dialog with the index unchanged.
        if (current->currentIndex != m_answerIndex || current->modeState->sectionCompleted ||
            shown(QStringLiteral("dictation-completion-retry"))) {
            // Set directly, so the step clock keeps counting from the last answer and no step line
            // is printed.
            m_step = Step::AwaitWord;
            return;
        }
        if (m_stepClock.elapsed() > kAnswerTimeoutMs) {
            // Not taken: say what the page shows, empty the field and answer afresh.
            say("drill answer not taken " + pageSummary(*current));
            // Selects everything and deletes it; otherwise the next answer would be appended to
            // the rest of this one.
            key(Qt::Key_A, QString(QChar(1)), Qt::ControlModifier);
            key(Qt::Key_Backspace, QStringLiteral("\b"));
            m_step = Step::AwaitWord;
            return;
        }
        // Enter is pressed again until the answer is taken or times out, spaced so that the
        // session's throttle lets each press through.
        if (m_enterClock.elapsed() > kEnterRepeatMs) {
            key(Qt::Key_Return, QStringLiteral("\r"));
            m_enterClock.restart();
        }
    }

    // Flags print as 0 or 1, for example "index 3 paused 0 completed 0 wrong-loop 1", followed by
    // the focused item's name and class.
    QByteArray pageSummary(const DictationState& current) const {
        QQuickItem* focus = m_window ? m_window->activeFocusItem() : nullptr;
        return "index " + QByteArray::number(current.currentIndex) + " paused " +
               QByteArray::number(current.isPracticeFlowPaused()) + " completed " +
               QByteArray::number(current.modeState->sectionCompleted) + " wrong-loop " +
               QByteArray::number(current.reviewState.wrongLoopActive) + " focus " +
               (focus ? focus->objectName().toUtf8() + '/' + focus->metaObject()->className()
                      : QByteArray("none"));
    }

    // Guarded pointers: the lookups through them give null once the window or root item is gone.
    QPointer<QQuickWindow> m_window;
    QPointer<QQuickItem> m_root;
    PracticeDrillFlag m_flag;
    DrillAccount m_account = drillAccount();
    qint64 m_nextAnswer = 0;
    // No word has index -1, so it stands for no answer typed yet.
    int m_answerIndex = -1;
    Step m_step = Step::AwaitHome;
    QTimer m_timer;
    QElapsedTimer m_stepClock;
    QElapsedTimer m_enterClock;
    // Shared by the start, play and retry buttons, so a click on one also delays the next click on
    // another.
    QElapsedTimer m_clickClock;
};

}  // namespace

// Does nothing without a window or in a mode other than Type and Report. The new object is not
// stored, as the window owns it.
void startPracticeDrillIfFlagged(QQuickWindow* window, QQuickItem* root) {
    const PracticeDrillFlag& flag = PracticeDrillFlag::current();
    if (window == nullptr || (flag.mode != PracticeDrillFlag::Mode::Type &&
                              flag.mode != PracticeDrillFlag::Mode::Report)) {
        return;
    }
    new PracticeDrill(window, root, flag);
}

}  // namespace corvanta
