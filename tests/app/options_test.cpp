#include <gtest/gtest.h>

#include "options.h"

namespace {

TEST(Options, ParsesEveryOption) {
    std::string error;
    Options o = Options::parse({"--headless", "--scene", "demo", "--seconds", "2.5", "--data-dir", "/tmp/d",
                                "--screenshot", "a.png", "--size", "640x360", "--level", "12", "--inputs", "i.txt", "--linger", "4",
                                "--catalogue", "http://127.0.0.1:8000/Apps.xml", "--stats"},
                               error);
    EXPECT_EQ(error, "");
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.scene, "demo");
    EXPECT_EQ(o.seconds, 2.5);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.screenshot, "a.png");
    EXPECT_EQ(o.width, 640);
    EXPECT_EQ(o.height, 360);
    EXPECT_EQ(o.level, 12);
    EXPECT_EQ(o.inputs, "i.txt");
    EXPECT_EQ(o.linger, 4);
    EXPECT_EQ(o.catalogue, "http://127.0.0.1:8000/Apps.xml");
    EXPECT_TRUE(o.stats);
    EXPECT_FALSE(Options::parse({}, error).stats);

    Options picture = Options::parse({"--level", "3", "--overview", "o.png"}, error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(picture.overview, "o.png");
    EXPECT_TRUE(picture.headless) << "a picture, drawn offscreen";
}

TEST(Options, RejectsBadCommandLines) {
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--seconds"}, "--seconds needs a value"},
        {{"--seconds", "soon"}, "--seconds takes a number of seconds, not 'soon'"},
        {{"--seconds", "-1"}, "--seconds takes a number of seconds, not '-1'"},
        {{"--size", "big"}, "--size takes WIDTHxHEIGHT, such as 1280x720, not 'big'"},
        {{"--size", "10x10"}, "--size takes WIDTHxHEIGHT, such as 1280x720, not '10x10'"},
        {{"--level", "0"}, "--level takes a level number, not '0'"},
        {{"--linger", "-2"}, "--linger takes a number of seconds, not '-2'"},
        {{"--fly"}, "unknown option '--fly'"},
        {{"--overview", "o.png"}, "--overview needs --level N"},
        {{"--catalogue", "file:///etc/passwd"}, "--catalogue takes an http or https address, not 'file:///etc/passwd'"},
    };
    for (const auto& [args, message] : cases) {
        std::string error;
        Options::parse(args, error);
        EXPECT_EQ(error, message) << args.front();
    }
}

}  // namespace
