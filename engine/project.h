#pragma once

#include <QString>

#include <string>
#include <vector>

#include "velo_export.h"

namespace velo {

// What the engine is built from: a folder (relative to the executable unless absolute) that holds
// the assets, the ICU data and the compiled application module, plus the arguments the module's
// entry receives.
class VELO_EXPORT Project {
public:
    explicit Project(const QString& dataFolder);

    QString dataFolder() const { return m_dataFolder; }
    QString assetsPath() const;
    QString icuDataPath() const;
    QString modulePath() const;

    void setEntrypointArguments(std::vector<std::string> arguments);
    const std::vector<std::string>& entrypointArguments() const { return m_arguments; }

private:
    QString m_dataFolder;
    std::vector<std::string> m_arguments;
};

}  // namespace velo
