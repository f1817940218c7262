#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QVariantList>

#include "dictation_soft_keyboard.h"
#include "pages/dictation/main_controller/state/dictation_state.h"

namespace corvanta {

class DictationSessionController;
class DictationState;
class DictationStudyController;

// What every view of the dictation page reads: the session, the soft-keyboard flag and the two
// revisions, plus the texts and choices the views show, worked out here from the session.
// `pageChanged` is a page rebuild; list-surface views follow `listSurfaceBuildRevision` and the
// keyboard flag only.
class DictationPageScope : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the dictation page")
    Q_PROPERTY(QObject* session READ sessionObject NOTIFY pageChanged)
    // The session's study controller (DictationStudyController).
    Q_PROPERTY(QObject* study READ studyObject NOTIFY pageChanged)
    Q_PROPERTY(corvanta::DictationState* state READ state NOTIFY pageChanged)
    Q_PROPERTY(bool keyboardVisible READ keyboardVisible NOTIFY keyboardVisibleChanged)
    Q_PROPERTY(int pageRevision READ pageRevision NOTIFY pageChanged)
    Q_PROPERTY(int listSurfaceBuildRevision READ listSurfaceBuildRevision NOTIFY
                   listSurfaceBuildRevisionChanged)
    Q_PROPERTY(double windowWidth READ windowWidth WRITE setWindowWidth NOTIFY windowWidthChanged)
    Q_PROPERTY(double uiScale READ uiScale WRITE setUiScale NOTIFY windowWidthChanged)
    // The width of the study panel beside the practice while it is shown (set by its host).
    Q_PROPERTY(double studyPanelWidth READ studyPanelWidth WRITE setStudyPanelWidth NOTIFY
                   windowWidthChanged)

    // The shell.
    Q_PROPERTY(bool loading READ loading NOTIFY pageChanged)
    Q_PROPERTY(QString loadError READ loadError NOTIFY pageChanged)
    Q_PROPERTY(QString loadingLabel READ loadingLabel NOTIFY pageChanged)
    Q_PROPERTY(QVariant loadingProgress READ loadingProgress NOTIFY pageChanged)
    Q_PROPERTY(bool listenOnly READ listenOnly NOTIFY pageChanged)
    Q_PROPERTY(QString activeMode READ activeMode NOTIFY pageChanged)
    Q_PROPERTY(bool isArticle READ isArticle NOTIFY pageChanged)
    // "article", "list" or "focus": which practice surface the page shows.
    Q_PROPERTY(QString practiceSurface READ practiceSurface NOTIFY pageChanged)
    Q_PROPERTY(bool isPhone READ isPhone NOTIFY windowWidthChanged)
    Q_PROPERTY(bool edgeSwipeActive READ edgeSwipeActive NOTIFY windowWidthChanged)
    Q_PROPERTY(bool showBottomControls READ showBottomControls NOTIFY pageChanged)
    Q_PROPERTY(bool showProgressTimer READ showProgressTimer NOTIFY progressChanged)
    Q_PROPERTY(bool showStudyPanel READ showStudyPanel NOTIFY progressChanged)

    // The progress views and the top bar.
    Q_PROPERTY(QString progressTitle READ progressTitle NOTIFY progressChanged)
    Q_PROPERTY(QString sectionTitle READ sectionTitle NOTIFY progressChanged)
    Q_PROPERTY(QString bookTitle READ bookTitle NOTIFY progressChanged)
    Q_PROPERTY(QString progressDescription READ progressDescription NOTIFY progressChanged)
    Q_PROPERTY(QString positionText READ positionText NOTIFY progressChanged)
    Q_PROPERTY(QString accuracyText READ accuracyText NOTIFY progressChanged)
    Q_PROPERTY(double progressFraction READ progressFraction NOTIFY progressChanged)
    Q_PROPERTY(QString elapsedLabel READ elapsedLabel NOTIFY progressChanged)
    Q_PROPERTY(QString listeningTitle READ listeningTitle NOTIFY progressChanged)
    Q_PROPERTY(bool wrongWordMode READ wrongWordMode NOTIFY progressChanged)
    Q_PROPERTY(bool practicePaused READ practicePaused NOTIFY progressChanged)
    // "compact", "wideMenu" or "wideButtons".
    Q_PROPERTY(QString topBarLayout READ topBarLayout NOTIFY progressChanged)

    // The controls.
    Q_PROPERTY(int controlsMode READ controlsMode NOTIFY pageChanged)
    Q_PROPERTY(bool usesTokenizedInput READ usesTokenizedInput NOTIFY pageChanged)
    Q_PROPERTY(bool showDockedInput READ showDockedInput NOTIFY pageChanged)
    Q_PROPERTY(bool voiceActive READ voiceActive NOTIFY pageChanged)
    // The shared answer field's text, as the session holds it.
    Q_PROPERTY(QString answerText READ answerText NOTIFY answerTextChanged)
    // The settings panel's layout object (a DictationSettingsPanelLayout).
    Q_PROPERTY(QObject* settingsPanel READ settingsPanel CONSTANT)

    // The session's background music (a DictationBackgroundMusicController); null without one.
    Q_PROPERTY(QObject* backgroundMusic READ backgroundMusic NOTIFY pageChanged)
    // The session's word error report (a DictationWordErrorReportController); null without one.
    Q_PROPERTY(QObject* wordErrorReport READ wordErrorReport NOTIFY pageChanged)

public:
    explicit DictationPageScope(QObject* parent = nullptr);

