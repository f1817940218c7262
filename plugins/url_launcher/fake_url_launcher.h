#pragma once

#include "url_launcher.h"

#include <QList>

namespace corvanta {

// Records every launch and answers `result`.
class FakeUrlLauncher : public UrlLauncher {
public:
    struct Launch {
        QUrl url;
        UrlLaunchMode mode;
    };

    bool launch(const QUrl& url, UrlLaunchMode mode) override;

    QList<Launch> launches;
    bool result = true;
};

}  // namespace corvanta
