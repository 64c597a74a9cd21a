#pragma once

// Registers the real screens of every folder with the screen factory, so that no entry of the screen table
// opens as its placeholder. Main thread; calling it again changes nothing.
void registerAppScreens();
