#pragma once

#include "pages/dictation/focus/focus_input_region_rules.h"
#include "pages/dictation/focus/focus_prompt_view_state.h"
#include "pages/dictation/focus/focus_swipe_tracker.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QSet>

#include <optional>

namespace corvanta {

class DictationSessionController;
class PromptExampleSentenceModel;

// What the focus view, its input region and its prompt card show, read from the session for
// each change; the QML files only lay it out.
class FocusViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* session READ session WRITE setSession NOTIFY sessionChanged)
    // The session's answer field, which the section recorder fills while it types.
    Q_PROPERTY(QObject* answerField READ answerField NOTIFY sessionChanged)
    Q_PROPERTY(double windowWidth READ windowWidth WRITE setWindowWidth NOTIFY layoutChanged)
    // The layout scope's width; negative when there is none.
    Q_PROPERTY(double scopeWidth READ scopeWidth WRITE setScopeWidth NOTIFY layoutChanged)
    Q_PROPERTY(bool keyboardVisible READ keyboardVisible WRITE setKeyboardVisible NOTIFY
                   layoutChanged)
    Q_PROPERTY(bool inListSurface READ inListSurface WRITE setInListSurface NOTIFY layoutChanged)
    Q_PROPERTY(bool darkTheme READ darkTheme WRITE setDarkTheme NOTIFY layoutChanged)
    // The design theme's success and danger colours, used in a dark theme.
    Q_PROPERTY(QColor themeSuccess MEMBER m_themeSuccess NOTIFY layoutChanged)
    Q_PROPERTY(QColor themeDanger MEMBER m_themeDanger NOTIFY layoutChanged)

    Q_PROPERTY(bool compact READ compact NOTIFY changed)
    Q_PROPERTY(int contentMaxWidth READ contentMaxWidth NOTIFY changed)
    Q_PROPERTY(bool useLongSentenceInput READ useLongSentenceInput NOTIFY changed)
    Q_PROPERTY(bool showDesktopInput READ showDesktopInput NOTIFY changed)
    Q_PROPERTY(bool showMobileInlineInput READ showMobileInlineInput NOTIFY changed)
    Q_PROPERTY(bool voiceSlotVisible READ voiceSlotVisible NOTIFY changed)
    Q_PROPERTY(bool controlsBarVisible READ controlsBarVisible NOTIFY changed)
    Q_PROPERTY(QString targetText READ targetText NOTIFY changed)
    Q_PROPERTY(bool showComparison READ showComparison NOTIFY changed)
    Q_PROPERTY(QString answerText READ answerText NOTIFY answerTextChanged)
    Q_PROPERTY(bool fieldFocused READ fieldFocused NOTIFY fieldFocusedChanged)
    Q_PROPERTY(int headerMode READ headerMode NOTIFY changed)
    Q_PROPERTY(int characterCount READ characterCount NOTIFY changed)
    Q_PROPERTY(QString reviewActionKey READ reviewActionKey NOTIFY changed)
    Q_PROPERTY(int reviewSecondsLeft READ reviewSecondsLeft NOTIFY changed)
    // The answer in the field has been checked and is under review.
    Q_PROPERTY(bool answerUnderReview READ answerUnderReview NOTIFY changed)
    Q_PROPERTY(bool panelOpen READ panelOpen NOTIFY changed)

    // The prompt card; `promptRevision` moves only when the card's record or flags changed.
    Q_PROPERTY(int promptRevision READ promptRevision NOTIFY promptChanged)
    Q_PROPERTY(bool promptVisible READ promptVisible NOTIFY promptChanged)
    Q_PROPERTY(bool promptHasWord READ promptHasWord NOTIFY promptChanged)
    Q_PROPERTY(QString promptWord READ promptWord NOTIFY promptChanged)
    Q_PROPERTY(QString promptPhonetic READ promptPhonetic NOTIFY promptChanged)
    Q_PROPERTY(QString promptHeroPhonetic READ promptHeroPhonetic NOTIFY promptChanged)
    Q_PROPERTY(QString promptTranslation READ promptTranslation NOTIFY promptChanged)
    Q_PROPERTY(bool promptShowWord READ promptShowWord NOTIFY promptChanged)
    Q_PROPERTY(bool promptShowTranslation READ promptShowTranslation NOTIFY promptChanged)
    Q_PROPERTY(bool promptHasFeedback READ promptHasFeedback NOTIFY promptChanged)
    Q_PROPERTY(QColor promptFeedbackColour READ promptFeedbackColour NOTIFY promptChanged)
    Q_PROPERTY(QStringList promptImages READ promptImages NOTIFY promptChanged)
    Q_PROPERTY(bool favourite READ favourite NOTIFY promptChanged)
    Q_PROPERTY(bool canFavourite READ canFavourite NOTIFY promptChanged)
    Q_PROPERTY(QString exampleText READ exampleText NOTIFY promptChanged)
    Q_PROPERTY(QString exampleKey READ exampleKey NOTIFY promptChanged)
    // The chosen sentence as the slot draws it: term, collapse, actions and translation.
    Q_PROPERTY(QObject* exampleSentence READ exampleSentence CONSTANT)

