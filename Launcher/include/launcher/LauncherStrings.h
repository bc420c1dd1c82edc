// The launchers' string tables (ids 1 to 29 of the launcher, 1 to 7 of the
// pre-launcher). The Japanese and Korean editions carry the English texts for now.
#pragma once

#include <string>

// Launcher text by id; id 30 is the program's own name, the caption of its boxes.
// Empty for an unknown id.
std::string LauncherString(int id);
// Pre-launcher text by id; empty for an id the table does not hold.
std::string KickoffString(int id);
