#include "world/Frame.h"

BYTE backgroundInvalid = 1;

void InvalidateBackground() { backgroundInvalid = 1; }
