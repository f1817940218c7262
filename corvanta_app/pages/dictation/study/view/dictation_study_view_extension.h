#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include "models/dictation_selection.h"
#include "pages/dictation/study/dictation_study_requests.h"

class QQmlComponent;
class QQuickItem;

namespace corvanta {

class DictationStudyController;

// The study pane's actions on the study controller: the sheet of narrow windows and the
// section actions of the word-list tab.
class DictationStudyViewExtension : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* controller READ controllerObject WRITE setControllerObject NOTIFY
                   controllerChanged)

public:
    explicit DictationStudyViewExtension(QObject* parent = nullptr);

    QObject* controllerObject() const;
    void setControllerObject(QObject* controller);
    void setController(DictationStudyController* controller);

    // Shows `panel` in the app's modal bottom sheet over `context`'s window; a tab of 0..5 is
    // chosen and saved first, -1 keeps the stored tab. The panel body reports the sheet to the
    // controller, which closes only that sheet.
    Q_INVOKABLE void openMobileStudyPanel(QQuickItem* context, QQmlComponent* panel,
                                          int initialTab);
    QCoro::Task<> showMobileStudyPanel(QQuickItem* context, QQmlComponent* panel,
                                       int initialTab);

    // The word-list tab's section actions.
    QCoro::Task<> listenToSection(DictationSelection selection);
    QCoro::Task<> openWordsCard(DictationSelection selection);
    QCoro::Task<> recordSection(DictationSelection selection);
    // The words the words card shows: copies numbered 0, 1, 2, ... in section order.
    static QList<WordData> wordsCardWords(const TestData& test);

Q_SIGNALS:
    void controllerChanged();

private:
    QPointer<DictationStudyController> m_controller;
};

}  // namespace corvanta
