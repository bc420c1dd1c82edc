#include "creatures/Creatures.h"
