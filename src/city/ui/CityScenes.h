// The city scene "LocalMap": what its registered builder puts into the active scene.
#pragma once

// Builds the city scene's objects into the active scene; the long-lived managers it reads are the
// app's to make first.
void BuildLocalMapScene();
