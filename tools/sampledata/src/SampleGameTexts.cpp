/*
 * Builds the numbered sample strings for level-ups, card readings, fishing and single messages,
 * and hands them out as one span. The first call of GameTextSampleStrings fills a static Built.
 * Build adds numbers and texts through Add, composing the level and card texts from the word
 * lists, and as its last step derives the pointer table from the finished texts. Later calls
 * return the same table, so the span stays good until the program ends.
 */
#include "SampleGameTexts.h"

#include <string>
#include <vector>

namespace sampledata {

namespace {

// The level-up tip reads base + level (its text) and base + 99 x body + level (its
// detail); levels run 1 to 98.
constexpr int kLevelText = 1071, kLevelDetail = 1170, kBodyStep = 99, kLastLevel = 98;
// The card table: heading, upright, reversed per card; upright and reversed per card;
// one reading per card; then the captions and the spread's positions.
constexpr int kCards = 22, kThreeTexts = 808, kTwoTexts = 764, kOneText = 874;

// Each level's news is a hint of something the game does for every level.
const char* const kLevelNews[] = {
    "Walk up to a bus stop and double-click it.", "In running shoes you run wherever you walk.",
    "Type /taxi in the chat bar to call a taxi.", "Double-click an avatar to see its profile.",
    "The star on the top bar holds your skills.", "The chat bar's body language box plays gestures.",
};
// Picked with (level + body) % 6, so the two bodies read neighbouring tips: at level 5, body 0
// gets entry 5 and body 1 wraps to entry 0. Fewer than six entries would be read past the end.
const char* const kLevelAdvice[] = {
    "Talk to people in Town Square and make friends.",
    "Try fishing at the lake: the big ones pull hard!",
    "Decorate your room: drag your furniture from the bag into it.",
    "Send flowers to a friend from the flower box.",
    "Look at the map to find new places.",
    "Use your skills to cheer up other residents.",
};
// One word per card, indexed by card number. kCards must not exceed the number of words here.
const char* const kCardWords[] = {"new beginnings", "skill",     "intuition", "plenty",     "order",    "tradition",
                                  "a choice",       "drive",     "courage",   "reflection", "change",   "fairness",
                                  "a pause",        "an ending", "balance",   "temptation", "upheaval", "hope",
                                  "dreams",         "joy",       "awakening", "completion"};
const char* const kPositions[] = {"The past",  "The present", "The future", "Your hopes", "Your fears", "Your friends",
                                  "Your home", "Your work",   "Your heart", "Your way",   "The outcome"};
const char* const kResults[] = {"a good catch", "less pull",    "a pull bonus",   "a long line",
                                "a quick bite", "a lucky cast", "a strong reel",  "a calm fish",
                                "a rare fish",  "a big fish",   "a double catch", "a record fish"};

// texts and numbers run in parallel: entry i of one belongs to entry i of the other. strings holds
// bare pointers into texts, so a copy of a Built would still point at the texts of the original.
struct Built {
    std::vector<std::string> texts;
    std::vector<SampleString> strings;
    void Add(int number, std::string text)
    {
        texts.push_back(std::move(text));
        numbers.push_back(number);
    }
    std::vector<int> numbers;
};

// Filled in place: the table points into the texts.
void Build(Built& b)
{
    // The three runs stay apart: the tip's texts take 1072 to 1169, the details 1171 to 1268 for
    // body 0 and 1270 to 1367 for body 1.
    for (int level = 1; level <= kLastLevel; ++level) {
        b.Add(kLevelText + level, "Welcome to level " + std::to_string(level) + "! " + kLevelNews[level % 6]);
        for (int body = 0; body < 2; ++body)
            b.Add(kLevelDetail + kBodyStep * body + level, kLevelAdvice[(level + body) % 6]);
    }
    // The card runs lie back to back: 764 to 807, 808 to 873 and 874 to 895. Card 1, for instance,
    // fills 811 to 813, 766 and 767, and 875.
    for (int card = 0; card < kCards; ++card) {
        const std::string word = kCardWords[card];
        b.Add(kThreeTexts + 3 * card, "The card speaks of " + word + ".");
        b.Add(kThreeTexts + 3 * card + 1, "Upright, it brings " + word + " your way.");
        b.Add(kThreeTexts + 3 * card + 2, "Reversed, " + word + " must wait a while.");
        b.Add(kTwoTexts + 2 * card, "Upright: " + word + " is near.");
        b.Add(kTwoTexts + 2 * card + 1, "Reversed: " + word + " is far.");
        b.Add(kOneText + card, "Today brings " + word + ".");
    }
    const char* const captions[] = {"Card", "Position", "Reading", "Your spread"};
    for (int i = 0; i < 4; ++i) b.Add(920 + i, captions[i]);
    b.Add(924, "Send to");
    for (int k = 0; k < 11; ++k) b.Add(925 + k, kPositions[k]);
    for (int i = 0; i < 12; ++i) b.Add(1398 + i, kResults[i]);
    b.Add(1397, "%s caught %s.");
    b.Add(1410, "You caught %s.");
    b.Add(1369, "Congratulations on the new level!");
    b.Add(317, "This place now belongs to %s.");
    b.Add(251, "%s does not want to tell where they are.");
    b.Add(318, "%.1f days");
    b.Add(319, "Forever");
    b.Add(22, "Still buying: wait.");
    b.Add(347, "The other side has not confirmed the trade yet.");
    b.Add(757, "The server closed the connection.");
    b.Add(758, "Someone logged in with your account.");
    b.Add(999, "The server is being serviced. Please come back soon.");
    b.Add(1000, "You were away too long and were logged out.");
    // This has to come after the last Add: when the vector grows, short strings move along with
    // their characters, and pointers taken earlier would dangle.
    for (std::size_t i = 0; i < b.texts.size(); ++i) b.strings.push_back({b.numbers[i], b.texts[i].c_str()});
}

} // namespace

std::span<const SampleString> GameTextSampleStrings()
{
    static const Built* const built = [] {
        // Static, so that the texts outlive the lambda and are never moved after Build has pointed
        // into them.
        static Built b;
        Build(b);
        return &b;
    }();
    return built->strings;
}

} // namespace sampledata
