#include "ui/FlowerBox.h"

int FXFlowerBox::KindOfFlower(int number) { return number >= 0 && number <= 6 ? number : -1; }
