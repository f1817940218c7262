#pragma once

#include "article_input_controller.h"
#include "article_input_session_binding.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace corvanta {

// One token's signals, so that a delegate hears only about its own token.
class ArticleTokenNotifier : public QObject {
    Q_OBJECT
    QML_ANONYMOUS

public:
    using QObject::QObject;

signals:
    void redraw();
    void focusRequested();
    void focusReleased();
};

// The tokenized sentence input for QML: owns the state and the controller, takes the config
// through properties and forwards the token fields' events. Delegates redraw on `revision`.
class TokenizedDictationInputModel : public QObject, private ArticleInputHost {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString sentence READ sentence WRITE setSentence NOTIFY configChanged)
    Q_PROPERTY(QString value READ value WRITE setValue NOTIFY configChanged)
    Q_PROPERTY(bool showOriginal READ showOriginal WRITE setShowOriginal NOTIFY configChanged)
    Q_PROPERTY(bool showFirstLetterHint READ showFirstLetterHint WRITE setShowFirstLetterHint
                   NOTIFY configChanged)
    Q_PROPERTY(bool autoAdvanceOnCorrect READ autoAdvanceOnCorrect WRITE setAutoAdvanceOnCorrect
                   NOTIFY configChanged)
    Q_PROPERTY(int tokenCount READ tokenCount NOTIFY rebuilt)
    // Changes whenever the tokens are built anew. A box outlives its token (the next sentence
    // reuses it), so every binding that reads a token through an index reads this too.
    Q_PROPERTY(int tokensGeneration READ tokensGeneration NOTIFY rebuilt)
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)
    // Their own signals, sent when the value changes: every line binds the focused line, and a
    // keystroke bumps the revision.
    Q_PROPERTY(bool translationShown READ translationShown NOTIFY translationShownChanged)
    // The dictation session the input follows (a DictationSessionController); none: the
    // properties above give the config.
    Q_PROPERTY(QObject* session READ sessionObject WRITE setSessionObject NOTIFY sessionChanged)
    Q_PROPERTY(bool compactLayout READ compactLayout WRITE setCompactLayout NOTIFY configChanged)
    Q_PROPERTY(bool mobileAudioPanelOpen READ mobileAudioPanelOpen WRITE setMobileAudioPanelOpen
                   NOTIFY configChanged)
    Q_PROPERTY(QString phoneticText READ phoneticText NOTIFY configChanged)
    Q_PROPERTY(QString translationText READ translationText NOTIFY configChanged)
    Q_PROPERTY(bool translationBeforeInput READ translationBeforeInput NOTIFY configChanged)
    Q_PROPERTY(bool singleLineInput READ singleLineInput NOTIFY configChanged)
    Q_PROPERTY(bool showImage READ showImage NOTIFY configChanged)
    // The wrapped layout: tokens broken into centred lines of this width at this scale.
    Q_PROPERTY(qreal layoutWidth READ layoutWidth WRITE setLayoutWidth NOTIFY linesChanged)
    Q_PROPERTY(qreal uiScale READ uiScale WRITE setUiScale NOTIFY linesChanged)
    Q_PROPERTY(int lineCount READ lineCount NOTIFY linesChanged)
    Q_PROPERTY(int focusedLine READ focusedLine NOTIFY focusedLineChanged)

