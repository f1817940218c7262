#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>

#include "services/utils/json.h"
#include "services/utils/shared_json.h"

namespace corvanta {

// "review_data" and "review_corpus" as a save hands them over, shared with the state that holds
// them: a heavy learner's plan is larger than the practice data it comes from.
struct ReviewPlanFields {
    SharedJson reviewData;
    SharedJson reviewCorpus;
};

// What the review plan reads and writes: the account's practice data and the book-index
// labels. The default is the practice data store and the book-index metadata cache; tests
// replace it.
class ReviewPlanStorage {
public:
    virtual ~ReviewPlanStorage() = default;

    // The whole practice data, or nullptr when nothing is stored.
    virtual QCoro::Task<std::shared_ptr<const Json>> readCorpusData();
    // "review_data" and "review_corpus" as one local change with the practice-data notice.
    virtual QCoro::Task<bool> saveFields(ReviewPlanFields fields, bool notifyCloudSync);
    // Each cached book's name with its label in the interface locale. May fail.
    virtual QCoro::Task<QList<QPair<QString, QString>>> readBookIndexLabels();
};

}  // namespace corvanta
