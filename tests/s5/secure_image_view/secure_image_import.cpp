// Links the secure-image QML module into the test program.
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Corvanta_SecureImagePlugin)
