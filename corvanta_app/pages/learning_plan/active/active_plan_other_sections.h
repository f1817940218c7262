#pragma once

#include <QtQml/qqmlregistration.h>
#include <QPointer>
#include <QString>

#include "pages/dictation/navigator/dictation_word_list_host.h"

namespace corvanta {

class AppProcessingController;
class LearningPlanPageController;

// The other-sections button's side of the section panel: the current plan book and the plan
// page's eight section actions. Each action first asks to close the popup or sheet (which takes
// the panel with it), then runs on the plan page with `context` for its messages and pages.
class ActivePlanOtherSectionsState : public DictationWordListHost {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* pageController READ pageController WRITE setPageController NOTIFY
                   configurationChanged)
    Q_PROPERTY(QString bookId READ bookId WRITE setBookId NOTIFY configurationChanged)
    Q_PROPERTY(QObject* context READ context WRITE setContext NOTIFY configurationChanged)

public:
    explicit ActivePlanOtherSectionsState(QObject* parent = nullptr);
    ~ActivePlanOtherSectionsState() override;

    QObject* pageController() const;
    void setPageController(QObject* controller);
    QString bookId() const { return m_bookId; }
    void setBookId(const QString& id);
    QObject* context() const { return m_context; }
    void setContext(QObject* context);
    // Tests: the overlay of the audio export's progress (the app's one unless set).
    void setProcessingController(AppProcessingController* processing) { m_processing = processing; }

    DictationWordListConfiguration configuration() const override;

Q_SIGNALS:
    // Before any action runs: the popup or sheet closes first.
    void closeRequested();

private:
    using SectionAction = QCoro::Task<> (LearningPlanPageController::*)(QObject*,
                                                                       DictationSelection);
    static QCoro::Task<> runSectionAction(QPointer<ActivePlanOtherSectionsState> self,
                                          SectionAction action, DictationSelection selection);
    static QCoro::Task<> runWrongWordsExport(QPointer<ActivePlanOtherSectionsState> self,
                                             DictationWrongWordsExportRequest request);
    DictationSelectionCallback forward(SectionAction action) const;

    QPointer<LearningPlanPageController> m_pageController;
    QString m_bookId;
    QPointer<QObject> m_context;
    AppProcessingController* m_processing = nullptr;
};

}  // namespace corvanta
