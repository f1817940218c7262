#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QVariant>

#include <memory>
#include <optional>

namespace corvanta {

class AppFrameScheduler;
class DictationStudyController;
class WindowFrameScheduler;

// The layout state of the study split pane: the panel width in use, its clamps, the drag and
// whether the panel is in the layout (it stays while it slides out). Drag updates only record a
// pending width; a per-frame tick applies it, so the layout changes at most once per frame.
class DictationStudySplitPaneState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* controller READ controllerObject WRITE setControllerObject NOTIFY
                   controllerChanged)
    Q_PROPERTY(double slotWidth READ slotWidth WRITE setSlotWidth NOTIFY geometryChanged)
    // Null: the setting decides whether the panel is shown.
    Q_PROPERTY(QVariant visibilityOverride READ visibilityOverride WRITE setVisibilityOverride
                   NOTIFY visibilityChanged)
    Q_PROPERTY(bool panelVisible READ panelVisible NOTIFY visibilityChanged)
    Q_PROPERTY(bool drawerMounted READ drawerMounted NOTIFY visibilityChanged)
    Q_PROPERTY(double maxPanelWidth READ maxPanelWidth NOTIFY geometryChanged)
    Q_PROPERTY(double panelWidth READ panelWidth NOTIFY geometryChanged)
    Q_PROPERTY(double dragStartWidth READ dragStartWidth NOTIFY resizingChanged)
    Q_PROPERTY(bool resizing READ resizing NOTIFY resizingChanged)
    Q_PROPERTY(bool handleActive READ handleActive NOTIFY handleActiveChanged)
    // The design theme's dark flag; a change redraws the panel in the new colours.
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY darkChanged)
    // The window whose frames pace the drag.
    Q_PROPERTY(QQuickWindow* window READ window WRITE setWindow NOTIFY windowChanged)

public:
    static constexpr double minimumPanelWidth = 320;
    static constexpr double maximumPanelWidth = 720;
    static constexpr double ignoredChange = 0.1;

    explicit DictationStudySplitPaneState(QObject* parent = nullptr);
    ~DictationStudySplitPaneState() override;

    static double clampPanelWidth(double width, double max);
    // (slot width - 320) clamped to 320..720: a slot of 640 or more leaves the workspace 320.
    static double maxPanelWidthFor(double slotWidth);

    QObject* controllerObject() const;
    void setControllerObject(QObject* controller);
    void setController(DictationStudyController* controller);
    double slotWidth() const { return m_slotWidth; }
    void setSlotWidth(double width);
    QVariant visibilityOverride() const;
    void setVisibilityOverride(const QVariant& value);
    bool panelVisible() const;
    bool drawerMounted() const { return m_drawerMounted; }
    double maxPanelWidth() const { return maxPanelWidthFor(m_slotWidth); }
    // The width laid out: the width in use, clamped to the slot.
    double panelWidth() const { return clampPanelWidth(m_panelWidth, maxPanelWidth()); }
    double rawPanelWidth() const { return m_panelWidth; }
    double dragStartWidth() const { return m_dragStartWidth; }
    bool resizing() const { return m_resizing; }
    bool handleActive() const { return m_handleActive; }
    bool dark() const { return m_dark.value_or(false); }
    void setDark(bool dark);
    QQuickWindow* window() const { return m_window; }
    void setWindow(QQuickWindow* window);
    // Tests pace the frames themselves.
    void setFrameScheduler(std::shared_ptr<AppFrameScheduler> frames);
    bool ticking() const { return m_ticking; }

    Q_INVOKABLE void setHandleActive(bool active);
    Q_INVOKABLE void startResize();
    Q_INVOKABLE void updateResize(double dx);
    Q_INVOKABLE void finishResize(bool save);
    Q_INVOKABLE void cancelResize();
    // The slide ended; a hidden panel leaves the layout.
    Q_INVOKABLE void slideFinished();
    // Each frame while the drag runs.
    void flushPendingPanelWidth();

Q_SIGNALS:
    void controllerChanged();
    void geometryChanged();
    void visibilityChanged();
    void resizingChanged();
    void handleActiveChanged();
    void darkChanged();
    void windowChanged();

private:
    void syncFromController();
    void setPanelWidth(double width);
    void startTicker();
    void requestTick();

    QPointer<DictationStudyController> m_controller;
    QMetaObject::Connection m_controllerConnection;
    QPointer<QQuickWindow> m_window;
    std::shared_ptr<WindowFrameScheduler> m_windowFrames;
    std::shared_ptr<AppFrameScheduler> m_frames;
    // Dropped with the state: a late frame callback finds it gone.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    std::optional<bool> m_visibilityOverride;
    std::optional<bool> m_dark;
    std::optional<double> m_pendingWidth;
    double m_slotWidth = 0;
    double m_panelWidth = 460;
    double m_dragWidth = 0;
    double m_dragStartWidth = 0;
    bool m_drawerMounted = false;
    bool m_resizing = false;
    bool m_handleActive = false;
    bool m_ticking = false;
    bool m_tickRequested = false;
};

}  // namespace corvanta