public:
    explicit TokenizedDictationInputModel(QObject* parent = nullptr);
    ~TokenizedDictationInputModel() override;

    // Where the calls into the session go; with no session (an input driven by its properties)
    // none.
    void setSession(std::shared_ptr<ArticleInputSession> session);
    // Follows the session: its current word, answer text, show-words and page settings.
    void followSession(DictationSessionController* session);
    QObject* sessionObject() const;
    void setSessionObject(QObject* session);
    bool compactLayout() const { return m_place.compactLayout; }
    void setCompactLayout(bool compact);
    bool mobileAudioPanelOpen() const { return m_place.mobileAudioPanelOpen; }
    void setMobileAudioPanelOpen(bool open);
    QString phoneticText() const { return m_config.phoneticDisplayText(); }
    QString translationText() const;
    bool translationBeforeInput() const { return m_config.showTranslationBeforeInput; }
    bool singleLineInput() const { return m_config.singleLineInput; }
    bool showImage() const { return m_config.showImage; }
    void setConfig(ArticleInputConfig config);
    const ArticleInputState& state() const { return m_state; }

    QString sentence() const { return m_config.sentence; }
    void setSentence(const QString& sentence);
    QString value() const { return m_config.value; }
    void setValue(const QString& value);
    bool showOriginal() const { return m_config.showOriginal; }
    void setShowOriginal(bool show);
    bool showFirstLetterHint() const { return m_config.showFirstLetterHint; }
    void setShowFirstLetterHint(bool show);
    bool autoAdvanceOnCorrect() const { return m_config.autoAdvanceOnCorrect; }
    void setAutoAdvanceOnCorrect(bool on);
    int tokenCount() const { return static_cast<int>(m_state.tokens.size()); }
    int tokensGeneration() const { return m_controller->sentenceGeneration(); }
    int revision() const { return m_revision; }
    bool translationShown() const;

    Q_INVOKABLE QString tokenText(int index) const;
    Q_INVOKABLE bool isPunctuation(int index) const;
    Q_INVOKABLE QString fieldText(int index) const;
    Q_INVOKABLE QString tokenClass(int index) const;
    Q_INVOKABLE bool shouldShowAnswer(int index) const;
    Q_INVOKABLE bool isFocused(int index) const;
    // The token box: its length x 19s x 0.68 + 34s, within 72s..240s.
    Q_INVOKABLE qreal tokenWidth(int index, qreal scale) const;
    Q_INVOKABLE QString firstLetterHint(int index) const;
    Q_INVOKABLE corvanta::ArticleTokenNotifier* tokenNotifier(int index);

    // The field's text (without the preedit) and the preedit's length.
    Q_INVOKABLE void tokenChanged(int index, const QString& text, int preeditLength);
    Q_INVOKABLE bool keyEvent(int index, int key, int modifiers, bool repeat, bool release);
    Q_INVOKABLE void tokenFocusChanged(int index, bool hasFocus);
    Q_INVOKABLE bool pointerDown(int index);
    Q_INVOKABLE void tap(int index);
    Q_INVOKABLE void submit();
    Q_INVOKABLE void toggleOriginal(int index);
    Q_INVOKABLE void unfocusAll();
    // The favourite of a focused token whose answer is shown.
    Q_INVOKABLE void favoriteToken(int index);
    Q_INVOKABLE void openDisplaySettings();
    Q_INVOKABLE void inputFocused();
    // The focused word token's image, or "" (the image popup shows it).
    Q_INVOKABLE QString imageSourceForToken(int index) const;
    // The scroll offset of the single-line row that brings the token into view: its left
    // edge for the first word token, its right edge for the last, else its centre; within
    // 0..maxOffset.
    Q_INVOKABLE qreal singleLineScrollOffset(int index, qreal offset, qreal tokenX,
                                             qreal tokenWidth, qreal viewportWidth,
                                             qreal maxOffset) const;
    int imagePopupGeneration() const { return m_imagePopupGeneration; }

    qreal layoutWidth() const { return m_layoutWidth; }
    void setLayoutWidth(qreal width);
    qreal uiScale() const { return m_uiScale; }
    void setUiScale(qreal scale);
    int lineCount() const { return static_cast<int>(m_lines.size()); }
    Q_INVOKABLE QList<int> lineTokens(int line) const;
    Q_INVOKABLE int lineOfToken(int index) const;
    // The line of the focused token, or -1.
    int focusedLine() const;
    // The width of a punctuation mark or of a word token's box.
    Q_INVOKABLE qreal tokenBoxWidth(int index, qreal scale) const;

signals:
    void configChanged();
    void rebuilt();
    void revisionChanged();
    void translationShownChanged();
    void focusedLineChanged();
    void focusRequested(int index, bool showKeyboard);
    void focusReleased(int index);
    void sessionChanged();
    // The single-line row: bring the token into view after the frame, or jump to the start.
    void centerTokenRequested(int index);
    void scrollResetRequested();
    // The image popup of the focused token (the image widgets are the page's).
    void imagePopupOpenRequested(int index, const QString& source);
    void imagePopupCloseRequested();
    void linesChanged();

private:
    void pushConfig();
    // Coalesces the session's change notifications into one new config on the next turn.
    void scheduleSessionRefresh();
    void refreshFromSession();
    ArticleInputPlace place();
    void bump();
    void announceDerived();

    void requestRebuild() override;
    void onFocusChanged() override;
    void centerToken(int index) override { emit centerTokenRequested(index); }
    void resetSingleLineScroll() override { emit scrollResetRequested(); }
    void closeImagePopup();
    void scheduleImagePopupOpen();
    bool shouldCloseImagePopup(const ArticleInputConfig& next) const;
    void layOutLines();
    void requestFocus(int index, bool showKeyboard) override;
    void releaseFocus(int index) override;
    bool controlOrMetaHeld() const override;
    void afterFrame(std::function<void()> step) override;
    void afterEvent(std::function<void()> step) override;

    ArticleInputState m_state;
    ArticleInputConfig m_config;
    QPointer<DictationSessionController> m_session;
    ArticleInputPlace m_place;
    QList<QMetaObject::Connection> m_sessionConnections;
    bool m_refreshScheduled = false;
    int m_imagePopupGeneration = 0;
    qreal m_layoutWidth = 0;
    qreal m_uiScale = 1;
    QList<QList<int>> m_lines;
    QList<int> m_lineOfToken;
    std::unique_ptr<ArticleInputController> m_controller;
    int m_revision = 0;
    // The state's redraw counters as last announced.
    QList<int> m_announcedRevisions;
    int m_announcedFocusedLine = -1;
    bool m_announcedTranslationShown = false;
    // Owned by the model; grown to the token count, never shrunk.
    QList<ArticleTokenNotifier*> m_notifiers;
};

}  // namespace corvanta
