#pragma once

#include <gtest/gtest.h>

#include <QtGlobal>

namespace corvanta::testing {

// Under CI (the CI variable set) every dependency of the tests must be in place.
inline bool runningInCi() {
    return !qEnvironmentVariableIsEmpty("CI");
}

}  // namespace corvanta::testing

// Ends the current test because something it needs is missing here (a keyring, QtWebEngine, a
// font, the test CA, a program): a skip on a developer's machine, a failure with the reason under
// CI, so that a broken CI machine cannot pass by skipping.
#define CORVANTA_MISSING_DEPENDENCY(reason)                                                   \
    switch (0)                                                                                \
    case 0:                                                                                   \
    default:                                                                                  \
        if (::corvanta::testing::runningInCi())                                               \
            GTEST_FAIL() << "missing dependency (CI is set, so this fails): " << reason;      \
        else                                                                                  \
            GTEST_SKIP() << reason
