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

    // The word maps whose "word", "trans_str" and "phonetic", joined by spaces and lower-cased,
    // hold the trimmed, lower-cased search text; all of them for a blank search.
    Q_INVOKABLE static QVariantList matching(const QVariantList& words, const QString& search);
    // "id:" and the trimmed id, or "word:" and the word when the id is blank.
    Q_INVOKABLE static QString rowKey(const QVariantMap& word);
    // The restore look belongs to an action whose label holds the restore action's text (in
    // any letter case).
    Q_INVOKABLE static bool isRestoreLabel(const QString& label);
    // The action button's text: the label, a space and the number ticked.
    Q_INVOKABLE static QString actionText(const QString& label, int tickedCount);

private:
    ReviewPlanWordListRules() = default;
};

}  // namespace corvanta
