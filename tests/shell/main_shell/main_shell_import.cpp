// Links the QML modules the main page places beside the shell's own: a static build registers
// only the modules referenced here.
#include "qml_module_import.h"

CORVANTA_IMPORT_QML_MODULE(Corvanta_AppUpdate)