    void setSession(DictationSessionController* session);
    QObject* settingsPanel() const { return m_settingsPanel; }
    QObject* wordErrorReport() const;
    DictationSessionController* session() const;
    QObject* sessionObject() const;
    DictationStudyController* studyController() const;
    QObject* studyObject() const;
    DictationState* state() const;
    void setSoftKeyboard(DictationSoftKeyboard* keyboard);
    DictationSoftKeyboard* softKeyboard() const { return m_keyboard; }
    bool keyboardVisible() const { return m_keyboard && m_keyboard->visible(); }
    int pageRevision() const { return m_pageRevision; }
    int listSurfaceBuildRevision() const { return m_listSurfaceBuildRevision; }
    // The page rebuilt with these revisions.
    void setRevisions(int pageRevision, int listSurfaceBuildRevision);
    double windowWidth() const { return m_windowWidth; }
    void setWindowWidth(double width);
    double uiScale() const { return m_uiScale; }
    void setUiScale(double scale);
    double studyPanelWidth() const { return m_studyPanelWidth; }
    void setStudyPanelWidth(double width);

    bool loading() const;
    QString loadError() const;
    QString loadingLabel() const;
    QVariant loadingProgress() const;
    bool listenOnly() const;
    QString activeMode() const;
    bool isArticle() const;
    QString practiceSurface() const;
    bool isPhone() const;
    bool edgeSwipeActive() const;
    bool showBottomControls() const;
    bool showProgressTimer() const;
    bool showStudyPanel() const;

    QString progressTitle() const;
    QString sectionTitle() const;
    QString bookTitle() const;
    QString progressDescription() const;
    QString positionText() const;
    QString accuracyText() const;
    double progressFraction() const;
    QString elapsedLabel() const;
    QString listeningTitle() const;
    bool wrongWordMode() const;
    bool practicePaused() const;
    QString topBarLayout() const;

    int controlsMode() const;
    bool usesTokenizedInput() const;
    bool showDockedInput() const;
    bool voiceActive() const;
    QObject* backgroundMusic() const;

    // The entries of the playback row: maps of name, key, tooltip and isPlay.
    Q_INVOKABLE QVariantList playbackActions(int mode, bool compact, bool hasStudyPanel,
                                             bool hasPlaylist, bool studyPanelOpen) const;
    Q_INVOKABLE QVariantMap playbackMetrics(bool compact) const;
    // "desktop", "mobileFocusDocked" or "mobileBottomBar".
    Q_INVOKABLE QString controlsForm(bool compact) const;
    Q_INVOKABLE bool desktopControlsWide(double availableWidth) const;
    Q_INVOKABLE QVariantList collapsedMenuItems() const;
    // Runs the menu's choice; true when the desktop-panels callback must run first.
    Q_INVOKABLE bool enablesDesktopPanels(const QString& value, bool keyboardWasActive) const;
    Q_INVOKABLE void chooseMenuItem(const QString& value, bool keyboardWasActive);

    Q_INVOKABLE void exit();
    Q_INVOKABLE void togglePlayback(bool focusListInputOnPlay);
    Q_INVOKABLE void previousWord();
    Q_INVOKABLE void nextWord(bool recordCurrentAttempt);
    Q_INVOKABLE void clearInput();
    Q_INVOKABLE void toggleVoiceInput();
    Q_INVOKABLE void openStudyPanel();
    Q_INVOKABLE void openWordListPanel();
    Q_INVOKABLE void openWordErrorReport();
    Q_INVOKABLE void openSettingsTab(int tab, bool autoStartAfterDismissal);
    bool settingsPanelShown() const;
    Q_INVOKABLE void openPlaybackSettings();
    Q_INVOKABLE void reloadChapter();
    Q_INVOKABLE void hideKeyboard();
    // The focus surface's answer field.
    Q_INVOKABLE void setAnswerText(const QString& text, int cursorPosition, bool composing);
    Q_INVOKABLE void submitAnswer();
    QString answerText() const;
    Q_INVOKABLE bool takeSectionModeSettingsRequest();
    Q_INVOKABLE bool takeVocabularyRangeSettingsRequest();
    // The page's shortcut table; true when an entry took the key.
    Q_INVOKABLE bool handleKey(int key, int modifiers, bool autoRepeat);

    // The state's narrow notifiers changed.
    void notifyProgress() { Q_EMIT progressChanged(); }

Q_SIGNALS:
    void pageChanged();
    void listSurfaceBuildRevisionChanged();
    void keyboardVisibleChanged();
    void windowWidthChanged();
    void progressChanged();
    void answerTextChanged();
    // The study panel as a sheet over a narrow window; tab -1 keeps the stored tab.
    void mobileStudyPanelRequested(int initialTab);

private:
    QObject* m_settingsPanel = nullptr;
    QPointer<DictationSessionController> m_session;
    QPointer<DictationSoftKeyboard> m_keyboard;
    QMetaObject::Connection m_keyboardConnection;
    QList<QMetaObject::Connection> m_stateConnections;
    int m_pageRevision = 0;
    int m_listSurfaceBuildRevision = 0;
    double m_windowWidth = 1280;
    double m_uiScale = 1.0;
    double m_studyPanelWidth = 0;
};

}  // namespace corvanta