public:
    enum HeaderMode { HeaderEmpty, HeaderCharacterCount, HeaderReviewCountdown };
    Q_ENUM(HeaderMode)

    explicit FocusViewModel(QObject* parent = nullptr);

    QObject* session() const;
    QObject* answerField() const;
    void setSession(QObject* session);
    double windowWidth() const { return m_windowWidth; }
    void setWindowWidth(double width);
    double scopeWidth() const { return m_scopeWidth; }
    void setScopeWidth(double width);
    bool keyboardVisible() const { return m_keyboardVisible; }
    void setKeyboardVisible(bool visible);
    bool inListSurface() const { return m_inListSurface; }
    void setInListSurface(bool value);
    bool darkTheme() const { return m_darkTheme; }
    void setDarkTheme(bool value);

    bool compact() const;
    int contentMaxWidth() const { return compact() ? 520 : 840; }
    bool useLongSentenceInput() const;
    bool showDesktopInput() const;
    bool showMobileInlineInput() const;
    bool voiceSlotVisible() const;
    bool controlsBarVisible() const { return !m_keyboardVisible; }
    QString targetText() const;
    bool showComparison() const;
    QString answerText() const;
    bool fieldFocused() const;
    int headerMode() const;
    int characterCount() const;
    QString reviewActionKey() const;
    int reviewSecondsLeft() const;
    bool answerUnderReview() const;
    bool panelOpen() const;

    int promptRevision() const { return m_promptRevision; }
    bool promptVisible() const;
    bool promptHasWord() const { return m_prompt.hasWordValue; }
    QString promptWord() const { return m_prompt.word; }
    QString promptPhonetic() const { return m_prompt.phoneticDisplay(); }
    QString promptHeroPhonetic() const { return mobileHeroPhoneticText(m_prompt.phoneticDisplay()); }
    QString promptTranslation() const { return m_prompt.translation; }
    bool promptShowWord() const { return m_prompt.showWord; }
    bool promptShowTranslation() const { return m_prompt.showTranslation; }
    bool promptHasFeedback() const { return m_prompt.feedbackColour.has_value(); }
    QColor promptFeedbackColour() const { return m_prompt.feedbackColour.value_or(QColor()); }
    QStringList promptImages() const;
    bool favourite() const { return m_favourite; }
    bool canFavourite() const { return m_prompt.wordData.has_value(); }
    QString exampleText() const { return m_example.value_or(QString()); }
    QString exampleKey() const;
    QObject* exampleSentence() const;

    // The answer field's edits, focus, taps and done key.
    Q_INVOKABLE void answerEdited(const QString& text);
    Q_INVOKABLE void setFieldFocused(bool focused);
    Q_INVOKABLE void submit();
    Q_INVOKABLE void fieldTapped();
    Q_INVOKABLE void focusInteraction();
    Q_INVOKABLE void finishReview();
    // The swipe recogniser's result: -1 previous word, 1 next word.
    Q_INVOKABLE void swipe(int direction);
    // The prompt card's tap-to-settings guard.
    Q_INVOKABLE void promptPressed();
    Q_INVOKABLE void promptTapped();
    Q_INVOKABLE void promptTapCancelled();
    Q_INVOKABLE void toggleFavourite();
    Q_INVOKABLE void defaultImageTapped();
    // Re-reads the session; the page calls it when its scope changed.
    Q_INVOKABLE void refresh();

    // The prompt is rebuilt only when its record or one of its flags changed.
    int promptBuilds() const { return m_promptRevision; }

Q_SIGNALS:
    void sessionChanged();
    void layoutChanged();
    void changed();
    void answerTextChanged();
    void fieldFocusedChanged();
    void promptChanged();
    // The session's focus node asks the field to take or give up the focus.
    void focusRequested();
    void focusReleased();

private:
    std::optional<FocusViewState> viewState() const;
    // The example of the prompt's word, kept while the word stays.
    void chooseExample();
    void rebuildPrompt();
    void connectSession();

    QPointer<DictationSessionController> m_session;
    QList<QMetaObject::Connection> m_connections;
    double m_windowWidth = 1280;
    double m_scopeWidth = -1;
    bool m_keyboardVisible = false;
    bool m_inListSurface = false;
    bool m_darkTheme = false;
    QColor m_themeSuccess = QColor(0x22C55E);
    QColor m_themeDanger = QColor(0xEF4444);
    FocusPromptViewState m_prompt;
    bool m_promptCompact = false;
    bool m_promptKeyboard = false;
    bool m_favourite = false;
    int m_promptRevision = 0;
    bool m_promptBuilt = false;
    std::optional<bool> m_keyboardAtPointerDown;
    QSet<QString> m_favourites;
    FocusExampleChoice m_exampleChoice;
    std::optional<QString> m_example;
    PromptExampleSentenceModel* m_exampleSentence = nullptr;
};

}  // namespace corvanta
