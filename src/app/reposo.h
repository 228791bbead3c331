#pragma once

// What a process that sleeps for hours gives back once its store is closed (almacen::reposa):
// the pages of the store's code and constants (SQLite, Qt SQL and its driver), which the next
// use maps again from the system's file cache, and the heap glibc keeps after a free.
void devuelveMemoria();
