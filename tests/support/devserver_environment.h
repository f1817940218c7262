#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "devserver_fixture.h"

namespace corvanta::testing {

// One stand-in for a whole test program: the application reads its backend address once per
// process, so every suite must talk to the server it saw first. A program registers it once
// with ::testing::AddGlobalTestEnvironment(new DevServerEnvironment).
class DevServerEnvironment : public ::testing::Environment {
public:
    explicit DevServerEnvironment(DevServer::Books books = DevServer::Books::Demo)
        : m_books(books) {}

    void SetUp() override {
        server() = std::make_unique<DevServer>(m_books);
        server()->exportAppEnvironment();
    }
    void TearDown() override { server().reset(); }

    static std::unique_ptr<DevServer>& server() {
        static std::unique_ptr<DevServer> running;
        return running;
    }

private:
    DevServer::Books m_books;
};

}  // namespace corvanta::testing
