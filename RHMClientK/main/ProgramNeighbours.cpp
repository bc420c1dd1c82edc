/*
 * Hands system notices on to the free function of that name.
 */
#include "ProgramNeighbours.h"

#include "objects/CameraControl.h"

// Without the leading :: the member would call itself endlessly.
void CProgramNeighbours::ShowSystemNotice(const char* text) { ::ShowSystemNotice(text); }
