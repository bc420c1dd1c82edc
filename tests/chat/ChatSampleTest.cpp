// The chat's sample data: its strings work as the chat uses them, and every picture
// the chat loads is written.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "ChatSample.h"
#include "SampleTextures.h"
#include "TempAppFolders.h"
#include "chat/ChatIcons.h"

TEST(ChatSample, IconLabelsAreDistinctAndNoneStartsAnother)
{
    const std::vector<std::string> labels = chat::MakeChatIconLabels(sampledata::SampleUiString(664));
    const std::set<std::string> distinct(labels.begin(), labels.end());
    // A set keeps one copy of equal labels, so a repeated label makes it smaller than the list.
    EXPECT_EQ(distinct.size(), labels.size());
    // The loops visit each pair in both orders, since a may start b without b starting a. Entries
    // are told apart by address, so two equal labels at different positions still fail.
    for (const std::string& a : labels)
        for (const std::string& b : labels)
            if (&a != &b) {
                // rfind with position 0 can only match at the very front: "/hi" in "/hi2" gives 0
                // and fails, while "/hi" in "a/hi" gives npos and passes.
                EXPECT_NE(b.rfind(a, 0), 0u) << a << " starts " << b;
            }
    // The emote words and the taxi word are "/" words.
    for (int n : {562, 563, 564, 565, 566, 567, 568, 569, 570, 571, 575, 576, 598, 599, 602, 603, 604, 615})
        EXPECT_EQ(sampledata::SampleUiString(n).front(), '/') << n;
}

TEST(ChatSample, EveryPictureTheChatLoadsIsWritten)
{
    TempAppFolders folders;
    std::string error;
    // Stops here when writing fails, so the reason is printed once and not followed by a missing
    // file for each name.
    ASSERT_TRUE(sampledata::WriteChatSample(folders.Root(), &error)) << error;
    std::vector<std::string> names = {"chat_title",
                                      "ci_head",
                                      "ci_x",
                                      "chattinghistory_head",
                                      "chattinghistory_minititle",
                                      "chattinghistory_left",
                                      "chattinghistory_right",
                                      "chattinghistory_bottom",
                                      "bodylanguagebox_head",
                                      "bodylanguagebox_minititle",
                                      "bodylanguagebox_arrow",
                                      "bodylanguagebox_left",
                                      "bodylanguagebox_right",
                                      "bodylanguagebox_bottom"};
    for (const char* b : {"chat_icon", "chat_yell", "chat_chat", "chat_loud_whisper", "chat_whisper", "chat_animation",
                          "chat_history"}) {
        // These pictures come in pairs, the plain name and one ending in "_pr". The seven names
        // add 14 to the 14 above, so 28 files are checked.
        names.push_back(b);
        names.push_back(std::string(b) + "_pr");
    }
    for (const std::string& n : names) {
        // The file is looked up under the name StoredTextureName gives for the .gif, not under the
        // .gif name itself.
        const auto file = folders.Root() / "Interface" / sampledata::StoredTextureName(n + ".gif");
        EXPECT_TRUE(std::filesystem::is_regular_file(file)) << file;
    }
}
