#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <functional>

#include "dictation_image_loading.h"
#include "pages/dictation/main_controller/state/dictation_state.h"

namespace corvanta {



// Loads the pictures of the current and the next word into the image cache, one at a time,
// whenever the current word changes. Draws nothing.
class DictationImagePreloadLayer : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(corvanta::DictationState* state READ state WRITE setState NOTIFY stateChanged)
    Q_PROPERTY(int generation READ generation NOTIFY generationChanged)

public:
    explicit DictationImagePreloadLayer(QQuickItem* parent = nullptr);
    ~DictationImagePreloadLayer() override;

    DictationState* state() const { return m_state; }
    void setState(DictationState* state);
    int generation() const { return m_generation; }

    // Raises the generation and starts a run for the held state.
    Q_INVOKABLE void schedulePreload();

    // What the run precaches and at which window size; replaceable for tests.
    std::function<QCoro::Task<>(std::optional<DictationImageProvider>)> precache =
        &precacheDictationImageAndWait;
    double windowWidthOverride = 0;
    double devicePixelRatioOverride = 0;

Q_SIGNALS:
    void stateChanged();
    void generationChanged();

private:
    QCoro::Task<> run(QPointer<DictationState> state, int generation);
    bool stillCurrent(const QPointer<DictationState>& state, int generation) const;
    void raiseGeneration();

    QPointer<DictationState> m_state;
    QMetaObject::Connection m_revision;
    int m_generation = 0;
};

}  // namespace corvanta
