#pragma once
// The SQLite interface the data layer's functions and collation are written against. Built into
// the loadable extension, the same code reaches SQLite through the table of routines the host
// program hands the extension when it loads it.
#ifdef VEXA_EXTENSION_SQLITE
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT3
#else
#include <sqlite3.h>
#endif
