/*
 * Checks how a list of command line words becomes an Options value. Options::parse returns the
 * options and reports trouble through its error argument, which is empty after a good line. One
 * test reads back the values of good lines, including the ends of the ranges; the other runs a
 * table of bad lines and compares the whole message.
 */
#include <gtest/gtest.h>

#include "options.h"

namespace {

TEST(Options, ParsesEveryOption) {
    std::string error;
    // --headless and --stats stand alone, while the other options take the word after them.
    // --stats comes last, where no word follows it.
    Options o = Options::parse({"--headless", "--scene",      "demo",
                                "--seconds",  "2.5",          "--data-dir",
                                "/tmp/d",     "--screenshot", "a.png",
                                "--size",     "640x360",      "--level",
                                "12",         "--inputs",     "i.txt",
                                "--pad",      "p.txt",        "--linger",
                                "4",          "--catalogue",  "http://127.0.0.1:8000/Apps.xml",
                                "--stats"},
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
    EXPECT_EQ(o.pad, "p.txt");
    EXPECT_EQ(o.linger, 4);
    EXPECT_EQ(o.catalogue, "http://127.0.0.1:8000/Apps.xml");
    EXPECT_TRUE(o.stats);
    // An empty command line leaves the flag off, so the true above came from --stats.
    EXPECT_FALSE(Options::parse({}, error).stats);

    // The ends of the ranges are allowed.
    o = Options::parse({"--level", "50", "--seconds", "86400", "--linger", "0"}, error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(o.level, 50);
    EXPECT_EQ(o.seconds, 86400);

    Options picture = Options::parse({"--level", "3", "--overview", "o.png"}, error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(picture.overview, "o.png");
    // --headless was not given here: --overview turns it on by itself.
    EXPECT_TRUE(picture.headless) << "a picture, drawn offscreen";
}

TEST(Options, RejectsBadCommandLines) {
    // Each row pairs the words with the exact message, which quotes the bad value as typed. Values
    // just outside a range are here, such as 0 and 51 for the level. 2147483647 still fits a
    // 32-bit int and 99999999999 does not, yet both must get the same range message. --overview
    // and --pad have good values but lack the option they depend on.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--seconds"}, "--seconds needs a value"},
        {{"--seconds", "soon"}, "--seconds takes a number of seconds from 0 to 86400, not 'soon'"},
        {{"--seconds", "-1"}, "--seconds takes a number of seconds from 0 to 86400, not '-1'"},
        {{"--seconds", "1e308"}, "--seconds takes a number of seconds from 0 to 86400, not '1e308'"},
        {{"--seconds", "86400.5"}, "--seconds takes a number of seconds from 0 to 86400, not '86400.5'"},
        {{"--size", "big"}, "--size takes WIDTHxHEIGHT, such as 1280x720, not 'big'"},
        {{"--size", "10x10"}, "--size takes WIDTHxHEIGHT, such as 1280x720, not '10x10'"},
        {{"--level", "0"}, "--level takes a level number from 1 to 50, not '0'"},
        {{"--level", "51"}, "--level takes a level number from 1 to 50, not '51'"},
        {{"--level", "2147483647"}, "--level takes a level number from 1 to 50, not '2147483647'"},
        {{"--level", "99999999999"}, "--level takes a level number from 1 to 50, not '99999999999'"},
        {{"--linger", "-2"}, "--linger takes a number of seconds from 0 to 86400, not '-2'"},
        {{"--linger", "1e9"}, "--linger takes a number of seconds from 0 to 86400, not '1e9'"},
        {{"--fly"}, "unknown option '--fly'"},
        {{"--overview", "o.png"}, "--overview needs --level N"},
        {{"--pad", "p.txt"}, "--pad drives a virtual game controller in a headless run: add --headless"},
        {{"--catalogue", "file:///etc/passwd"},
         "--catalogue takes an http or https address, not 'file:///etc/passwd'"},
    };
    for (const auto& [args, message] : cases) {
        // A new string for each row, so a message from the row before cannot pass for this one's.
        std::string error;
        Options::parse(args, error);
        EXPECT_EQ(error, message) << args.front();
    }
}

}  // namespace
