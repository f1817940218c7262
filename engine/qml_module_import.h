#pragma once

// References a QML module's registration function, named by the module's URI with "_" for ".",
// so that the linker keeps the object file or the shared library that holds it. At namespace
// scope.
#define CORVANTA_REFERENCE_QML_MODULE(MODULE)                                                    \
    extern void qml_register_types_##MODULE();                                                   \
    [[maybe_unused]] __attribute__((used)) static void (*const corvanta_qml_module_##MODULE)() = \
        &qml_register_types_##MODULE;

// Links one of our QML modules into the program. A module's library registers its types with Qt
// when it loads, and imports of the module need no plug-in. A static library's object files are
// linked only when referenced: this reference links the one that registers. A shared build's
// modules are whole libraries, so there is nothing to do.
#ifdef CORVANTA_SHARED_LIBS
#define CORVANTA_IMPORT_QML_MODULE(MODULE)
#else
#define CORVANTA_IMPORT_QML_MODULE(MODULE) CORVANTA_REFERENCE_QML_MODULE(MODULE)
#endif
