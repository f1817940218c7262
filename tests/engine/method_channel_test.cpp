/*
 * Sends method calls by channel name through a Messenger and checks what comes back through the
 * returned future. A MethodChannel ties one name to a messenger, while the last test uses the
 * messenger directly, so both ways in are covered. Replies arrive asynchronously, so the tests
 * pass each future through await() before looking at its result.
 */
#include <QTest>

#include <gtest/gtest.h>

#include "method_channel.h"

namespace {

using velo::Messenger;
using velo::MethodCall;
using velo::MethodChannel;
using velo::MethodReply;
using velo::MethodResult;

// Runs the event loop for up to two seconds, since the reply cannot arrive while the test blocks.
// EXPECT_TRUE does not end the test, so a future that is unfinished or holds no result becomes a
// "timeout" error here; calling result() on it could block forever.
MethodResult await(const QFuture<MethodResult>& future) {
    EXPECT_TRUE(QTest::qWaitFor([&] { return future.isFinished(); }, 2000));
    return future.isFinished() && future.resultCount() > 0 ? future.result()
                                                           : MethodResult::error("timeout");
}

TEST(MethodChannel, CallOnChannelWithoutHandlerAnswersNotImplemented) {
    // GIVEN a messenger where nobody handles "corvanta/native_startup"
    Messenger messenger;
    MethodChannel channel(&messenger, QStringLiteral("corvanta/native_startup"));

    // WHEN the module announces readiness on it
    const QFuture<MethodResult> future = channel.invokeMethod(QStringLiteral("engineReady"));

    // THEN the call is not answered at once, and then fails quietly as not implemented
    EXPECT_FALSE(future.isFinished());
    const MethodResult result = await(future);
    EXPECT_TRUE(result.isNotImplemented());
    EXPECT_FALSE(result.isSuccess());
}

TEST(MethodChannel, HandlerReceivesCallAndItsReplyReachesTheCaller) {
    Messenger messenger;
    MethodChannel channel(&messenger, QStringLiteral("corvanta/test"));
    std::vector<MethodCall> received;
    channel.setMethodCallHandler([&](const MethodCall& call, MethodReply reply) {
        received.push_back(call);
        if (call.method == QLatin1String("double")) {
            reply(MethodResult::success(call.arguments.toInt() * 2));
        } else {
            reply(MethodResult::error(QStringLiteral("bad_method"), QStringLiteral("unknown")));
        }
    });

    // The first call is awaited before the second is sent, which fixes the order of `received`.
    const MethodResult doubled = await(channel.invokeMethod(QStringLiteral("double"), 21));
    const MethodResult failed = await(channel.invokeMethod(QStringLiteral("other")));

    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].method, QStringLiteral("double"));
    EXPECT_EQ(received[0].arguments.toInt(), 21);
    ASSERT_TRUE(doubled.isSuccess());
    EXPECT_EQ(doubled.value().toInt(), 42);
    EXPECT_EQ(failed.kind(), MethodResult::Kind::Error);
    EXPECT_EQ(failed.errorCode(), QStringLiteral("bad_method"));
    EXPECT_EQ(failed.errorMessage(), QStringLiteral("unknown"));
}

TEST(MethodChannel, RemovedHandlerAndSecondReplyAreHandled) {
    Messenger messenger;
    // The handler replies twice to one call: the caller must see 1, and the later 2 must change
    // nothing.
    messenger.setMethodCallHandler(QStringLiteral("c"), [](const MethodCall&, MethodReply reply) {
        reply(MethodResult::success(1));
        reply(MethodResult::success(2));
    });
    EXPECT_EQ(await(messenger.invokeMethod(QStringLiteral("c"), QStringLiteral("m"))).value(), 1);

    // A null handler removes the registration, so the name then answers like one that never had a
    // handler.
    messenger.setMethodCallHandler(QStringLiteral("c"), nullptr);
    EXPECT_FALSE(messenger.hasHandler(QStringLiteral("c")));
    EXPECT_TRUE(
        await(messenger.invokeMethod(QStringLiteral("c"), QStringLiteral("m"))).isNotImplemented());
}

}  // namespace
