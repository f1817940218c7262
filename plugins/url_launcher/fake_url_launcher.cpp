/*
 * Notes each launch, then returns the preset result without opening anything.
 */
#include "fake_url_launcher.h"

namespace corvanta {

bool FakeUrlLauncher::launch(const QUrl& url, UrlLaunchMode mode) {
    launches.append({url, mode});
    return result;
}

}  // namespace corvanta
