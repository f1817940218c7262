#pragma once

#include <QString>

#include <functional>

namespace corvanta {

// Interface texts the backend APIs return or match against. The catalogue lives in the shell,
// a layer above, so the shell installs its lookup here at start-up; until then a key stands for
// itself, as a missing catalogue entry does.
class BackendInterfaceText {
public:
    using Resolver = std::function<QString(const QString& key)>;

    static QString tr(const QString& key);
    static void setResolver(Resolver resolver);
};

}  // namespace corvanta
