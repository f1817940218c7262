// Links the kit's and the shell's QML modules into the test program.
#include "qml_module_import.h"

CORVANTA_IMPORT_QML_MODULE(Tessera)
CORVANTA_IMPORT_QML_MODULE(Corvanta_Shell)
