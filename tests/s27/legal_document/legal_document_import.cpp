// Links the kit's, the shell's, the router's and the profile's QML modules into the test program.
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(TesseraPlugin)
Q_IMPORT_QML_PLUGIN(Corvanta_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Corvanta_RouterPlugin)
Q_IMPORT_QML_PLUGIN(Corvanta_ProfilePlugin)
