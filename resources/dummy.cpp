// Anchors the resource objects in a library of their own.
