#pragma once

#include "pages/dictation/article/article_view_rules.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QQmlEngine>

namespace corvanta {

class DictationSessionController;

// The article transcript for the article view: one entry per sentence reached (sentence mode)
// or per paragraph (paragraph mode), each with its tokens drawn from the snapshot.
class DictationArticleViewModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* session READ session WRITE setSession NOTIFY sessionChanged)
    Q_PROPERTY(double screenWidth MEMBER m_screenWidth NOTIFY changed)
    Q_PROPERTY(bool isPhone READ isPhone NOTIFY changed)
    Q_PROPERTY(bool inputShown READ inputShown NOTIFY changed)
    Q_PROPERTY(bool paragraphMode READ paragraphMode NOTIFY changed)
    Q_PROPERTY(bool showWrongInput READ showWrongInput NOTIFY changed)
    Q_PROPERTY(bool showTranslation READ showTranslation NOTIFY changed)
    Q_PROPERTY(int transcriptCount READ transcriptCount NOTIFY changed)
    Q_PROPERTY(bool scrollbarAlwaysOn READ scrollbarAlwaysOn NOTIFY changed)
    Q_PROPERTY(bool reviewing READ reviewing NOTIFY changed)
    Q_PROPERTY(int reviewSecondsLeft READ reviewSecondsLeft NOTIFY changed)
    Q_PROPERTY(QString reviewActionKey READ reviewActionKey NOTIFY changed)
    Q_PROPERTY(bool hideReviewHint READ hideReviewHint NOTIFY changed)
    Q_PROPERTY(QString currentSentence READ currentSentence NOTIFY changed)
    // Moves when the current sentence or the number of sentences changed: follow the newest.
    Q_PROPERTY(int followRevision READ followRevision NOTIFY followRequested)

public:
    enum Role { EntryIndexRole = Qt::UserRole + 1, SentenceIndexRole, TokensRole, TranslationRole };

    explicit DictationArticleViewModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QObject* session() const;
    void setSession(QObject* session);
    bool isPhone() const { return m_screenWidth < 600; }
    bool inputShown() const;
    bool paragraphMode() const;
    bool showWrongInput() const;
    bool showTranslation() const;
    int transcriptCount() const;
    bool scrollbarAlwaysOn() const { return transcriptCount() > 8; }
    bool reviewing() const;
    int reviewSecondsLeft() const;
    QString reviewActionKey() const;
    bool hideReviewHint() const;
    QString currentSentence() const;
    int followRevision() const { return m_followRevision; }

    Q_INVOKABLE void sentenceTapped(int sentence);
    Q_INVOKABLE void doubleTapped();
    Q_INVOKABLE void finishReview();
    Q_INVOKABLE void textAction(const QString& action, const QString& selectedText, int sentence);
    Q_INVOKABLE void refresh();
    // The text a drag across tokens from..to of a sentence selects.
    Q_INVOKABLE QString selectionText(int sentence, int from, int to) const;

    // The tokens of one sentence as the transcript draws them.
    QVariantList tokensFor(int sentence) const;

Q_SIGNALS:
    void sessionChanged();
    void changed();
    void followRequested();

private:
    void connectSession();
    void currentSentenceChanged();
    QList<Json> liveShowWords() const;

    QPointer<DictationSessionController> m_session;
    QList<QMetaObject::Connection> m_connections;
    double m_screenWidth = 1280;
    mutable ArticleParagraphRanges m_paragraphs;
    int m_shownCount = 0;
    bool m_shownParagraphs = false;
    int m_lastCurrent = -1;
    int m_lastSentenceCount = -1;
    int m_followRevision = 0;
};

// One sentence block's press: a click selects the sentence, a drag that selects text opens the
// action menu (4 px rule).
class ArticleSentenceGesture : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString selectedText READ selectedText NOTIFY selectedTextChanged)
    // The selected tokens [selectionStart, selectionEnd], -1 when nothing is selected.
    Q_PROPERTY(int selectionStart READ selectionStart NOTIFY selectedTextChanged)
    Q_PROPERTY(int selectionEnd READ selectionEnd NOTIFY selectedTextChanged)
    Q_PROPERTY(bool moved READ moved NOTIFY movedChanged)

public:
    using QObject::QObject;
    enum Outcome { Nothing, SelectSentence, OpenMenu };
    Q_ENUM(Outcome)

    QString selectedText() const { return m_rule.selectedText(); }
    int selectionStart() const { return m_selectionStart; }
    int selectionEnd() const { return m_selectionEnd; }
    bool moved() const { return m_rule.moved(); }
    // A press drops the selection it starts on.
    Q_INVOKABLE void down(double x, double y);
    Q_INVOKABLE void move(double x, double y);
    Q_INVOKABLE void up();
    Q_INVOKABLE void cancel();
    Q_INVOKABLE void selectionChanged(const QString& text);
    // Selects tokens from..to with their text (a drag across the block).
    Q_INVOKABLE void selectTokens(int from, int to, const QString& text);
    Q_INVOKABLE void clearSelection();

Q_SIGNALS:
    void selectedTextChanged();
    void movedChanged();
    void sentenceSelected();
    void menuRequested();

private:
    void schedule();
    ArticleTapOrSelect m_rule;
    bool m_scheduled = false;
    int m_selectionStart = -1;
    int m_selectionEnd = -1;
};

}  // namespace corvanta
