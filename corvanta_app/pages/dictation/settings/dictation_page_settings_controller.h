#pragma once

#include <QString>

#include <functional>
#include <memory>

#include "dictation_page_preferences.h"
#include "pages/dictation/main_controller/state/dictation_session_collaborators.h"


namespace corvanta {

class AudioPlayer;
class DictationState;

// The settings the controller keeps itself, at their construction values.
struct DictationPageDisplaySettings {
    bool showOriginal = true;
    bool showTranslation = true;
    bool showAudioWaveform = true;
    bool showProgressTimer = true;
    bool hideReviewHint = false;
    bool showOriginalOnJump = true;
    bool showPhonetic = true;
    bool showSyllables = false;
    bool showInputBox = true;
    bool showErrorCompare = true;
    bool showCharHint = false;
    bool longSentenceEnabled = true;
    bool longSentenceFirstLetterHint = true;
    bool showStudyPanel = true;
    double studyPanelWidth = 460.0;
    int studyPanelTab = 0;
    bool showSentenceTranslation = true;
    bool showSentenceWord = false;
    bool showShortSentence = false;
};

// The settings of one dictation page while it is open: the display and layout settings live
// here, the rest is copied into the state's parts where the practice loop reads them. Every
// change runs through the page's update runner and is saved whole.
class DictationPageSettingsController final : public DictationPageSettingsControllerApi {
public:
    struct Collaborators {
        std::function<QString()> accountId;
        AudioPlayer* wordPlayer = nullptr;
        // Clears the audio source resolver's resolved sources.
        std::function<void()> clearResolvedAudioSources;
        DictationState* state = nullptr;
        std::function<bool()> mounted;
        std::function<bool()> article;
        std::function<void(std::function<void()>)> updateRunner;
        std::shared_ptr<DictationPagePreferencesStore> store;
    };

    explicit DictationPageSettingsController(Collaborators collaborators);
    ~DictationPageSettingsController() override;

    QCoro::Task<> load() override;
    void reset() override;
    QCoro::Task<> whenWritesIdle() override;
    bool showOriginalOnJump() const override { return display.showOriginalOnJump; }
    bool longSentenceEnabled() const override { return display.longSentenceEnabled; }
    bool showInputBox() const override { return display.showInputBox; }
    // Redraws and saves when the value changes.
    void setShowOriginal(bool value) override;

    void applySnapshot(const DictationPagePreferenceSnapshot& snapshot);
    void update(const std::function<void()>& change);
    // The map is fixed now: later changes do not alter a write already queued.
    QCoro::Task<> save() override;
    void invalidate();
    static double normalizeStudyPanelWidth(double width);

    void setShowExampleSentence(bool value);
    bool showExampleSentence() const { return m_showExampleSentence; }
    bool exampleSentenceExplicit() const { return m_exampleSentenceExplicit; }
    QCoro::Task<> applyDictationModeDefault(QString mode) override;
    QCoro::Task<> setReadTranslationAudioEnabled(bool enabled);
    QCoro::Task<> setReadTranslationAudioDelaySeconds(int seconds);

    QCoro::Task<> toggleShowOriginal() override;
    QCoro::Task<> toggleShowTranslation() override;
    QCoro::Task<> toggleShowErrorCompare() override;
    QCoro::Task<> toggleShowWordImage() override;
    QCoro::Task<> toggleShowPhonetic() override;
    QCoro::Task<> toggleShowSyllables() override;
    QCoro::Task<> toggleShowOriginalOnJump() override;
    QCoro::Task<> toggleShowInputBox() override;
    QCoro::Task<> toggleShowCharHint() override;
    QCoro::Task<> toggleLongSentenceDictation() override;
    QCoro::Task<> toggleLongSentenceFirstLetterHint() override;

    // The current values as the stored object would hold them.
    DictationPagePreferenceSnapshot currentSnapshot() const;

    // Public and mutable: other controllers change them inside update() and then save().
    int settingsPanelTab = 0;
    DictationPageDisplaySettings display;

private:
    QCoro::Task<> applyAndSave(std::function<void()> change);
    QCoro::Task<> toggle(bool DictationPageDisplaySettings::*field);
    void copySnapshot(const DictationPagePreferenceSnapshot& snapshot);
    void applyPlayerSpeed();
    bool mounted() const;

    Collaborators m_collaborators;
    bool m_showExampleSentence = true;
    bool m_exampleSentenceExplicit = false;
    std::unique_ptr<DictationPagePreferencesGateway> m_preferences;
};

}  // namespace corvanta
