#pragma once

// The switch "Avisos de mis favoritos": whether the favourites are watched on match day and
// their changes notified. Kept in the preferences; on when never set or when they cannot be read.
namespace avisos {

bool activos();
// Forgets what activos() read: another process may have changed the preferences since.
void relee();
// Returns at once: the preferences are written on a pool thread, never over a reading of the
// favourites that failed.
void fijaActivos(bool activos);

} // namespace avisos
