// ---- the window program's command line ------------------------------------------------------
#include "app/command_line.h"

#include <cstdio>
#include <cstring>

namespace velmora {

namespace {

constexpr const char* kUsage =
    "Usage: velmora [--view FILE] [--trace FILE]\n"
    "The operating program for the colour sensor.\n\n"
    "Options:\n"
    "  --view FILE    open the record file FILE in the viewer alone, without the main\n"
    "                 window and the sensor (also --view=FILE)\n"
    "  --trace FILE   append every frame sent and received to FILE (also --trace=FILE;\n"
    "                 without it, the file named by VELMORA_TRACE)\n"
    "  -h, --help     print this help and exit\n"
    "Qt's own options, such as -platform NAME and -style NAME, are accepted too.\n";

// Qt's own options, taken out of the command line by QApplication; Qt also takes them with
// two dashes. Those of the first list take a value, as the next argument or after '='.
constexpr const char* kQtValueOptions[] = {
    "platform",    "platformpluginpath", "platformtheme", "plugin",     "qwindowgeometry",
    "qwindowicon", "qwindowtitle",       "style",         "stylesheet", "session",
    "display",     "geometry",           "title",         "name",       "qmljsdebugger"};
// These are compared whole, so "-sync=1" matches nothing here and ends as an unknown option.
constexpr const char* kQtFlagOptions[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

// Value means the value is the next argument, which the caller must skip; ValueGiven already
// carries it after '=', so nothing is skipped.
enum class Kind { Unknown, Flag, Value, ValueGiven };

// What `name` (the option without its dashes) is among Qt's.
Kind qtOption(const char* name) {
    for (const char* o : kQtFlagOptions)
        if (std::strcmp(name, o) == 0) return Kind::Flag;
    for (const char* o : kQtValueOptions) {
        // One name can begin another, so the character after the match decides: "platformtheme"
        // also matches "platform", but name[8] is 't', and the search goes on to the longer entry.
        // With "style=x", name[5] is '=' and the result is ValueGiven.
        const size_t n = std::strlen(o);
        if (std::strncmp(name, o, n) != 0) continue;
        if (name[n] == '\0') return Kind::Value;
        if (name[n] == '=') return Kind::ValueGiven;
    }
    return Kind::Unknown;
}

// `format` must hold exactly one %s, which `what` fills.
int wrong(const char* format, const char* what) {
    std::fputs("velmora: ", stderr);
    std::fprintf(stderr, format, what);
    std::fputs("\n", stderr);
    std::fputs(kUsage, stderr);
    return kExitUsage;
}

}  // namespace

// Arguments are judged from left to right and the first decisive one wins: "--help --bogus" prints
// the usage and returns 0, while "--bogus --help" returns kExitUsage.
int CheckCommandLine(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (std::strcmp(a, "--view") == 0 || std::strcmp(a, "--trace") == 0) {
            if (i + 1 >= argc) return wrong("%s needs a FILE", a);
            // The file name is skipped unexamined, so one starting with a dash is accepted too.
            ++i;
            continue;
        }
        // 7 and 8 are the lengths of the two prefixes. An empty name passes here, and the readers
        // in main.cpp then open nothing.
        if (std::strncmp(a, "--view=", 7) == 0 || std::strncmp(a, "--trace=", 8) == 0) continue;
        if (a[0] != '-' || a[1] == '\0') return wrong("unexpected argument %s", a);
        // A lone "-" was refused above; "--" leaves an empty name, which qtOption reports as
        // Unknown.
        const Kind k = qtOption(a + (a[1] == '-' ? 2 : 1));
        if (k == Kind::Unknown) return wrong("unknown option %s", a);
        if (k == Kind::Value) {
            if (i + 1 >= argc) return wrong("%s needs a value", a);
            ++i;
        }
    }
    return -1;
}

}  // namespace velmora
