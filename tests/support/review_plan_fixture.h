#pragma once

#include <QDateTime>
#include <QStringList>
#include <QTimeZone>

#include <memory>
#include <vector>

#include "services/review_plan/review_plan_service.h"
#include "task_gate.h"

namespace corvanta::testing {

// The review plan's store in memory: it records every save and applies it, and can hold each
// read at a gate until the test lets it through.
class FakeReviewPlanStorage : public ReviewPlanStorage {
public:
    Json data = Json::object();
    std::vector<Json> saves;
    std::vector<bool> saveNotifies;
    QList<QPair<QString, QString>> bookLabels;
    bool bookIndexFails = false;
    test::TaskGate* readGate = nullptr;
    int reads = 0;

    QCoro::Task<std::shared_ptr<const Json>> readCorpusData() override {
        ++reads;
        if (readGate) {
            auto wait = readGate->wait();
            co_await wait;
        }
        co_return std::make_shared<const Json>(data);
    }
    QCoro::Task<bool> saveFields(ReviewPlanFields shared, bool notifyCloudSync) override {
        Json fields = Json::object();
        fields["review_data"] = *shared.reviewData;
        fields["review_corpus"] = *shared.reviewCorpus;
        saves.push_back(fields);
        saveNotifies.push_back(notifyCloudSync);
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            data[it.key()] = it.value();
        }
        co_return true;
    }
    QCoro::Task<QList<QPair<QString, QString>>> readBookIndexLabels() override {
        if (bookIndexFails) {
            throw std::runtime_error("book index unreadable");
        }
        // Returned as a copy: co_return moves from an lvalue.
        QList<QPair<QString, QString>> labels = bookLabels;
        co_return labels;
    }
};

// Interface texts as their keys, arguments in brackets: what a rebuild writes shows its keys.
inline QString reviewPlanKeyText(const QString& key, const QStringList& args) {
    return args.isEmpty() ? key : key + QLatin1Char('(') + args.join(QLatin1Char(',')) + QLatin1Char(')');
}

// A service over a fake store, a clock the test moves and key texts.
struct ReviewPlanFixture {
    std::shared_ptr<FakeReviewPlanStorage> storage = std::make_shared<FakeReviewPlanStorage>();
    std::shared_ptr<QDateTime> now =
        std::make_shared<QDateTime>(QDate(2024, 3, 10), QTime(12, 0), Qt::LocalTime);

    ReviewPlanService service() const {
        return ReviewPlanService(storage, [now = now] { return *now; }, reviewPlanKeyText);
    }
    qint64 second() const { return now->toSecsSinceEpoch(); }
    void setNow(const QDate& date, const QTime& time = QTime(12, 0)) {
        *now = QDateTime(date, time, Qt::LocalTime);
    }
};

}  // namespace corvanta::testing
