// Links the secure-image QML module into the test program.
#include "qml_module_import.h"

CORVANTA_IMPORT_QML_MODULE(Corvanta_SecureImage)
