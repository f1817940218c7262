#pragma once

#include "pages/dictation/main_controller/state/dictation_session_collaborators.h"
#include "services/utils/json.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>
#include <exception>
#include <functional>
#include <optional>

namespace corvanta {

class DictationState;
struct WordData;

// The session side of voice answers: records what the voice panel reports in the session's
// flags, writes a recognised transcript into the current mode's answer, and stops voice work
// when the learner navigates.
class DictationVoiceController : public DictationVoiceControllerApi {
public:
    struct Inputs {
        DictationState* state = nullptr;
        std::function<bool()> isActive;
        // Runs a change, then redraws the page.
        std::function<void(std::function<void()>)> applyPageChange;
        std::function<bool()> longSentenceEnabled;
        // The list surface's typed-answer store of a row.
        std::function<void(int row, const QString& text)> rememberListInput;
        // The show-words snapshot of a tokenized answer.
        std::function<QList<Json>(const QString& text, const WordData& word)> buildTokenizedShowWords;
        // Hides the soft keyboard and takes the focus from the answer fields.
        std::function<void()> dismissKeyboard;
        std::function<void(const QString& message)> showError;
        std::function<QStringList(const WordData& word)> candidatesForWord;
        std::function<QString(const WordData& word)> sourceForWord;
        // Resets both waveform controllers; their failures are ignored.
        std::function<QCoro::Task<>()> resetRecorders;
    };

    static constexpr std::chrono::microseconds kDefaultRecordingLimit{11'500'000};
    static constexpr std::chrono::microseconds kReferenceSilences{3'500'000};

    explicit DictationVoiceController(Inputs inputs);

    void applyTranscript(const QString& text);
    // The answer-input side builds the show-words; it installs its builder once it is there.
    void setTokenizedShowWordsBuilder(
        std::function<QList<Json>(const QString& text, const WordData& word)> builder) {
        m_in.buildTokenizedShowWords = std::move(builder);
    }
    void handleRecordingChanged(bool recording);
    void handleRecognitionChanged(bool recognizing);
    void handleRecordingReady(const QString& recordingUri);
    void handleRecordingError(const QString& message);
    void handleRecognitionError(const std::exception_ptr& error);
    void handleReferenceDuration(std::chrono::microseconds duration, int revision,
                                 const QString& source);
    void selectRecognitionLanguage(const std::optional<QString>& code);
    QStringList audioSourcesFor(const std::optional<WordData>& word) const;
    // The resolver's source of the word, "" without a word.
    QString referenceSourceFor(const std::optional<WordData>& word) const;
    std::chrono::microseconds recordingTimeLimit() const;
    void notifyUi();

    void startRecordingAfter(QObject* recorder, int delayMs) override;
    void cancelScheduledRecordingStart(QObject* recorder) override;
    void stopForNavigation(bool preserveInputPanel) override;
    QCoro::Task<> stopForNavigationAndWait() override;
    QCoro::Task<> stopForNavigationAndWait(bool preserveInputPanel);

private:
    bool active() const { return !m_in.isActive || m_in.isActive(); }
    void change(const std::function<void()>& apply);
    QCoro::Task<> stopVoice(bool preserveInputPanel);

    Inputs m_in;
};

// Opens, closes and toggles the voice input panel.
class DictationVoiceInputPresenter : public DictationVoiceInputPresenterApi {
public:
    struct Inputs {
        DictationState* state = nullptr;
        std::function<bool()> isActive;
        std::function<void(std::function<void()>)> applyPageChange;
        std::function<double()> pageWidth;
        std::function<bool()> studyPanelShown;
        std::function<double()> studyPanelWidth;
        std::function<void()> dismissKeyboard;
        std::function<void()> refreshReferenceAudio;
        // The voice panel's and the desktop popup's recording controllers.
        std::function<QObject*()> recorder;
        std::function<QObject*()> popupRecorder;
        DictationVoiceController* voice = nullptr;
    };
    static constexpr int kRecordingStartDelayMs = 2000;

    explicit DictationVoiceInputPresenter(Inputs inputs);

    // Alt+Space: the compact panel on narrow pages, else the inline one; a recording starts
    // two seconds later. Nothing in list mode.
    void openRecordingPanel() override;
    void toggleVoiceInputPanel() override;
    void setVoiceInputPanelVisible(bool visible) override;
    void openMobileAudioPanel();
    void closeVoiceInputPanelForKeyboard() override;

private:
    bool active() const { return !m_in.isActive || m_in.isActive(); }
    void scheduleRecording();
    static void reset(QObject* recorder);
    Inputs m_in;
};

// Which panel Alt+Space opens: the compact one on narrow pages or beside a wide study panel.
bool opensCompactRecordingPanel(double pageWidth, bool studyPanelShown, double studyPanelWidth);

}  // namespace corvanta
