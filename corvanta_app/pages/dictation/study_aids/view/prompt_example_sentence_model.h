#pragma once

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

#include "models/word_data.h"

namespace corvanta {

class DictationSessionController;
class ExampleSentenceController;

// The example sentence under the prompt card: the sentence with its match term (the letters
// hidden unless "dictation_show_sentence_word"), the shortened form of the wide card until it is
// expanded, the action menu and the sentence's translation.
class PromptExampleSentenceModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The focus view model owns it")
    Q_PROPERTY(bool present READ present NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(QString collapsedText READ collapsedText NOTIFY changed)
    Q_PROPERTY(QString term READ term NOTIFY changed)
    Q_PROPERTY(bool showTerm READ showTerm NOTIFY changed)
    Q_PROPERTY(bool expanded READ expanded NOTIFY changed)
    Q_PROPERTY(QString sentenceKey READ sentenceKey NOTIFY changed)
    Q_PROPERTY(QString surfaceKey READ surfaceKey NOTIFY changed)
    Q_PROPERTY(QString translation READ translation NOTIFY changed)
    Q_PROPERTY(QString audioText READ audioText NOTIFY changed)
    Q_PROPERTY(QVariantList menuItems READ menuItems NOTIFY changed)

public:
    explicit PromptExampleSentenceModel(QObject* parent = nullptr);

    // Shows the sentence `text` of the word, or nothing when `text` is empty. `wide` is the
    // desktop card, whose sentence is shortened around the term until expanded.
    void show(DictationSessionController* session, const std::optional<WordData>& word,
              const QString& text, bool wide);

    bool present() const { return m_sentence.has_value(); }
    QString text() const { return m_sentence ? m_sentence->sentence : QString(); }
    QString collapsedText() const { return m_collapsedText; }
    QString term() const { return m_term; }
    bool showTerm() const { return m_showTerm; }
    bool expanded() const { return m_expanded; }
    QString sentenceKey() const { return m_sentenceKey; }
    QString surfaceKey() const;
    QString translation() const { return m_translation; }
    QString audioText() const { return m_audioText; }
    QVariantList menuItems() const { return m_menuItems; }

    // The learner's "show more" / "show less".
    Q_INVOKABLE void setExpanded(bool expanded);
    Q_INVOKABLE void runAction(const QString& action, const QString& text, bool selection);
    Q_INVOKABLE void closeAudio();
    Q_INVOKABLE QObject* createAudioPlayer(QObject* parent);

Q_SIGNALS:
    void changed();

private:
    ExampleSentenceController* examples() const;
    void watch();
    void rebuild();

    QPointer<DictationSessionController> m_session;
    QList<QMetaObject::Connection> m_connections;
    std::optional<WordData> m_word;
    QString m_text;
    bool m_wide = true;

    std::optional<ExampleSentence> m_sentence;
    QString m_collapsedText;
    QString m_term;
    bool m_showTerm = false;
    bool m_expanded = false;
    QString m_sentenceKey;
    QString m_translation;
    QString m_audioText;
    QVariantList m_menuItems;
};

}  // namespace corvanta
