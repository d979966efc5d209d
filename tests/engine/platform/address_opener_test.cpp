#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/platform.h"

namespace {

using engine::AddressOpener;

struct Case {
    std::string address;
    std::string opened;  // "" when refused
};

class AddressOpenerTest : public ::testing::Test {
protected:
    AddressOpener opener{"store.example.com", [this](const std::string& a) {
                             launched.push_back(a);
                             return launchWorks;
                         }};
    std::vector<std::string> launched;
    bool launchWorks = true;
};

TEST_F(AddressOpenerTest, OpensWebAndStoreAddressesAndRefusesTheRest) {
    const std::vector<Case> cases = {
        {"https://example.com/app?id=1", "https://example.com/app?id=1"},
        {"http://example.com", "http://example.com"},
        {"HTTPS://Example.com/x", "HTTPS://Example.com/x"},
        {"market://details?id=com.other.game",
         "https://store.example.com/store/apps/details?id=com.other.game"},
        {"market:details?id=a.b", "https://store.example.com/store/apps/details?id=a.b"},
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"ftp://example.com/file", ""},
        {"/usr/bin/xterm", ""},
        {"--help", ""},
        {"", ""},
        {"https:", ""},
        {"https:///nohost", ""},
        {"https://example.com/a b", ""},
        {"https://example.com/\n--option", ""},
        {"market://", ""},
        {"https://example.com/" + std::string(AddressOpener::kMaxLength, 'a'), ""},
        {"https://store.example.com@evil.example/", ""},
        {"https://user:pass@example.com/x", ""},
        {"https://example.com/a@b", "https://example.com/a@b"},
        {"https://example.com/caf\xc3\xa9", "https://example.com/caf\xc3\xa9"},
        {"https://example.com/\xff", ""},
        {"https://example.com/\xc3", ""},
        {"https://example.com/\xc0\xaf", ""},
        {"https://example.com/\xed\xa0\x80", ""},
        {"https://example.com/'x'", ""},
        {"https://example.com/\"x\"", ""},
        {"https://example.com/;reboot", ""},
        {"https://example.com/|cat", ""},
        {"market://details?id=a&b", ""},
        {"https://example.com/$(id)", ""},
        {"https://example.com/`id`", ""},
        {"https://example.com/<script>", ""},
    };
    for (const Case& c : cases) {
        launched.clear();
        engine::log::Capture log;
        const bool ok = opener.open(c.address);
        if (c.opened.empty()) {
            EXPECT_FALSE(ok) << c.address;
            EXPECT_TRUE(launched.empty()) << c.address;
            EXPECT_TRUE(log.contains("refused")) << c.address;
            EXPECT_TRUE(log.contains("(only https, http and market addresses open)")) << c.address;
        } else {
            EXPECT_TRUE(ok) << c.address;
            EXPECT_EQ(launched, std::vector<std::string>{c.opened}) << c.address;
            EXPECT_FALSE(log.contains("refused")) << c.address;
        }
    }
    EXPECT_EQ(opener.opened().size(), 7u);
}

TEST_F(AddressOpenerTest, RefusalLogLineKeepsControlCharactersOut) {
    engine::log::Capture log;
    opener.open("javascript:\x1b[2Jx\ny");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].text.find_first_of("\x1b\n"), std::string::npos) << log.lines()[0].text;
}

TEST_F(AddressOpenerTest, AFailedLaunchIsReportedAndLogged) {
    launchWorks = false;
    engine::log::Capture log;
    EXPECT_FALSE(opener.open("https://example.com"));
    EXPECT_TRUE(log.contains("could not start"));
}

TEST(AppInfo, StoreAddressesNameTheApplication) {
    EXPECT_EQ(engine::AppInfo::storeAppAddress("com.ridgeline.x"), "market://details?id=com.ridgeline.x");
    EXPECT_EQ(engine::AppInfo::storeWebAddress("store.example.com", "com.ridgeline.x"),
              "https://store.example.com/store/apps/details?id=com.ridgeline.x");
    EXPECT_EQ(engine::AppInfo::storeWebAddress("h", "a&b=c d"),
              "https://h/store/apps/details?id=a%26b%3Dc%20d");
}

}  // namespace
