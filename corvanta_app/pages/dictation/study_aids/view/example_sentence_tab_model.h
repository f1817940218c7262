#pragma once

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "models/word_data.h"

namespace corvanta {

class ExampleSentenceController;
class DictationPageSettingsController;
class DictationSessionController;

// What the examples tab shows, read from the page's example controller and settings at each
// refresh: an empty state with its text, or the filter bar above the sentence cards.
class ExampleSentenceTabModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The study controller the panel hands to its tabs.
    Q_PROPERTY(QObject* controller READ controller WRITE setController NOTIFY controllerChanged)
    Q_PROPERTY(int revision READ revision NOTIFY changed)
    Q_PROPERTY(bool empty READ empty NOTIFY changed)
    Q_PROPERTY(bool showFilters READ showFilters NOTIFY changed)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
    Q_PROPERTY(QVariantList cards READ cards NOTIFY changed)
    Q_PROPERTY(bool showTranslation READ showTranslation NOTIFY changed)
    Q_PROPERTY(bool showWord READ showWord NOTIFY changed)
    Q_PROPERTY(bool showShort READ showShort NOTIFY changed)

public:
    explicit ExampleSentenceTabModel(QObject* parent = nullptr);

    QObject* controller() const { return m_studyController; }
    void setController(QObject* controller);
    int revision() const { return m_revision; }
    bool empty() const { return m_empty; }
    bool showFilters() const { return m_showFilters; }
    QString emptyText() const { return m_emptyText; }
    QVariantList cards() const { return m_cards; }
    bool showTranslation() const;
    bool showWord() const;
    bool showShort() const;

    // Builds the tab content afresh; called on each current-word or controller revision.
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void toggleTranslation();
    Q_INVOKABLE void toggleWord();
    Q_INVOKABLE void toggleShort();
    Q_INVOKABLE void favoriteAll();
    // The menu entries of a card: [{name, label}] for speak, favourite and translate.
    Q_INVOKABLE QVariantList menuItems(int card) const;
    // Runs an action of a card on its whole sentence or on a selected piece of it.
    Q_INVOKABLE void runAction(int card, const QString& action, const QString& text,
                               bool selection);
    Q_INVOKABLE void closeAudio(const QString& surfaceKey);
    // The highlighted range of a card and its "keep once" flag, kept here because speaking
    // rebuilds the cards: {start, end, keepOnce}, or an empty map.
    Q_INVOKABLE void keepHighlight(const QString& surfaceKey, int start, int end, bool keepOnce);
    Q_INVOKABLE QVariantMap keptHighlight(const QString& surfaceKey) const;
    Q_INVOKABLE void forgetHighlight(const QString& surfaceKey);
    // The controller of the player that speaks a card's audio text.
    Q_INVOKABLE QObject* createAudioPlayer(int card, QObject* parent);

    ExampleSentenceController* examples() const;

Q_SIGNALS:
    void controllerChanged();
    void changed();

private:
    DictationSessionController* session() const;
    DictationPageSettingsController* settings() const;

    QPointer<QObject> m_studyController;
    QMetaObject::Connection m_revisionConnection;
    QMetaObject::Connection m_wordConnection;
    int m_revision = 0;
    bool m_empty = true;
    bool m_showFilters = false;
    QString m_emptyText;
    QVariantList m_cards;
    QList<ExampleSentence> m_sentences;
    QString m_wordKey;
    QVariantMap m_keptHighlights;
};

}  // namespace corvanta
