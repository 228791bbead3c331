#pragma once

// The window's size in logical pixels, recorded by the window at every show and resize; pages
// that size their content from the window (crests, the position chart) read it.
inline double screenWidth = 0;
inline double screenHeight = 0;
