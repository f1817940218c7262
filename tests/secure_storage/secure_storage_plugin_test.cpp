#include "secure_storage_plugin.h"

#include "memory_secure_store.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace corvanta {
namespace {

// GIVEN the host's keyring service over a store
// WHEN a write, a read, a read of a missing key and a failing remove arrive by meta-call
// THEN each is answered under its own id, with the value for the read
TEST(SecureStoragePluginService, AnswersEachCallUnderItsId) {
    auto store = std::make_shared<MemorySecureStore>();
    SecureStoragePluginService service(store);
    QSignalSpy completed(&service, &SecureStoragePluginService::completed);

    int write = -1;
    ASSERT_TRUE(QMetaObject::invokeMethod(&service, "write", Q_RETURN_ARG(int, write),
                                          Q_ARG(QString, "token"), Q_ARG(QString, "秘密")));
    const int read = service.read(QStringLiteral("token"));
    const int missing = service.read(QStringLiteral("other"));
    store->setFailing(true);
    const int remove = service.remove(QStringLiteral("token"));

    ASSERT_TRUE(QTest::qWaitFor([&] { return completed.size() == 4; }, 2000)) << completed.size();
    const QList<QList<QVariant>> expected = {
        {write, true, QString()},
        {read, true, QStringLiteral("秘密")},
        {missing, true, QString()},
        {remove, false, QString()},
    };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(completed.at(i), expected.at(i)) << i;
    }
    EXPECT_EQ(QList<int>({write, read, missing, remove}), QList<int>({1, 2, 3, 4}));
}

}  // namespace
}  // namespace corvanta
