#pragma once

// The window's size in logical pixels, recorded by the club page each time it shows its
// loaded record; the match page sizes the crests from it.
inline double screenWidth = 0;
inline double screenHeight = 0;
