/*
 * Turns the command-line words into an Options record or an error text. ParseOptions walks the
 * arguments once, checks each value as it is read and returns at the first bad one. Rules that
 * span several flags, the clash of --frames with --seconds and the conversion of seconds to a
 * frame limit, wait until the loop is over, so the order of those flags does not matter.
 */
#include "apps/vaultline/RunnerOptions.h"

#include <charconv>
#include <cmath>

#include "engine/text/Excerpt.h"
#include "engine/text/NumberFormat.h"

namespace vl::runner {
namespace {

// Accepts only a string that is a number to its last character: "12x" stops at the x and fails,
// and a value too large for long long sets ec. Since from_chars skips nothing, a leading space or
// plus sign fails too. On failure out may still have been written, as with the 12 here.
bool ParseInt(const std::string& s, long long& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && !s.empty();
}

// Reports failure by its result, although std::stod throws on text that is no number or is out of
// range. The used count rejects trailing text, such as "1.5s" where 3 of 4 characters are read,
// and isfinite rejects "inf" and "nan", which stod accepts.
bool ParseDouble(const std::string& s, double& out) {
    if (s.empty()) return false;
    try {
        std::size_t used = 0;
        out = std::stod(s, &used);
        return used == s.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

}  // namespace

// The text ends in a newline, so callers add none. Its frame maximum and the 0.25 s of --trace are
// typed by hand and must be changed along with kMaxFrames and CharacterTrace::kInterval.
std::string Usage() {
    return "usage: vaultline [options]\n"
           "  --frames N          run N frames (at most 2000000000), then quit\n"
           "  --seconds S         run S seconds of game time (frames of --dt, as many as --frames takes)\n"
           "  --dt SECONDS        frame time (default 1/60)\n"
           "  --realtime          pace frames to the wall clock\n"
           "  --seed N            seed of the random generator (default: from the clock)\n"
           "  --data-dir DIR      where the store lives (default $XDG_DATA_HOME/vaultline\n"
           "                      or ~/.local/share/vaultline, else ./vaultline-data)\n"
           "  --scene NAME|INDEX  start in this scene of the build list instead of scene 0\n"
           "  --assets DIR        the assets folder (default: the bundled one)\n"
           "  --events FILE       write analytics, attribution, ad and scene events as JSON lines\n"
           "  --sdk FILE          scenario for the simulated platform SDKs\n"
           "  --remote FILE       remote configuration values\n"
           "  --input FILE        script of timed touches and keys (JSON lines)\n"
           "  --log-level LEVEL   info, warning, error, exception or none (default info)\n"
           "  --trace NAME        every 0.25 s of game time, and when its ability changes, it dies or\n"
           "                      revives, print the object NAME's position, yaw, grounded flag,\n"
           "                      current ability and death flag (repeat the flag for more objects)\n"
           "  --help              this text\n"
           "Without --frames or --seconds the game runs until it quits.\n";
}

// On an error the options read so far stay in the result and frameLimit may be unset, so callers
// must test error before using them.
ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next word whatever it looks like, even one starting with dashes. It advances
        // the loop's own i, so that word is not then read as an option.
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size()) {
                r.error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            // Parsing goes on after this flag, so a bad option later in the line still ends in an
            // error.
            o.help = true;
        } else if (a == "--realtime") {
            o.realtime = true;
        } else if (a == "--frames") {
            if (!value(v)) return r;
            long long n;
            // ParseInt must come first: n has no value until it succeeds. kMaxFrames is below the
            // largest 32-bit int, so the cast below keeps the number whole.
            if (!ParseInt(v, n) || n < 0 || n > kMaxFrames) {
                r.error =
                    "--frames: not a frame count (0 to " + std::to_string(kMaxFrames) + "): " + Excerpt(v);
                return r;
            }
            o.frames = static_cast<int>(n);
        } else if (a == "--seconds") {
            if (!value(v)) return r;
            double s;
            if (!ParseDouble(v, s) || s < 0) {
                r.error = "--seconds: not a number of seconds: " + Excerpt(v);
                return r;
            }
            o.seconds = s;
        } else if (a == "--dt") {
            if (!value(v)) return r;
            double s;
            // The frame loop steps in float: a time that rounds to zero there would be no step at all.
            if (!ParseDouble(v, s) || s <= 0 || s > 1 || static_cast<float>(s) <= 0.0f) {
                r.error = "--dt: must be a frame time in (0, 1] seconds: " + Excerpt(v);
                return r;
            }
            // Stays a double for the frame limit and the wall-clock pacing; the frame loop gets a
            // float copy.
            o.dt = s;
        } else if (a == "--seed") {
            if (!value(v)) return r;
            long long n;
            // The upper bound is the largest 32-bit unsigned value, so the cast below drops no
            // bits.
            if (!ParseInt(v, n) || n < 0 || n > 0xFFFFFFFFLL) {
                r.error = "--seed: not a seed (0..4294967295): " + Excerpt(v);
                return r;
            }
            o.seed = static_cast<std::uint32_t>(n);
        } else if (a == "--log-level") {
            if (!value(v)) return r;
            // main ignores the result of Logger::ParseLevel, so an unknown name has to be stopped
            // here.
            if (v != "info" && v != "warning" && v != "error" && v != "exception" && v != "none") {
                r.error = "--log-level: unknown level: " + Excerpt(v);
                return r;
            }
            o.logLevel = v;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return r;
        } else if (a == "--scene") {
            if (!value(o.scene)) return r;
        } else if (a == "--assets") {
            if (!value(o.assetsDir)) return r;
        } else if (a == "--events") {
            if (!value(o.eventsFile)) return r;
        } else if (a == "--sdk") {
            if (!value(o.sdkFile)) return r;
        } else if (a == "--remote") {
            if (!value(o.remoteFile)) return r;
        } else if (a == "--input") {
            if (!value(o.inputFile)) return r;
        } else if (a == "--trace") {
            if (!value(v)) return r;
            if (v.empty()) {
                r.error = "--trace: needs the name of an object";
                return r;
            }
            o.traces.push_back(v);
        } else {
            r.error = "unknown option: " + Excerpt(a);
            return r;
        }
    }
    // Tests whether the flags were given, not their values, so --frames 0 still clashes with
    // --seconds.
    if (o.frames && o.seconds) {
        r.error = "--frames and --seconds cannot both be given";
        return r;
    }
    if (o.frames) o.frameLimit = *o.frames;
    // Done after the loop because --dt may follow --seconds. The count rounds to the nearest
    // frame: 2 s at 1/60 gives floor(120.5) = 120, while 0.005 s gives floor(0.8) = 0.
    if (o.seconds) {
        // Checked as a double before any conversion: 1e30 s, or 1 s of 1e-30 s frames, is past every
        // integer and would wrap to a negative limit, read as none.
        const double frames = std::floor(*o.seconds / o.dt + 0.5);
        // A quotient that overflows to infinity fails this test too, so the cast below only sees
        // values that fit.
        if (!(frames <= static_cast<double>(kMaxFrames))) {
            r.error = "--seconds: " + ToString(*o.seconds) + " s in frames of " + ToString(o.dt) +
                      " s is more than the " + std::to_string(kMaxFrames) + " frames a run may take";
            return r;
        }
        o.frameLimit = static_cast<long long>(frames);
    }
    return r;
}

}  // namespace vl::runner
