#include "memory_secure_store.h"

#include <gtest/gtest.h>
#include <QCoro/QCoroTask>

namespace corvanta {
namespace {

using Call = MemorySecureStore::Call;

TEST(MemorySecureStore, RecordsEveryCallAndHonoursFailing) {
    // GIVEN a fake that works, then fails
    MemorySecureStore store;
    EXPECT_TRUE(QCoro::waitFor(store.write(QStringLiteral("k"), QStringLiteral("v1"))));
    EXPECT_EQ(QCoro::waitFor(store.read(QStringLiteral("k"))), std::optional<QString>("v1"));
    store.setFailing(true);

    // WHEN a failing write, read and remove arrive
    EXPECT_FALSE(QCoro::waitFor(store.write(QStringLiteral("k"), QStringLiteral("v2"))));
    EXPECT_EQ(QCoro::waitFor(store.read(QStringLiteral("k"))), std::nullopt);
    EXPECT_FALSE(QCoro::waitFor(store.remove(QStringLiteral("k"))));

    // THEN the stored value is untouched and every call is on record, in order
    EXPECT_EQ(store.values().value(QStringLiteral("k")), QStringLiteral("v1"));
    const QList<Call> expected = {
        {Call::Kind::Write, QStringLiteral("k"), QStringLiteral("v1")},
        {Call::Kind::Read, QStringLiteral("k"), {}},
        {Call::Kind::Write, QStringLiteral("k"), QStringLiteral("v2")},
        {Call::Kind::Read, QStringLiteral("k"), {}},
        {Call::Kind::Remove, QStringLiteral("k"), {}},
    };
    EXPECT_EQ(store.calls(), expected);

    // WHEN the test says no keyring answers, THEN the fake reports it
    store.setStatus(SecureStore::Status::MemoryOnly);
    EXPECT_EQ(QCoro::waitFor(store.checkKeyring()), SecureStore::Status::MemoryOnly);
    EXPECT_FALSE(store.persistenceAvailable());
}

}  // namespace
}  // namespace corvanta
