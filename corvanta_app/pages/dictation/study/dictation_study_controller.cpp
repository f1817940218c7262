/*
 * Opens, closes, resizes and redraws the study panel, choosing between a docked panel and a sheet
 * by the current media width. Panel fields live in the display settings, which the methods here
 * change, announce through signals and hand to the save callback. notifyStudyPanelChanged is the
 * shared redraw step: it drops the cached hosts and raises the revision, while changes of width or
 * a plain close only signal a new layout.
 */
#include "dictation_study_controller.h"

#include <QMetaObject>

#include "dictation_notes_view.h"
#include "pages/dictation/main_controller/state/dictation_state.h"
#include "pages/dictation/settings/dictation_page_settings_controller.h"
#include "theme_controller.h"

namespace corvanta {

DictationStudyController::DictationStudyController(Inputs inputs, QObject* parent)
    : QObject(parent), m_inputs(std::move(inputs)) {
    // Without settings from the caller the controller owns a default set, so the panel still has
    // fields to read and write. Settings passed in are borrowed and must outlive the controller.
    if (!m_inputs.display) {
        m_ownDisplay = std::make_unique<DictationPageDisplaySettings>();
        m_inputs.display = m_ownDisplay.get();
    }
    ThemeController* theme = m_inputs.theme ? m_inputs.theme : ThemeController::instance();
    // A new theme mode redraws the panel in its colours, whatever else changed.
    m_themeSubscription = QObject::connect(theme, &ThemeController::themeModeChanged, this, [this] {
        // Dropped here as well because notifyStudyPanelChanged returns early while the page is not
        // mounted, and hosts in the old colours would then stay cached.
        dropCachedHosts();
        notifyStudyPanelChanged();
    });
}

DictationStudyController::~DictationStudyController() {
    QObject::disconnect(m_themeSubscription);
}

void DictationStudyController::openStudyPanel(const std::function<void()>& narrowAction) {
    if (!wide()) {
        if (narrowAction) {
            narrowAction();
        }
        return;
    }
    runUpdate([this] {
        if (!m_inputs.display) {
            return;
        }
        // A plain toggle whatever tab is showing: with the panel open on tab 2 this hides it,
        // where openWordListPanel would move to tab 0. The tab is reset on opening only.
        if (m_inputs.display->showStudyPanel) {
            m_inputs.display->showStudyPanel = false;
        } else {
            m_inputs.display->showStudyPanel = true;
            m_inputs.display->studyPanelTab = 0;
        }
    });
    notifyStudyPanelChanged();
    save();
}

void DictationStudyController::openWordListPanel(const std::function<void()>& narrowAction) {
    if (!wide()) {
        if (narrowAction) {
            narrowAction();
        }
        return;
    }
    // Hides the panel only if the word list is what it shows. Open on tab 2 gives false, so the
    // panel stays and moves to tab 0; open on tab 0 gives true and it hides; a hidden panel opens
    // on tab 0.
    const bool showingWordList = showStudyPanel() && studyPanelTab() == 0;
    runUpdate([this, showingWordList] {
        if (!m_inputs.display) {
            return;
        }
        if (showingWordList) {
            m_inputs.display->showStudyPanel = false;
        } else {
            m_inputs.display->showStudyPanel = true;
            m_inputs.display->studyPanelTab = 0;
        }
    });
    notifyStudyPanelChanged();
    save();
}

void DictationStudyController::closeStudyPanel() {
    if (!mounted()) {
        return;
    }
    if (wide()) {
        // The revision and cached hosts are left alone, as hiding does not change what the panel
        // contains.
        runUpdate([this] {
            if (m_inputs.display) {
                m_inputs.display->showStudyPanel = false;
            }
        });
        Q_EMIT panelLayoutChanged();
        save();
        return;
    }
    // Only the sheet this controller opened: popping whatever route is on top could take the
    // dictation page itself when no sheet is open.
    if (QPointer<QObject> sheet = std::exchange(m_sheet, nullptr)) {
        // m_sheet was already cleared by the exchange, so a closing report sent during this call
        // finds nothing to reset and a repeated close does nothing. The call goes by name, so the
        // sheet must have an invokable close().
        QMetaObject::invokeMethod(sheet, "close");
    }
}

void DictationStudyController::dismissMobileStudyPanelForSectionSelection() {
    if (!wide()) {
        closeStudyPanel();
    }
}

// The selection is taken by value because the coroutine may suspend and outlive the caller's
// argument. The sheet is told to close before the section is applied; a docked panel stays open.
QCoro::Task<> DictationStudyController::selectSection(DictationSelection selection) {
    dismissMobileStudyPanelForSectionSelection();
    if (m_inputs.sections) {
        co_await m_inputs.sections->applySelection(std::move(selection), true, true, true);
    }
}

void DictationStudyController::notifyStudyPanelChanged() {
    if (!mounted() || m_disposed) {
        return;
    }
    // The hosts go before the signals, so a handler that rebuilds the panel at once cannot pick up
    // an old one.
    dropCachedHosts();
    ++m_revision;
    Q_EMIT studyPanelRevisionChanged();
    Q_EMIT panelLayoutChanged();
}

void DictationStudyController::chooseTab(int tab) {
    if (m_inputs.display) {
        m_inputs.display->studyPanelTab = tab;
    }
    notifyStudyPanelChanged();
    save();
}

void DictationStudyController::setStudyPanelWidth(double width, bool saveNow) {
    if (m_inputs.display) {
        m_inputs.display->studyPanelWidth = width;
    }
    // Only the layout is signalled: a new width needs no new contents, so repeated calls while
    // resizing keep the cached hosts.
    Q_EMIT panelLayoutChanged();
    if (saveNow) {
        save();
    }
}

void DictationStudyController::hidePanelBeforeRecording() {
    dismissMobileStudyPanelForSectionSelection();
    // The stored flag is cleared on a narrow window too, so the docked panel does not reappear
    // when the window widens. If it is already off, nothing is redrawn or saved.
    if (showStudyPanel() && m_inputs.display) {
        m_inputs.display->showStudyPanel = false;
        notifyStudyPanelChanged();
        save();
    }
}

void DictationStudyController::mobileSheetOpened(QObject* sheet) {
    m_sheet = sheet;
}

void DictationStudyController::mobileSheetClosed(QObject* sheet) {
    // The report counts only for the current sheet: if sheet A opens, then B, a late report from A
    // leaves B tracked.
    if (m_sheet == sheet) {
        m_sheet = nullptr;
    }
}

void DictationStudyController::dropCachedHosts() {
    // Only the references are cleared; the hosts are not deleted here.
    m_panelHost = nullptr;
    m_wordListHost = nullptr;
}

QVariantMap DictationStudyController::notesTab(int tab) const {
    if (!m_inputs.notes) {
        return {{QStringLiteral("empty"), true},
                {QStringLiteral("emptyTextKey"), QStringLiteral("study.no.current.word")}};
    }
    // Tab 3 is the classmates' tab, and any other number gets the learner's note.
    const DictationNotesTab notes =
        tab == 3 ? m_inputs.notes->classmateNotesTab() : m_inputs.notes->learningNotesTab();
    return {{QStringLiteral("empty"), notes.empty},
            {QStringLiteral("emptyTextKey"), notes.emptyTextKey},
            {QStringLiteral("viewKey"), notes.viewKey},
            {QStringLiteral("word"), notes.word},
            {QStringLiteral("translation"), notes.translation},
            {QStringLiteral("user"), notes.user ? QVariant::fromValue(*notes.user) : QVariant()}};
}

void DictationStudyController::noteSaved() const {
    if (m_inputs.notes) {
        m_inputs.notes->noteSaved();
    }
}

void DictationStudyController::setSessionGetter(std::function<QObject*()> session) {
    m_session = std::move(session);
}

// Safe to repeat. Afterwards theme changes no longer reach the controller and
// notifyStudyPanelChanged does nothing.
void DictationStudyController::dispose() {
    if (m_disposed) {
        return;
    }
    m_disposed = true;
    QObject::disconnect(m_themeSubscription);
    dropCachedHosts();
}

int DictationStudyController::studyPanelTab() const {
    return m_inputs.display ? m_inputs.display->studyPanelTab : 0;
}

bool DictationStudyController::showStudyPanel() const {
    return m_inputs.display && m_inputs.display->showStudyPanel;
}

double DictationStudyController::studyPanelWidth() const {
    return m_inputs.display ? m_inputs.display->studyPanelWidth : 460.0;
}

double DictationStudyController::mediaWidth() const {
    // A supplied getter wins over the stored width. The result decides `wide`: 600 docks the
    // panel, 599 uses the sheet.
    return m_inputs.mediaWidth ? m_inputs.mediaWidth() : m_mediaWidth;
}

void DictationStudyController::setMediaWidth(double width) {
    if (width == m_mediaWidth) {
        return;
    }
    m_mediaWidth = width;
    Q_EMIT mediaWidthChanged();
}

// Defined here because the conversion to QObject needs the full DictationState type, which the
// header only declares.
QObject* DictationStudyController::stateObject() const {
    return m_inputs.state;
}

void DictationStudyController::runUpdate(const std::function<void()>& change) {
    // With a runner set, the runner decides whether the change is applied; without one, it is
    // applied only while the page is mounted. The layout signal follows in either case.
    if (m_inputs.updateRunner) {
        m_inputs.updateRunner(change);
    } else if (mounted()) {
        change();
    }
    Q_EMIT panelLayoutChanged();
}

void DictationStudyController::save() {
    if (m_inputs.save) {
        m_inputs.save();
    }
}

}  // namespace corvanta
