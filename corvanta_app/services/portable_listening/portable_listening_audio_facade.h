#pragma once

#include "pages/dictation/main_controller/state/dictation_session_collaborators.h"
#include "portable_listening_progress_model.h"

#include <QList>

#include <memory>

namespace corvanta {

// What a platform's media-session handler builds on: the section's words and its progress model,
// set afresh each time it is attached to a listening session.
class PortableListeningAudioHandler : public PortableListeningAudioService {
public:
    // The attaching step: the words of the section and the parameters in force. The progress
    // model starts over for them, so no duration of an earlier section survives.
    virtual void attach(const QList<WordData>& words,
                        const PortableListeningPlaybackParameters& parameters) {
        m_words = words;
        m_progress.reset(static_cast<int>(words.size()), parameters);
    }

    // Active once attached, unless the handler says it has stopped serving.
    bool hasActiveHandler() const override { return true; }

    const QList<WordData>& words() const { return m_words; }
    PortableListeningProgressModel& progress() { return m_progress; }
    const PortableListeningProgressModel& progress() const { return m_progress; }

private:
    QList<WordData> m_words;
    PortableListeningProgressModel m_progress;
};

// The one media-session facade of listen-only mode: every call goes to the attached handler and
// returns at once without one. The session's playback attaches the desktop's media-controls
// handler when a session bus answers; a handler that shows artwork writes its files to a
// per-user 0700 folder.
class PortableListeningAudioFacade final : public PortableListeningAudioService {
public:
    void attachHandler(std::shared_ptr<PortableListeningAudioHandler> handler,
                       const QList<WordData>& words,
                       const PortableListeningPlaybackParameters& parameters) {
        if (handler) {
            handler->attach(words, parameters);
        }
        m_handler = std::move(handler);
    }
    // A handler already attached to its words.
    void attachHandler(std::shared_ptr<PortableListeningAudioHandler> handler) {
        m_handler = std::move(handler);
    }
    const std::shared_ptr<PortableListeningAudioHandler>& handler() const { return m_handler; }
    bool hasActiveHandler() const override {
        return m_handler != nullptr && m_handler->hasActiveHandler();
    }

    void configureControls(PortableListeningControls controls) override {
        if (m_handler) {
            m_handler->configureControls(std::move(controls));
        }
    }
    void clearControls() override {
        if (m_handler) {
            m_handler->clearControls();
        }
    }
    QCoro::Task<> publishLogicalPlaybackState(bool playing) override {
        if (const auto handler = m_handler) {
            co_await handler->publishLogicalPlaybackState(playing);
        }
    }
    void publishPlaybackPhase(bool inInterval, int repetition, int wordPosition) override {
        if (m_handler) {
            m_handler->publishPlaybackPhase(inInterval, repetition, wordPosition);
        }
    }
    void publishAudioSourceReady() override {
        if (m_handler) {
            m_handler->publishAudioSourceReady();
        }
    }
    void publishAudioSourceInterrupted() override {
        if (m_handler) {
            m_handler->publishAudioSourceInterrupted();
        }
    }
    void recordWordDuration(int wordPosition, std::optional<qint64> durationMs) override {
        if (m_handler) {
            m_handler->recordWordDuration(wordPosition, durationMs);
        }
    }
    void publishCurrentWordIndex(int wordPosition, const std::optional<WordData>& word) override {
        if (m_handler) {
            m_handler->publishCurrentWordIndex(wordPosition, word);
        }
    }
    void publishCurrentArtwork(int wordPosition, const QString& uri) override {
        if (m_handler) {
            m_handler->publishCurrentArtwork(wordPosition, uri);
        }
    }
    void updatePlaybackParameters(const PortableListeningPlaybackParameters& parameters) override {
        if (m_handler) {
            m_handler->updatePlaybackParameters(parameters);
        }
    }
    void publishProcessingStatus(const QString& label, std::optional<double> progress) override {
        if (m_handler) {
            m_handler->publishProcessingStatus(label, progress);
        }
    }
    void clearProcessingStatus() override {
        if (m_handler) {
            m_handler->clearProcessingStatus();
        }
    }
    QCoro::Task<> deactivate() override {
        if (const auto handler = m_handler) {
            co_await handler->deactivate();
        }
    }
    QCoro::Task<> stop() override {
        if (const auto handler = m_handler) {
            co_await handler->stop();
        }
    }

private:
    std::shared_ptr<PortableListeningAudioHandler> m_handler;
};

}  // namespace corvanta
