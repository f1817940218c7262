#pragma once

#include <QtQml/qqmlregistration.h>
#include <QVariantList>

#include <qcoro/qcorotask.h>

#include <memory>

#include "models/dictation_catalog.h"
#include "pages/learning_plan/shared/learning_plan_page_model.h"

namespace corvanta {

class DictationCorpusLoader;

// The book detail: the chapters of the plan page's detail book from the first source that has
// them, reloaded when the plan's data revision moves, and the tap on a section.
class BookDetailPageModel : public LearningPlanPageModel {
    Q_OBJECT
    QML_ELEMENT
    // "idle" until the first load starts, then "loading", "failed", "empty" or "ready".
    Q_PROPERTY(QString state READ state NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QString headerText READ headerText NOTIFY changed)
    Q_PROPERTY(QVariantList chapters READ chapters NOTIFY changed)

public:
    explicit BookDetailPageModel(QObject* parent = nullptr);
    ~BookDetailPageModel() override;

    QString state() const { return m_state; }
    QString errorText() const { return m_errorText; }
    QString headerText() const;
    // Each: index, name, sections [{name, accuracy, recordTime, counts, sectionIndex}].
    QVariantList chapters() const;

    // Starts the load unless one is pending; the page calls it once its entrance has ended.
    Q_INVOKABLE void start();
    Q_INVOKABLE void reload();
    Q_INVOKABLE void openSection(int chapterIndex, int sectionIndex, QObject* context);

protected:
    void pageControllerReplaced() override;

private:
    void followPlanRevision();
    const DictationCorpusGroup* shownGroup() const;
    QCoro::Task<> runLoad(quint64 generation);

    std::unique_ptr<DictationCorpusLoader> m_loader;
    QString m_bookId;
    QString m_state = QStringLiteral("idle");
    QString m_errorText;
    QList<DictationCorpusGroup> m_groups;
    quint64 m_generation = 0;
    int m_seenRevision = 0;
};

}  // namespace corvanta
