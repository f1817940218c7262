#pragma once

#include "services/utils/app_exception.h"
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <stdexcept>

#include <QCoro/QCoroTask>

namespace corvanta {

// A pronunciation that could not be loaded or played.
class WordAudioError : public AppException {
public:
    explicit WordAudioError(const std::string& message) : AppException(QString::fromStdString(message)) {}
};

// The player a word card owns. playingChanged is its state stream: nothing is playing before
// the first change arrives.
class WordAudioPlayer : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual bool isPlaying() const = 0;
    // Completes once the player is ready to play url; throws WordAudioError otherwise.
    virtual QCoro::Task<> load(QUrl url) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;

Q_SIGNALS:
    void playingChanged(bool playing);
    // Playback broke down after the load.
    void failed(const QString& detail);
};

// Loads a pronunciation source (a URL or an object path of the audio host) into a player.
class WordAudioService {
public:
    virtual ~WordAudioService() = default;
    virtual QCoro::Task<> loadPlayer(std::shared_ptr<WordAudioPlayer> player, QString source) = 0;
};

// The one place the word card takes its audio from. Until the dictation audio service is
// installed here, sources play straight through the platform's audio player: URLs and local
// files only.
std::shared_ptr<WordAudioService> wordAudioService();
void setWordAudioService(std::shared_ptr<WordAudioService> service);
std::shared_ptr<WordAudioPlayer> createWordAudioPlayer();
void setWordAudioPlayerFactory(std::function<std::shared_ptr<WordAudioPlayer>()> factory);

}  // namespace corvanta
