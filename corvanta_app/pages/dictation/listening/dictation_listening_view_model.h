/*
 * Declares the QML element behind the listen-only view. Apart from scope, its properties share the
 * changed signal, so any update makes QML read them again, and the private helpers supply the
 * values they have in common. The invokable methods carry the view's input back, and
 * scrollRequested is a separate request because a scroll is an event rather than a value. Page
 * data stays with the scope, while this class keeps the display flags, the drag and the
 * favourites.
 */
#pragma once

#include "listening_rules.h"
#include "pages/dictation/page/dictation_page_scope.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QVariantList>

#include <optional>

namespace corvanta {

// The header needs just a pointer to this type, so the full definition is left to the .cpp file.
class DictationSessionController;

// The listen-only view's state and what it shows, worked out from the page scope's session: the
// word list with its details, the slider, the display flags and the study-panel hold.
class DictationListeningViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(corvanta::DictationPageScope* scope READ scope WRITE setScope NOTIFY scopeChanged)
    Q_PROPERTY(bool empty READ empty NOTIFY changed)
    Q_PROPERTY(int wordCount READ wordCount NOTIFY changed)
    Q_PROPERTY(int effectiveIndex READ effectiveIndex NOTIFY changed)
    Q_PROPERTY(double sliderValue READ sliderValue NOTIFY changed)
    Q_PROPERTY(int positionNumber READ positionNumber NOTIFY changed)
    Q_PROPERTY(bool sliderEnabled READ sliderEnabled NOTIFY changed)
    Q_PROPERTY(bool dragging READ dragging NOTIFY changed)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(QVariantMap currentRow READ currentRow NOTIFY changed)
    Q_PROPERTY(QVariantList sectionTags READ sectionTags NOTIFY changed)
    Q_PROPERTY(QVariantList metadata READ metadata NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(bool currentMastered READ currentMastered NOTIFY changed)
    Q_PROPERTY(bool currentFavorited READ currentFavorited NOTIFY changed)
    Q_PROPERTY(QString imageSource READ imageSource NOTIFY changed)
    Q_PROPERTY(QStringList imageSources READ imageSources NOTIFY changed)
    Q_PROPERTY(bool flowRunning READ flowRunning NOTIFY changed)
    Q_PROPERTY(bool wordListVisible READ wordListVisible NOTIFY changed)
    Q_PROPERTY(bool mobileTurntableVisible READ mobileTurntableVisible NOTIFY changed)
    Q_PROPERTY(bool desktopTurntableVisible READ desktopTurntableVisible NOTIFY changed)
    Q_PROPERTY(bool desktopPanelsEnabled READ desktopPanelsEnabled NOTIFY changed)
    // The wide layout's study panel: held closed until the learner first asks for the word list.
    Q_PROPERTY(bool studyPanelOpen READ studyPanelOpen NOTIFY changed)
    Q_PROPERTY(int revision READ revision NOTIFY changed)

public:
    explicit DictationListeningViewModel(QObject* parent = nullptr);

    DictationPageScope* scope() const { return m_scope; }
    void setScope(DictationPageScope* scope);

    bool empty() const;
    int wordCount() const;
    int effectiveIndex() const;
    // This and the next two getters each call slider() anew, so they agree as long as neither the
    // state nor the drag changes in between.
    double sliderValue() const { return slider().value; }
    int positionNumber() const { return slider().number; }
    bool sliderEnabled() const { return slider().enabled; }
    // True from the first handleProgressChanged() until handleProgressReleased().
    bool dragging() const { return m_dragProgress.has_value(); }
    QVariantList rows() const;
    QVariantMap currentRow() const;
    QVariantList sectionTags() const;
    QVariantList metadata() const;
    QString title() const;
    bool currentMastered() const;
    bool currentFavorited() const;
    QString imageSource() const;
    QStringList imageSources() const;
    bool flowRunning() const;
    bool wordListVisible() const { return m_wordListVisible; }
    bool mobileTurntableVisible() const { return m_mobileTurntableVisible; }
    bool desktopTurntableVisible() const { return m_desktopTurntableVisible; }
    bool desktopPanelsEnabled() const { return m_desktopPanelsEnabled; }
    bool studyPanelOpen() const;
    int revision() const { return m_revision; }
    // Not a property; QML gets the same answer through the "visible" entry of sectionTags.
    bool sectionVisible(ListeningSection section) const { return m_visibleSections.contains(section); }

    // The slider moved: shows the word under it and plays nothing.
    Q_INVOKABLE void handleProgressChanged(double value);
    // The slider was let go: jumps there and plays.
    Q_INVOKABLE void handleProgressReleased(double value);
    Q_INVOKABLE void jumpToRow(int index);
    Q_INVOKABLE void toggleSection(const QString& member);
    Q_INVOKABLE void enableDesktopPanels();
    Q_INVOKABLE void showPlaylist(bool wide);
    Q_INVOKABLE void toggleMastery();
    Q_INVOKABLE void toggleFavorite();
    Q_INVOKABLE void toggleWordList();
    Q_INVOKABLE void toggleMobileTurntable();
    Q_INVOKABLE void toggleDesktopTurntable();
    Q_INVOKABLE void showWordList();
    Q_INVOKABLE void tapDefaultImage();

    // Tests pick the example themselves.
    void setExamplePick(ListeningExampleChoice::Pick pick);

Q_SIGNALS:
    void scopeChanged();
    void changed();
    // The word list brings `index` into view.
    void scrollRequested(int index, bool smooth);

private:
    // Null without a scope, so callers test the result before they use it.
    DictationSessionController* session() const;
    ListeningSliderPosition slider() const;
    QVariantMap rowFor(const WordData& word, bool current) const;
    std::optional<QString> exampleFor(const WordData& word) const;
    bool articleSection() const;
    // Has to run whenever the scope may hold another session; otherwise the connections would stay
    // on the old one.
    void attachSession();
    // Emits changed() and also counts up revision.
    void raise();

    // Not owned. It turns null when the scope is destroyed, which is why the getters test it on
    // each call.
    QPointer<DictationPageScope> m_scope;
    // Kept as a plain QObject because it serves just to recognise a change of session.
    QPointer<QObject> m_lastSession;
    // Holds the connections to the session's state and examples, so they can be dropped together;
    // the scope's own connections are not in it.
    QList<QMetaObject::Connection> m_connections;
    // The four sections start visible, and the learner's choice carries over to the next session.
    QSet<ListeningSection> m_visibleSections{ListeningSection::phonetic, ListeningSection::meaning,
                                             ListeningSection::example, ListeningSection::wrong};
    // Set and cleared together with m_dragIndex. This one keeps the slider's raw value, the other
    // the word index it maps to.
    std::optional<double> m_dragProgress;
    std::optional<int> m_dragIndex;
    // Mutable because the const getters for rows reach it through exampleFor().
    mutable ListeningExampleChoice m_example;
    // Trimmed, lower-case words, kept for the life of this object and not saved here.
    QSet<QString> m_favoritedWords;
    // Keeps its value across sessions, unlike the three flags below.
    bool m_wordListVisible = false;
    // The defaults of this flag and the next two match what attachSession() sets for a new
    // session; change them in both places.
    bool m_mobileTurntableVisible = true;
    bool m_desktopTurntableVisible = false;
    bool m_desktopPanelsEnabled = false;
    // Counts calls of raise(), not each changed(): a slider move, for example, leaves it as it is.
    int m_revision = 0;
};

}  // namespace corvanta
