#pragma once

// Registers the nearby search ("NearSearchVC"), the route planning form ("NavigationOptVC") and the
// speed-camera screen ("CloudDogTV", argument "isCloudDog": bool, picker mode) with the screen factory.
void registerPlacesScreens();
