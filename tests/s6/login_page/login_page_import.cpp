// Links the kit's, the shell's, the router's and the login page's QML modules into the program.
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(TesseraPlugin)
Q_IMPORT_QML_PLUGIN(Corvanta_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Corvanta_RouterPlugin)
Q_IMPORT_QML_PLUGIN(Corvanta_LoginPlugin)
