/*
 * Turns the command line into a RunOptions, and supplies the help text and the default folder of
 * the level scripts. The parser walks the arguments once from left to right, writing each value
 * into the caller's struct as it goes, and returns a message at the first bad one. Fields filled
 * before an error therefore stay changed, and a repeated option overwrites its earlier value.
 * Rules that join several options are checked after the walk, so the order of the options does not
 * matter to them. Nothing is run or opened during parsing; the caller acts on the filled struct.
 */
#include "engine/backend/headless/options.h"

#include "engine/system/data_dirs.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace engine {

// One string literal built from adjacent pieces, so each row needs its own newline. The parser
// does not read it: a new option has to be added both here and in parse_options.
const char* usage_text() {
    return "Usage: shaadi-saga [options]\n"
           "  --headless          run without a window (fixed 1/60 s ticks, no display needed)\n"
           "  --seconds S         run S seconds of game time, then exit\n"
           "  --script FILE       play a script of touches, waits, back keys and screenshots\n"
           "  --trace FILE        write the event trace (one JSON object a line)\n"
           "  --store FILE        the settings store file (default: $XDG_DATA_HOME/shaadi-saga/store.txt)\n"
           "  --assets DIR        look up images, particles and sounds in DIR before the game's own pack\n"
           "  --seed N            seed of the shared random generator\n"
           "  --scale S           draw at S times the design size (768 x 1024; 2 gives 1536 x 2048)\n"
           "                      with the art that suits it; in the window, also the window's size\n"
           "  --screenshot FILE   save the last frame as PNG at exit\n"
           "  --dump-store        print every store key as key=value, sorted, at exit\n"
           "  --monkey N          send N random touches, drags, holds and back keys, then report\n"
           "  --monkey-tour N     the same random play spent inside each level in turn (N/15 events a\n"
           "                      level, the back key rare), reached by touch from the title screen\n"
           "  --host-video MODE   how the simulated rewarded video ends: complete, close or never\n"
           "  --verbose           also print the development log (touch points, positions) on stderr;\n"
           "                      SAGA_LOG=1 in the environment does the same\n"
           "  --check             check the options and the files they name, then exit (0 when good)\n"
           "  --autoplay          play every level by touch, from the title screen to the wedding photo\n"
           "  --screenshots DIR   with --autoplay: save each level's start, mid-way and complete pictures\n"
           "  --screenshot-width W  with --screenshots: scale the pictures down to W pixels wide\n"
           "  --cycles N          with --autoplay: play the story N times in one process (a soak)\n"
           "  --help              show this help\n"
           "Output files (--trace, --store, --screenshot) get their folder created when it is missing.\n";
}

// Also the default value of RunOptions::autoplay_scripts, so it runs whenever a RunOptions is
// created with its defaults.
std::string default_scripts_dir() {
#ifdef SAGA_SOURCE_DIR
    return SAGA_SOURCE_DIR "/scripts";  // the browser build's virtual file system
#else
    return find_data_dir("scripts");
#endif
}

namespace {
constexpr double kMaxRunSeconds = 86400;  // a day of game time

// Accepts the text only when all of it is a number: "1.5" passes, while "1.5s" and "" fail. errno
// is cleared first because strtod sets it on a range error but does not reset it on success.
// strtod also reads "inf" and "nan", so callers test isfinite themselves. out is written even when
// the result is false.
bool parse_double(const char* s, double& out) {
    char* end = nullptr;
    errno = 0;
    out = std::strtod(s, &end);
    return end != s && *end == 0 && errno == 0;
}
// The same whole-text rule in base 10: "12" passes, while "1e3" and "0x10" stop at the letter and
// are refused.
bool parse_long(const char* s, long long& out) {
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(s, &end, 10);
    return end != s && *end == 0 && errno == 0;
}
}  // namespace

