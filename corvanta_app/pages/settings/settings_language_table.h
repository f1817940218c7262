#pragma once

#include "l10n/app_locale.h"

#include <QString>

namespace corvanta {

// Same language and, for Chinese, the same script (a missing script is Hans); countries are
// not compared.
bool settingsFeatureLocalesMatch(const AppLocale& a, const AppLocale& b);
// "简" or "繁" for Chinese, else the language code in capitals.
QString settingsFeatureLanguageAbbreviation(const AppLocale& locale);
// The catalogue key of the language's name in the interface language; empty outside the table.
QString settingsFeatureLanguageNameKey(const AppLocale& locale);
// The native name of the table's first matching entry, else "简体中文".
QString settingsFeatureLanguageName(const AppLocale& locale);
// 3 columns from 800 wide, 2 from 500, else 1.
int settingsFeatureLanguageColumns(double width);

}  // namespace corvanta
