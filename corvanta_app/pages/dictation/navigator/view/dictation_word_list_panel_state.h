#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

#include <optional>

#include "pages/dictation/navigator/dictation_word_list_controller.h"
#include "pages/dictation/navigator/dictation_word_list_host.h"
#include "router/app_route_observer.h"

namespace corvanta {

class DictationStudyController;
class DictationStudyViewExtension;

// The word-list tab's state: it takes the running dictation's values and actions from the study
// controller, keeps one navigator controller per session (so expansion and ticks outlive the
// tab's rebuilds), cancels page operations on every navigation and turns the controller's
// groups into what the panel draws.
class DictationWordListPanelState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* study READ study WRITE setStudy NOTIFY studyChanged)
    Q_PROPERTY(QObject* extension READ extension WRITE setExtension NOTIFY studyChanged)
    // A host other than the study panel (a DictationWordListHost); it gives the configuration.
    Q_PROPERTY(QObject* host READ host WRITE setHost NOTIFY hostChanged)
    Q_PROPERTY(QString corpusName READ corpusName NOTIFY changed)
    Q_PROPERTY(Status status READ status NOTIFY changed)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
    Q_PROPERTY(QString headerText READ headerText NOTIFY changed)
    Q_PROPERTY(QVariantList chapterItems READ chapterItems NOTIFY changed)
    Q_PROPERTY(QStringList expandedKeys READ expandedKeys NOTIFY changed)
    Q_PROPERTY(bool exportVisible READ exportVisible NOTIFY changed)
    Q_PROPERTY(bool exportBusy READ exportBusy NOTIFY changed)
    Q_PROPERTY(bool recordOffered READ recordOffered NOTIFY changed)
    Q_PROPERTY(bool scrollable READ scrollable NOTIFY changed)

public:
    enum class Status { Loading, Empty, Book };
    Q_ENUM(Status)

    explicit DictationWordListPanelState(QObject* parent = nullptr);
    ~DictationWordListPanelState() override;

    QObject* study() const;
    void setStudy(QObject* study);
    QObject* extension() const;
    void setExtension(QObject* extension);
    QObject* host() const;
    void setHost(QObject* host);
    QString corpusName() const { return m_configuration.corpusName; }
    // For hosts without a study controller (and tests): the configuration and environment.
    void setConfiguration(const DictationWordListConfiguration& configuration,
                          DictationWordListEnvironment environment = {});
    DictationWordListController* controller() const { return m_controller; }

    Status status() const { return m_status; }
    QString emptyText() const { return m_emptyText; }
    QString headerText() const { return m_headerText; }
    QVariantList chapterItems() const { return m_chapterItems; }
    QStringList expandedKeys() const;
    bool exportVisible() const;
    bool exportBusy() const;
    bool recordOffered() const;
    bool scrollable() const { return m_configuration.scrollable; }

    // One map per section of the chapter: "key", "id", "chapterIndex", "testIndex", "name",
    // "running", "wordsText", "recordText", "rateText", "ticked", "loading", "practiceLabel".
    Q_INVOKABLE QVariantList rows(int chapterIndex) const;
    Q_INVOKABLE void toggleChapter(const QString& key);
    Q_INVOKABLE void toggleSection(int chapterIndex, int testIndex);
    // "practice", "listen", "wordCardStudy", "edit", "recordSection", "clear", "export",
    // "import".
    Q_INVOKABLE void runAction(int chapterIndex, int testIndex, const QString& action);
    // "audio" or "pdf".
    Q_INVOKABLE void exportWrongWords(const QString& action);

    static QString rateText(double percent);

Q_SIGNALS:
    void studyChanged();
    void hostChanged();
    void changed();
    // An error toast for the load error, once per error text.
    void loadErrorShown(const QString& text);

private:
    void attach();
    DictationWordListConfiguration configurationFromStudy() const;
    void refresh();
    std::optional<DictationCorpusGroup> shownGroup() const;
    std::optional<std::pair<DictationChapterEntry, DictationTestEntry>> find(int chapterIndex,
                                                                            int testIndex) const;
    void notifyLoadError(const QString& text);

    QPointer<DictationStudyController> m_study;
    QPointer<DictationStudyViewExtension> m_extension;
    QPointer<DictationWordListHost> m_host;
    QMetaObject::Connection m_hostConnection;
    QPointer<DictationWordListController> m_controller;
    bool m_ownsController = false;
    DictationWordListConfiguration m_configuration;
    AppRouteObserver::ListenerId m_navigationListener = 0;
    QMetaObject::Connection m_controllerConnection;
    QMetaObject::Connection m_revisionConnection;
    Status m_status = Status::Loading;
    QString m_emptyText;
    QString m_headerText;
    QVariantList m_chapterItems;
    QList<DictationCorpusGroup> m_groups;
    QString m_lastLoadError;
    int m_shownLoadRevision = -1;
};

}  // namespace corvanta
