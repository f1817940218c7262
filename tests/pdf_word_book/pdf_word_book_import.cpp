// Links the kit's, the shell's and the word book's QML modules, and those its page imports,
// into the test programs.
#include "qml_module_import.h"

CORVANTA_IMPORT_QML_MODULE(Tessera)
CORVANTA_IMPORT_QML_MODULE(Corvanta_Shell)
CORVANTA_IMPORT_QML_MODULE(Corvanta_Router)
CORVANTA_IMPORT_QML_MODULE(Corvanta_Startup)
CORVANTA_IMPORT_QML_MODULE(Corvanta_PdfWordBook)
