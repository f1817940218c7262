#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QVariantList>

class QQmlEngine;
class QJSEngine;

namespace corvanta {

// What the review plan's word list panel derives from its words and action. In QML:
// ReviewPlanWordListRules.matching(words, search).
class ReviewPlanWordListRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static ReviewPlanWordListRules* create(QQmlEngine*, QJSEngine*);

    // The word maps whose lower-cased "word", "trans_str" or "phonetic" holds the search text.
    Q_INVOKABLE static QVariantList matching(const QVariantList& words, const QString& search);
    // The action button's text: the label, a space and the number ticked.
    Q_INVOKABLE static QString actionText(const QString& label, int tickedCount);

private:
    ReviewPlanWordListRules() = default;
};

}  // namespace corvanta
