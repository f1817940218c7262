/*
 * Declares the state object behind the player of one example sentence. It starts to load on
 * construction, and QML follows it through properties that share one changed() signal. Playback
 * and seeking are accepted only when loading has ended without an error.
 */
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace corvanta {

class AudioPlayer;

// The sentence audio player's state: one player for its life; the source comes from the loader,
// then the fallback loader, each preloaded into the shared audio cache before it plays.
class ExampleSentenceAudioPlayerState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the examples tab for one sentence")
    Q_PROPERTY(QString text READ text CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool playing READ playing NOTIFY changed)
    Q_PROPERTY(bool completed READ completed NOTIFY changed)
    Q_PROPERTY(qint64 positionMs READ positionMs NOTIFY changed)
    Q_PROPERTY(qint64 durationMs READ durationMs NOTIFY changed)
    Q_PROPERTY(QString timeText READ timeText NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QString statusLine READ statusLine NOTIFY changed)

public:
    using Loader = std::function<QCoro::Task<QString>(QString)>;
    // A cached file for a source, or an empty text.
    using Preload = std::function<QCoro::Task<QString>(QString)>;

    // Loading begins inside the constructor, so the loaders must be ready to be called at once.
    ExampleSentenceAudioPlayerState(QString text, Loader loader, Loader fallback, Preload preload,
                                    std::function<void()> close, QObject* parent = nullptr);
    // Defined in the .cpp, where AudioPlayer is a complete type; the unique_ptr member cannot
    // delete a type that is only declared.
    ~ExampleSentenceAudioPlayerState() override;

    QString text() const { return m_text; }
    bool loading() const { return m_loading; }
    bool playing() const { return m_playing; }
    bool completed() const { return m_completed; }
    qint64 positionMs() const { return m_positionMs; }
    qint64 durationMs() const { return m_durationMs; }
    QString timeText() const;
    QString errorText() const { return m_error; }
    QString statusLine() const;

    // "m:ss", minutes unpadded.
    static QString formatDuration(qint64 ms);

    Q_INVOKABLE void togglePlayback();
    Q_INVOKABLE void seek(double ms);
    // Only calls the callback given at construction, if there is one; the object does not delete
    // itself.
    Q_INVOKABLE void close();

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<> loadAndPlay();
    // Makes one attempt with the given loader and throws an exception carrying the failure text
    // when no file or player is available.
    QCoro::Task<bool> tryLoad(Loader loader, QString failure);

    QString m_text;
    Loader m_loader;
    Loader m_fallback;
    Preload m_preload;
    std::function<void()> m_close;
    std::unique_ptr<AudioPlayer> m_player;
    // True from the start, because the constructor launches the first load.
    bool m_loading = true;
    bool m_playing = false;
    bool m_completed = false;
    // An estimate counted by a timer, corrected by seek() and by a replay.
    qint64 m_positionMs = 0;
    // Stays 0 while the length is unknown, which also holds the position at 0.
    qint64 m_durationMs = 0;
    // While this is not empty it replaces the sentence in statusLine() and blocks the controls.
    QString m_error;
};

}  // namespace corvanta
