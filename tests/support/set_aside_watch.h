#pragma once

// A private data folder for the copies that damaged saved values are set aside to, and the
// damage reports of one test, for the tables of stored_damage_kinds.h.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

#include "services/storage/app_directories.h"
#include "services/storage/stored_data_damage.h"
#include "services/storage/stored_json_value.h"

namespace corvanta::testing {

class SetAsideWatch {
public:
    SetAsideWatch() {
        EXPECT_TRUE(m_root.isValid());
        AppDirectories::setRootOverride(m_root.path());
    }
    ~SetAsideWatch() {
        setStoredDataDamageHandler(nullptr);
        AppDirectories::setRootOverride(std::nullopt);
    }

    // Reports from here on, as a start installs its handler.
    void listen() {
        setStoredDataDamageHandler([this](StoredDataDamage kind) { reports.push_back(kind); });
    }
    QStringList copies() const { return QDir(damagedStoredValuesFolder()).entryList(QDir::Files); }

    // Set aside: one copy holding `text`, told once. Otherwise no copy and nothing told.
    void expectSetAside(bool setAside, const QString& text) const {
        if (!setAside) {
            EXPECT_TRUE(copies().isEmpty());
            EXPECT_TRUE(reports.empty());
            return;
        }
        ASSERT_EQ(copies().size(), 1);
        QFile copy(damagedStoredValuesFolder() + '/' + copies().front());
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
        EXPECT_EQ(copy.readAll(), text.toUtf8());
        EXPECT_EQ(reports, std::vector<StoredDataDamage>{StoredDataDamage::savedValue});
    }

    std::vector<StoredDataDamage> reports;

private:
    QTemporaryDir m_root;
};

}  // namespace corvanta::testing
