// The executable's command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace engine {

// The played level scripts of the source tree.
std::string default_scripts_dir();

struct RunOptions {
    bool headless = false;
    double seconds = -1;  // game time, then exit; < 0: no limit
    std::string script;
    std::string trace;
    std::string store;
    std::string assets;
    std::string screenshot;
    double scale = 0;  // > 0: the frame drawn at this many pixels per design unit
    std::uint64_t seed = 1;
    bool seed_given = false;
    bool dump_store = false;
    long monkey = 0;
    bool tour = false;  // with monkey: the events are spent inside each level in turn
    std::string host_video = "complete";  // complete | close | never
    bool help = false;
    bool verbose = false;  // the development log on stderr too
    bool check = false;    // check the command line and its files, then exit
    bool autoplay = false;  // play the whole story by touch
    std::string autoplay_scripts = default_scripts_dir();  // the level scripts it plays from
    std::string screenshots;  // folder for the autoplay's pictures of each level
    int screenshot_width = 0;  // > 0: the autoplay's pictures scaled down to this width
    int cycles = 1;            // autoplay runs in one process
};

// Fills opts; on a bad command line returns the message to print (exit status 2).
std::optional<std::string> parse_options(int argc, char** argv, RunOptions& opts);
const char* usage_text();

}  // namespace engine
