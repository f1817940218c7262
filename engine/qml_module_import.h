#pragma once
// Imports the static plug-in of one of our QML modules into the program. A shared build's
// modules register their types when their library loads, so there is nothing to import.
#include <QtQml/qqmlextensionplugin.h>

#ifdef CORVANTA_SHARED_LIBS
#define CORVANTA_IMPORT_QML_MODULE(PLUGIN)
#else
#define CORVANTA_IMPORT_QML_MODULE(PLUGIN) Q_IMPORT_QML_PLUGIN(PLUGIN)
#endif
