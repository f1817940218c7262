// Links the kit's and the shell's QML modules into the test program.
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(TesseraPlugin)
Q_IMPORT_QML_PLUGIN(Corvanta_ShellPlugin)
