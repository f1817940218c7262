// Links the kit's, the shell's, the router's (with the app-update module its main page places)
// and the dictation QML modules into the test program.
#include "qml_module_import.h"

CORVANTA_IMPORT_QML_MODULE(Tessera)
CORVANTA_IMPORT_QML_MODULE(Corvanta_Shell)
CORVANTA_IMPORT_QML_MODULE(Corvanta_Router)
CORVANTA_IMPORT_QML_MODULE(Corvanta_AppUpdate)
CORVANTA_IMPORT_QML_MODULE(Corvanta_Corpus)
CORVANTA_IMPORT_QML_MODULE(Corvanta_Dictation)
