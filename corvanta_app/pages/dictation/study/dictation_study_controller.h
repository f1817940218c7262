#pragma once

#include <QObject>
#include <QPointer>
#include <QVariantMap>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

#include "models/dictation_selection.h"
#include "pages/dictation/main_controller/state/dictation_session_collaborators.h"

namespace corvanta {

class DictationNotesView;
class DictationState;
class ThemeController;
struct DictationPageDisplaySettings;

// Runs the study side panel of one session: docked beside the practice area on a wide window,
// a sheet over it on a narrow one. The panel's visibility, width and tab are the settings
// controller's; the controller keeps the panel revision, the sheet it opened and the cached hosts.
class DictationStudyController : public QObject, public DictationStudyControllerApi {
    Q_OBJECT
    Q_PROPERTY(int studyPanelRevision READ studyPanelRevision NOTIFY studyPanelRevisionChanged)
    Q_PROPERTY(int studyPanelTab READ studyPanelTab NOTIFY studyPanelRevisionChanged)
    Q_PROPERTY(bool showStudyPanel READ showStudyPanel NOTIFY panelLayoutChanged)
    Q_PROPERTY(double studyPanelWidth READ studyPanelWidth NOTIFY panelLayoutChanged)
    Q_PROPERTY(double mediaWidth READ mediaWidth WRITE setMediaWidth NOTIFY mediaWidthChanged)
    Q_PROPERTY(bool wide READ wide NOTIFY mediaWidthChanged)
    Q_PROPERTY(QObject* session READ session CONSTANT)
    Q_PROPERTY(QObject* state READ stateObject CONSTANT)
    // The section controller, whose word-list revision redraws the word-list and summary tabs.
    Q_PROPERTY(QObject* sectionController READ sectionControllerObject CONSTANT)
    Q_PROPERTY(QObject* wrongWordsController READ wrongWordsController CONSTANT)

public:
    // At this media width and above the panel docks.
    static constexpr double wideWidth = 600;

    struct Inputs {
        std::function<bool()> mounted;
        // Runs a change through the page update; does nothing once the page is gone.
        std::function<void(std::function<void()>)> updateRunner;
        DictationState* state = nullptr;
        DictationPlaybackControllerApi* playback = nullptr;
        PracticeModeApi* mode = nullptr;
        DictationSectionControllerApi* sections = nullptr;
        const DictationNotesView* notes = nullptr;
        // The wrong-words summary behind the summary tab.
        QObject* wrongWords = nullptr;
        // The settings controller's panel fields and its save; the write is queued, not awaited.
        DictationPageDisplaySettings* display = nullptr;
        std::function<void()> save;
        // The media width at the time of a call; the last setMediaWidth value when unset.
        std::function<double()> mediaWidth;
        // The theme-mode notifier; the app's theme controller when unset.
        ThemeController* theme = nullptr;
    };

    explicit DictationStudyController(Inputs inputs, QObject* parent = nullptr);
    ~DictationStudyController() override;

    // The narrow actions open the sheet; a wide window toggles the docked panel.
    void openStudyPanel(const std::function<void()>& narrowAction);
    void openWordListPanel(const std::function<void()>& narrowAction);
    Q_INVOKABLE void closeStudyPanel();
    void dismissMobileStudyPanelForSectionSelection();
    QCoro::Task<> selectSection(DictationSelection selection);
    Q_INVOKABLE void notifyStudyPanelChanged() override;

    // Tab bar and sheet calls: set the tab directly (not through the page update), redraw, save.
    Q_INVOKABLE void chooseTab(int tab);
    // The notes tab's editor saved or deleted the note of the current word.
    Q_INVOKABLE void noteSaved() const;
    // Written at the end of a drag; saved only when `save` is set.
    Q_INVOKABLE void setStudyPanelWidth(double width, bool save);
    // The record-section dialog's before-recording callback.
    void hidePanelBeforeRecording();

    // The one sheet `openMobileStudyPanel` opened: `closeStudyPanel` on a narrow window closes
    // it (through its `close()`) and nothing else. The sheet reports its closing.
    Q_INVOKABLE void mobileSheetOpened(QObject* sheet);
    Q_INVOKABLE void mobileSheetClosed(QObject* sheet);
    bool mobileSheetOpen() const { return !m_sheet.isNull(); }

    // The cached hosts, so a page rebuild reuses them; dropped on every redraw.
    Q_INVOKABLE QObject* cachedPanelHost() const { return m_panelHost; }
    Q_INVOKABLE void cachePanelHost(QObject* host) { m_panelHost = host; }
    Q_INVOKABLE QObject* cachedWordListHost() const { return m_wordListHost; }
    Q_INVOKABLE void cacheWordListHost(QObject* host) { m_wordListHost = host; }
    Q_INVOKABLE void dropCachedHosts();

    // The notes tabs (2: learner's note, 3: classmates' notes): empty, emptyTextKey, viewKey,
    // word and translation.
    Q_INVOKABLE QVariantMap notesTab(int tab) const;

    void setSessionGetter(std::function<QObject*()> session) override;
    QObject* session() const { return m_session ? m_session() : nullptr; }
    bool mounted() const { return m_inputs.mounted && m_inputs.mounted(); }
    void dispose() override;

    int studyPanelRevision() const { return m_revision; }
    int studyPanelTab() const;
    bool showStudyPanel() const;
    double studyPanelWidth() const;
    double mediaWidth() const;
    void setMediaWidth(double width);
    bool wide() const { return mediaWidth() >= wideWidth; }
    DictationState* state() const { return m_inputs.state; }
    QObject* stateObject() const;
    QObject* sectionControllerObject() const { return dynamic_cast<QObject*>(m_inputs.sections); }
    QObject* wrongWordsController() const { return m_inputs.wrongWords; }
    DictationPlaybackControllerApi* playback() const { return m_inputs.playback; }
    PracticeModeApi* mode() const { return m_inputs.mode; }
    DictationSectionControllerApi* sections() const { return m_inputs.sections; }

Q_SIGNALS:
    void studyPanelRevisionChanged();
    void panelLayoutChanged();
    void mediaWidthChanged();

private:
    void runUpdate(const std::function<void()>& change);
    void save();

    Inputs m_inputs;
    // The panel fields when the session has no settings controller of its own (a test's).
    std::unique_ptr<DictationPageDisplaySettings> m_ownDisplay;
    std::function<QObject*()> m_session;
    QPointer<QObject> m_sheet;
    QPointer<QObject> m_panelHost;
    QPointer<QObject> m_wordListHost;
    QMetaObject::Connection m_themeSubscription;
    double m_mediaWidth = 1280;
    int m_revision = 0;
    bool m_disposed = false;
};

}  // namespace corvanta
