// Links the kit's QML module into the test program.
#include "qml_module_import.h"

CORVANTA_IMPORT_QML_MODULE(Tessera)
