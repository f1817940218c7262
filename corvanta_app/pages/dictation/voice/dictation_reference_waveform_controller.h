#pragma once

#include "models/word_data.h"
#include "pages/dictation/main_controller/state/dictation_session_collaborators.h"
#include "services/voice/recorded_waveform_extractor.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace corvanta {

class DictationState;

// Keeps the session's reference waveform (56 bars) and the current word's audio length in step
// with the current word. Every wait is followed by a check of the request's generation and of
// the word snapshot, so a result that arrives after a newer request, a word change or a section
// change writes nothing.
class DictationReferenceWaveformController : public QObject, public DictationReferenceWaveformApi {
    Q_OBJECT
public:
    using Extract = std::function<QCoro::Task<RecordedWaveformResult>(
        QString file, double leadingSilenceSeconds, double trailingSilenceSeconds,
        RecordedWaveformExtractor::StillWanted stillWanted)>;

    struct Inputs {
        DictationState* state = nullptr;
        std::function<bool()> isActive;
        std::function<double()> windowWidth;
        // The page setting "dictation_show_audio_waveform".
        std::function<bool()> showAudioWaveform;
        // The resolver's calls.
        std::function<QCoro::Task<std::optional<QString>>(WordData word)> ensureWordAudioSource;
        std::function<QStringList(const WordData& word)> candidatesForWord;
        std::function<QString(const WordData& word)> sourceForWord;
        // Downloads a remote source or finds it in the audio cache: its file URI, or none.
        std::function<QCoro::Task<std::optional<QString>>(QString source)> prepareLocalAudio;
        Extract extract;
        // Asks the voice views to redraw.
        std::function<void()> notifyUi;
    };

    static constexpr double kCompactWindowWidth = 600;

    explicit DictationReferenceWaveformController(Inputs inputs, QObject* parent = nullptr);
    ~DictationReferenceWaveformController() override;

    void updateCurrentWordAudio(bool force) override;
    // Completes when the request is done or abandoned; never fails.
    QCoro::Task<> loadCurrentWordAudio(bool force = false);
    void resetForSectionChange() override;
    void cancelPendingWork() override;
    void dispose() override;

    quint64 generation() const { return m_generation; }

private:
    struct Snapshot {
        quint64 generation = 0;
        int index = 0;
        WordData word;
        int revision = 0;
    };

    bool canLoadVisibleWaveform(bool force) const;
    bool holds(const Snapshot& snapshot) const;
    QCoro::Task<std::optional<RecordedWaveformResult>> decode(QStringList candidates,
                                                              Snapshot snapshot);
    void install(const RecordedWaveformResult& result);
    void clearDuration();
    void notify();

    Inputs m_in;
    quint64 m_generation = 0;
    QMetaObject::Connection m_currentWord;
};

}  // namespace corvanta
