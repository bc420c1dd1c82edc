// The flower dialog. The item loader asks it which slot a flower template fills.
#pragma once

class FXFlowerBox {
public:
    // A flower number 0 to 6 fills the slot of the same index; any other number none (-1).
    static int KindOfFlower(int number);
};
