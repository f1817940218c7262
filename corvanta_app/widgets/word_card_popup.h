#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>

#include <QCoro/QCoroTask>

#include "models/word_card_data.h"
#include "word_audio_playback.h"

class QQuickItem;

namespace corvanta {

// The word card's state: its texts, its picture and its pronunciation button. The button pauses
// what plays, is busy only while a load runs, and shows a load failure on the card.
class WordCardPopupState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString word READ word WRITE setWord NOTIFY cardChanged)
    Q_PROPERTY(QString translation READ translation WRITE setTranslation NOTIFY cardChanged)
    Q_PROPERTY(QString audioSrc READ audioSrc WRITE setAudioSrc NOTIFY cardChanged)
    Q_PROPERTY(QString imageSrc READ imageSrc WRITE setImageSrc NOTIFY cardChanged)
    Q_PROPERTY(QString translationText READ translationText NOTIFY cardChanged)
    // Empty when the picture is no application asset and no http(s) URL: the fallback shows.
    Q_PROPERTY(QUrl imageUrl READ imageUrl NOTIFY cardChanged)
    Q_PROPERTY(bool hasAudio READ hasAudio NOTIFY cardChanged)
    Q_PROPERTY(bool audioLoading READ audioLoading NOTIFY audioChanged)
    Q_PROPERTY(bool playing READ playing NOTIFY audioChanged)
    Q_PROPERTY(bool audioButtonEnabled READ audioButtonEnabled NOTIFY audioChanged)
    // The animated volume glyph shows while loading or playing.
    Q_PROPERTY(bool audioActive READ audioActive NOTIFY audioChanged)
    Q_PROPERTY(QString audioButtonLabel READ audioButtonLabel NOTIFY cardChanged)
    Q_PROPERTY(QString audioError READ audioError NOTIFY audioChanged)

public:
    // The card below this window width uses the compact layout.
    static constexpr double kCompactBelowWidth = 560;

    explicit WordCardPopupState(QObject* parent = nullptr);
    WordCardPopupState(std::shared_ptr<WordAudioPlayer> player,
                       std::shared_ptr<WordAudioService> service, QObject* parent = nullptr);
    ~WordCardPopupState() override;

    Q_INVOKABLE static bool isCompactWidth(double windowWidth) {
        return windowWidth < kCompactBelowWidth;
    }
    // Where an "assets/..." path of the application is found at run time.
    static QUrl applicationAssetUrl(const QString& assetPath);
    static QUrl pictureUrl(const QString& imageSource);

    void setCard(const WordCardData& card);

    QString word() const { return m_card.word; }
    void setWord(const QString& word);
    QString translation() const { return m_card.translation; }
    void setTranslation(const QString& translation);
    QString audioSrc() const { return m_card.audioSrc; }
    void setAudioSrc(const QString& source);
    QString imageSrc() const { return m_card.imageSrc; }
    void setImageSrc(const QString& source);
    QString translationText() const;
    QUrl imageUrl() const { return pictureUrl(m_card.imageSrc); }
    bool hasAudio() const { return !m_card.audioSrc.isEmpty(); }
    bool audioLoading() const { return m_audioLoading; }
    bool playing() const { return m_playing; }
    bool audioButtonEnabled() const { return hasAudio() && !m_audioLoading; }
    bool audioActive() const { return m_audioLoading || m_playing; }
    QString audioButtonLabel() const;
    QString audioError() const { return m_audioError; }

    // Pauses while playing; otherwise loads the pronunciation anew and starts it.
    Q_INVOKABLE void toggleAudio();
    QCoro::Task<> toggleAudioTask();

Q_SIGNALS:
    void cardChanged();
    void audioChanged();

private:
    void setAudioLoading(bool loading);
    void setAudioError(const QString& error);

    WordCardData m_card;
    std::shared_ptr<WordAudioPlayer> m_player;
    std::shared_ptr<WordAudioService> m_service;
    bool m_audioLoading = false;
    bool m_playing = false;
    QString m_audioError;
};

// Points the cards' relative pictures at the configured file host; the module entry calls it
// once at start-up.
void installWordCardFileHost();

// Shows the card as a modal dialog and completes when it closes; a card without a word opens
// nothing.
QCoro::Task<> showWordCardPopup(QQuickItem* context, WordCardData card);

}  // namespace corvanta
