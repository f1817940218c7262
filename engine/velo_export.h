/*
 * Exports marked symbols while the engine is built, and imports them elsewhere.
 */
#pragma once

#include <QtCore/qglobal.h>

#if defined(VELO_BUILDING_ENGINE)
#define VELO_EXPORT Q_DECL_EXPORT
#else
#define VELO_EXPORT Q_DECL_IMPORT
#endif
