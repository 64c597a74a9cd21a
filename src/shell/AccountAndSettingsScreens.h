#pragma once

// Registers with the screen factory: "UsersVC", "UserInfoVC" {"loginName"}, "SettingVC",
// "AboutVCViewController", "MoreAppVC", "ProductManualVC", "ProductUseVC" {"productManualType"}, and
// placeholders for "NearSearchVC" and "NavigationOptVC" (the more-functions entries of the map
// subsystem) unless someone registered them. A later real registration replaces a placeholder.
void registerAccountAndSettingsScreens();
