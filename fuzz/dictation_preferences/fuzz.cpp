// The stored dictation page preferences of one account: decoded, turned into the settings of a
// word and an article session, and written back.

#include "fuzz_input.h"
#include "pages/dictation/settings/dictation_page_preferences.h"

using namespace corvanta;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::optional<DictationPagePreferences> preferences =
        DictationPagePreferencesStore::decode(fuzz::inputText(data, size));
    if (!preferences) {
        return 0;
    }
    for (const bool isArticle : {false, true}) {
        const DictationPagePreferenceSnapshot snapshot =
            DictationPagePreferenceSnapshot::fromStorage(*preferences, isArticle);
        const Json stored = snapshot.toStorage();
        DictationPagePreferenceSnapshot::fromStorage(DictationPagePreferences(stored), isArticle);
    }
    return 0;
}
