// Links the kit's, the shell's, the app update's and the profile's QML modules into the program.
#include "qml_module_import.h"

CORVANTA_IMPORT_QML_MODULE(Tessera)
CORVANTA_IMPORT_QML_MODULE(Corvanta_Shell)
CORVANTA_IMPORT_QML_MODULE(Corvanta_AppUpdate)
CORVANTA_IMPORT_QML_MODULE(Corvanta_Profile)
