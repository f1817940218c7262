#include <fontconfig/fontconfig.h>

#include <gtest/gtest.h>

#include <string>

#include "font_config_preload.h"

namespace {

struct Match {
    std::string file;
    int hintStyle = -1;
    int antialias = -1;
    int lcdFilter = -1;
    bool operator==(const Match&) const = default;
};

// What a text of this pattern would be drawn with: the file and the rendering that the rules of
// the configuration set.
Match match(FcConfig* config, const char* name) {
    Match result;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name));
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult outcome = FcResultNoMatch;
    if (FcPattern* found = FcFontMatch(config, pattern, &outcome)) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch) {
            result.file = reinterpret_cast<const char*>(file);
        }
        FcBool antialias = FcFalse;
        if (FcPatternGetBool(found, FC_ANTIALIAS, 0, &antialias) == FcResultMatch) {
            result.antialias = antialias;
        }
        FcPatternGetInteger(found, FC_HINT_STYLE, 0, &result.hintStyle);
        FcPatternGetInteger(found, FC_LCD_FILTER, 0, &result.lcdFilter);
        FcPatternDestroy(found);
    }
    FcPatternDestroy(pattern);
    return result;
}

int listedFiles(FcConfig* config) {
    FcConfigFileInfoIter iterator;
    FcConfigFileInfoIterInit(config, &iterator);
    int count = 0;
    do {
        FcChar8* name = nullptr;
        FcChar8* description = nullptr;
        FcBool enabled = FcFalse;
        if (FcConfigFileInfoIterGet(config, &iterator, &name, &description, &enabled)) {
            ++count;
            FcStrFree(name);
            FcStrFree(description);
        }
    } while (FcConfigFileInfoIterNext(config, &iterator));
    return count;
}

TEST(FontConfigPreload, InstallsTheConfigurationFcInitMakesWithoutReadingTheTemplates) {
    // GIVEN the preload has run to its end
    corvanta::host::startFontConfigPreload();
    corvanta::host::finishFontConfigPreload();
    FcConfig* reference = FcInitLoadConfigAndFonts();
    ASSERT_NE(reference, nullptr);

    // THEN the current configuration is its own: it lists the files it loaded, not every
    // template beside them as fontconfig's own set-up does
    EXPECT_LT(listedFiles(nullptr), listedFiles(reference));
    // AND it matches the same fonts, drawn the same way, as fontconfig's own set-up
    for (const char* name : {"sans-serif", "sans-serif:lang=zh-cn", "sans-serif:weight=bold:lang=zh-cn",
                             "Arial:weight=bold", "Microsoft YaHei:weight=bold", "serif:lang=ja",
                             "monospace", "DejaVu Sans:pixelsize=9"}) {
        EXPECT_EQ(match(nullptr, name), match(reference, name)) << name;
    }
    FcConfigDestroy(reference);
}

}  // namespace
