#pragma once
// The marker file "portable_on.txt": its presence beside the main executable switches the main
// program to portable mode.

#include <QString>

// The marker's path in programFolder, joined the way the main program joins paths (the
// separator already used in the folder, one separator between the parts). Empty when the folder
// is unknown: a bare file name would land in whatever the current folder happens to be.
QString VostrakMarkerPath(const QString& programFolder);

// Creates or replaces the marker at path: the marker text in UTF-8, no byte-order mark, no line
// end. The new file takes the old one's place only once every byte is on disk, so a failure
// leaves the folder as it was. False when path is empty or anything fails.
bool VostrakWriteMarker(const QString& path);
