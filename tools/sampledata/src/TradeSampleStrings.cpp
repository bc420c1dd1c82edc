// The language strings of a trade between two users: the question and its answers,
// the trade window's lines and messages, the results and the present notices; the
// storage box's title and its full-inventory refusal; the shop window's tabs, sort keys
// and captions.
#include "TradeSample.h"

namespace sampledata {

std::span<const SampleString> TradeSampleStrings()
{
    static const SampleString kStrings[] = {
        {19, "The shop is closed."},
        {70, "Trade cancelled."},
        {71, "Somebody fishing cannot trade."},
        {72, "That person cannot trade now."},
        {73, "The trade cannot start here."},
        {74, "The trade is done."},
        {75, "The other dealer has left."},
        {76, "The trade did not go through."},
        {77, "Somebody would carry more than 100 items."},
        {211, "How much gold do you offer? (%d)"},
        {78, "You sent the gold."},
        {79, "%s gave you %s gold."},
        {80, "You sent the present."},
        {81, "%s gave you a %s."},
        {82, "%s wants to trade with you. Trade?"},
        {83, "That person is not here."},
        {84, "%s does not want to trade."},
        {85, "The other dealer has agreed. Agree within 30 seconds."},
        {153, "All"},
        // Before a dress's level: 156 for the men's (body 0), 155 for the women's.
        {155, "Women"},
        {156, "Men"},
        {210, "The inventory is full."},
        {331, "Storage"},
        {332, "Trade"},
        {336, "%s offers"},
        {339, "Double-click to add."},
        {340, "No trade to agree."},
        {341, "Already agreed."},
        {342, "Both agreed."},
        {343, "Waiting for %s to agree."},
        {344, "You agreed."},
        {345, "No trade to cancel."},
        {346, "Agreed: too late now."},
        {741, "Gold 0"},
        {742, "Gold %d"},
        {743, "Items 0"},
        {744, "Items %d"},
        {756, "That person has declined every trade."},
        {947, "Add an item first."},
        {948, "Nothing offered yet."},
        {979, "Goods"},
        {980, "Shoes"},
        {981, "Sets"},
        {982, "Special"},
        {983, "Sort by"},
        {984, "About it"},
        {986, "Set price"},
        {987, "Set"},
        {988, "Shop"},
        {989, "Price"},
        {990, "Life"},
        {992, "Tops first"},
        {993, "Trousers first"},
        {994, "Suits first"},
        {995, "Heads first"},
        {996, "Faces first"},
        {1007, "Body"},
        {1067, "Shop"},
    };
    return kStrings;
}

} // namespace sampledata
