#pragma once

#include "services/practice_data/practice_data_files.h"

#include <QStringList>

#include <qcoro/qcorotimer.h>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace corvanta::testing {

// The app file store, recording every key it is asked for, with writes that a test can fail
// or hold back.
class RecordingFiles : public PracticeDataFiles {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override {
        ++reads[key];
        if (holdNextReadOf && key == *holdNextReadOf) {
            holdNextReadOf.reset();
            readHeld = true;
            while (readHeld) {
                co_await QCoro::sleepFor(std::chrono::milliseconds(2));
            }
        }
        co_return co_await PracticeDataFiles::read(std::move(key));
    }
    QCoro::Task<bool> write(QString key, QString text) override {
        while (holdWrites) {
            co_await QCoro::sleepFor(std::chrono::milliseconds(2));
        }
        writes.append(key);
        if (beforeWrite) {
            beforeWrite(key);
        }
        if (failWrite && failWrite(key)) {
            co_return false;
        }
        co_return co_await PracticeDataFiles::write(std::move(key), std::move(text));
    }

    // Models the file store's batch: a failed write of the part that lands together changes
    // nothing; a later one ends the batch there.
    QCoro::Task<qsizetype> apply(std::vector<AppFileChange> changes, qsizetype together) override {
        while (holdWrites) {
            co_await QCoro::sleepFor(std::chrono::milliseconds(2));
        }
        ++batches;
        qsizetype writable = static_cast<qsizetype>(changes.size());
        for (qsizetype i = 0; i < writable; ++i) {
            const AppFileChange& change = changes[static_cast<std::size_t>(i)];
            if (!change.text) {
                continue;
            }
            writes.append(change.key);
            if (beforeWrite) {
                beforeWrite(change.key);
            }
            if (failWrite && failWrite(change.key)) {
                writable = i;
            }
        }
        if (writable < together) {
            co_return 0;
        }
        changes.resize(static_cast<std::size_t>(writable));
        co_return co_await PracticeDataFiles::apply(std::move(changes), together);
    }

    std::map<QString, int> reads;
    QStringList writes;
    int batches = 0;
    bool holdWrites = false;
    // The next read of this key waits, with `readHeld` set, until the test clears `readHeld`.
    std::optional<QString> holdNextReadOf;
    bool readHeld = false;
    std::function<bool(const QString&)> failWrite;
    std::function<void(const QString&)> beforeWrite;
};

}  // namespace corvanta::testing
