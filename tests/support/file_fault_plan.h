#pragma once

// Faults for the one file-writing layer (file_writes.h): rules that make a step fail the way a
// full disk, a read-only folder or a refused rename does, at the Nth matching call or for every
// path that contains a text. Installed for its lifetime.
#include <QByteArray>
#include <QString>

#include <cerrno>
#include <map>
#include <mutex>
#include <vector>

#include "file_writes.h"

namespace corvanta::testing {

using file_writes::FileStep;

struct FileFaultRule {
    FileStep step = FileStep::Write;
    // Only paths containing this text; empty matches every path.
    QByteArray pathContains;
    int error = ENOSPC;
    // For a write: bytes that reach the file first (with no error: a short write).
    qsizetype partialBytes = -1;
    // Matching calls let through before the first fault.
    int skip = 0;
    // Faults given before the rule retires itself; -1 for as long as it is installed.
    int times = -1;
};

class FileFaultPlan final : public file_writes::FileFaultHook {
public:
    FileFaultPlan() { file_writes::setFileFaultHook(this); }
    explicit FileFaultPlan(std::vector<FileFaultRule> rules) : FileFaultPlan() {
        m_rules = std::move(rules);
    }
    ~FileFaultPlan() override { file_writes::setFileFaultHook(nullptr); }
    FileFaultPlan(const FileFaultPlan&) = delete;
    FileFaultPlan& operator=(const FileFaultPlan&) = delete;

    void add(FileFaultRule rule) {
        std::lock_guard lock(m_mutex);
        m_rules.push_back(std::move(rule));
    }
    // The disk is well again; the counts stay.
    void clear() {
        std::lock_guard lock(m_mutex);
        m_rules.clear();
    }
    int faultsGiven() const {
        std::lock_guard lock(m_mutex);
        return m_given;
    }
    int calls(FileStep step) const {
        std::lock_guard lock(m_mutex);
        const auto it = m_calls.find(step);
        return it == m_calls.end() ? 0 : it->second;
    }

    file_writes::InjectedFault at(FileStep step, const QByteArray& path) override {
        std::lock_guard lock(m_mutex);
        ++m_calls[step];
        for (FileFaultRule& rule : m_rules) {
            if (rule.step != step || rule.times == 0 ||
                (!rule.pathContains.isEmpty() && !path.contains(rule.pathContains))) {
                continue;
            }
            if (rule.skip > 0) {
                --rule.skip;
                continue;
            }
            if (rule.times > 0) {
                --rule.times;
            }
            ++m_given;
            return {rule.error, rule.partialBytes};
        }
        return {};
    }

private:
    mutable std::mutex m_mutex;
    std::vector<FileFaultRule> m_rules;
    std::map<FileStep, int> m_calls;
    int m_given = 0;
};

}  // namespace corvanta::testing
