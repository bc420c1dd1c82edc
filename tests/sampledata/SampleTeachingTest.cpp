// What the sample teaches a new player, in the beginner tip's pages and on the help
// page, is what the client does: a bus stop or a door answers a double click only from
// near by, and running needs running shoes or a whole outfit.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "HandPhoneSample.h"
#include "PanelSkin.h"
#include "TempInstall.h"

namespace {

std::string TipPage(const std::string& title)
{
    for (const auto& [pageTitle, text] : sampledata::BeginnerTipPageTexts())
        if (pageTitle == title) return text;
    return {};
}

TEST(SampleTeaching, TipsAndHelpSayHowToTravelAndRun)
{
    TempInstall install;
    std::string error;
    ASSERT_TRUE(sampledata::WritePanelSkin(install.Root(), "http://127.0.0.1:8300", &error)) << error;
    std::ifstream file(install.Root() / "board" / "help.html");
    std::stringstream help;
    help << file.rdbuf();
    struct Case {
        const char* where;
        std::string text;
        const char* says;
    };
    const Case cases[] = {
        {"the travelling tip", TipPage("Travelling"), "walk up to a bus stop or a door and double-click it"},
        {"the walking tip", TipPage("Walking"), "In running shoes"},
        {"the help page", help.str(), "walk up to a bus stop or a door and double-click it"},
        {"the help page", help.str(), "In running shoes"},
    };
    for (const Case& c : cases) EXPECT_NE(c.text.find(c.says), std::string::npos) << c.where << ": " << c.text;
}

} // namespace