std::optional<std::string> parse_options(int argc, char** argv, RunOptions& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument as the option's value and moves i past it, so the loop does not
        // read it again as an option. The word is taken even when it starts with a dash, which
        // lets "--seconds -1" reach the range check. Returns nullptr when the option is the last
        // argument.
        auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc) return nullptr;
            (void)what;
            return argv[++i];
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--check") {
            o.check = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--cycles" || a == "--screenshot-width") {
            const char* v = value(a.c_str());
            long long n = 0;
            // The upper bound also keeps the cast to int below from losing anything.
            if (!v || !parse_long(v, n) || n < 1 || n > 100000) return a + " needs a whole number >= 1";
            (a == "--cycles" ? o.cycles : o.screenshot_width) = int(n);
        } else if (a == "--dump-store") {
            o.dump_store = true;
        } else if (a == "--seconds") {
            // A negative number has to be refused because a negative RunOptions::seconds means no
            // limit; 0 is allowed.
            const char* v = value("seconds");
            // Infinity, NaN or an age of game time would never end a headless run.
            if (!v || !parse_double(v, o.seconds) || !std::isfinite(o.seconds) || o.seconds < 0 ||
                o.seconds > kMaxRunSeconds)
                return "--seconds needs a number of seconds from 0 to 86400";
        } else if (a == "--scale") {
            // The lower bound keeps a given scale apart from the default 0, which means none was
            // asked for.
            const char* v = value("scale");
            if (!v || !parse_double(v, o.scale) || !std::isfinite(o.scale) || o.scale < 0.25 || o.scale > 4)
                return "--scale needs a number from 0.25 to 4";
        } else if (a == "--seed") {
            const char* v = value("seed");
            long long n = 0;
            if (!v || !parse_long(v, n) || n < 0) return "--seed needs a whole number >= 0";
            o.seed = static_cast<std::uint64_t>(n);
            // The default seed, 1, is also a valid argument, so the flag is what tells "--seed 1"
            // from no seed at all.
            o.seed_given = true;
        } else if (a == "--monkey") {
            const char* v = value("monkey");
            long long n = 0;
            if (!v || !parse_long(v, n) || n < 1) return "--monkey needs a number of events >= 1";
            o.monkey = static_cast<long>(n);
            // Both monkey options share one count, and the last one given decides the mode:
            // "--monkey 500 --monkey-tour 300" leaves 300 events with tour set.
            o.tour = false;
        } else if (a == "--monkey-tour") {
            const char* v = value("monkey-tour");
            long long n = 0;
            if (!v || !parse_long(v, n) || n < 1) return "--monkey-tour needs a number of events >= 1";
            o.monkey = static_cast<long>(n);
            o.tour = true;
        } else if (a == "--script" || a == "--trace" || a == "--store" || a == "--assets" ||
                   a == "--screenshot" || a == "--host-video" || a == "--screenshots") {
            const char* v = value(a.c_str());
            // An empty value is refused as well, since an empty string in these fields stands for
            // an option that was not given, as the checks after the loop rely on.
            if (!v || !*v) return a + " needs a value";
            if (a == "--script") o.script = v;
            if (a == "--trace") o.trace = v;
            if (a == "--store") o.store = v;
            if (a == "--assets") o.assets = v;
            if (a == "--screenshot") o.screenshot = v;
            if (a == "--screenshots") o.screenshots = v;
            if (a == "--host-video") {
                o.host_video = v;
                if (o.host_video != "complete" && o.host_video != "close" && o.host_video != "never")
                    return "--host-video must be complete, close or never";
            }
        } else {
            return "unknown option: " + a;
        }
    }
    // The tour is covered too, because it stores its number of events in monkey.
    if (o.autoplay && (!o.script.empty() || o.monkey > 0)) return "--autoplay plays by itself: not with --script or --monkey";
    // Compares with the defaults of RunOptions, so a changed default there has to be changed here
    // too.
    if (!o.autoplay && (!o.screenshots.empty() || o.cycles != 1 || o.screenshot_width != 0))
        return "--screenshots, --screenshot-width and --cycles go with --autoplay";
    return std::nullopt;
}

}  // namespace engine
