// Links the kit's, the shell's, the router's and the login page's QML modules into the program.
#include "qml_module_import.h"

CORVANTA_IMPORT_QML_MODULE(Tessera)
CORVANTA_IMPORT_QML_MODULE(Corvanta_Shell)
CORVANTA_IMPORT_QML_MODULE(Corvanta_Router)
CORVANTA_IMPORT_QML_MODULE(Corvanta_Login)
