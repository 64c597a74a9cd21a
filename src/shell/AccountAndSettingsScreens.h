#pragma once

// Registers the account, settings, about, more-functions and manual screens with the screen factory;
// main calls it once, in any order with the other folders' registrations. Their arguments are those of
// the screen table.
void registerAccountAndSettingsScreens();
