#include <unistd.h>

#include <QApplication>
#include <cstdio>
#include <string_view>
#include <vector>

#include "BrowserWarmUp.h"
#include "Unit1.h"
#include "WindowSet.h"
#include "app/democourse/DemoCourse.h"
#include "data/Unit5.h"
#include "platform/Handler.h"

namespace {

const char* const kHelp =
    "usage: textbook [--demo]\n"
    "\n"
    "The electronic textbook \"Электронный учебник\" of one course, in Russian and Kazakh.\n"
    "The course is the working directory the program starts in: the pages web/ (Russian) and\n"
    "web_kz/ (Kazakh), the videos video/1.avi ... 5.avi and the course database Base/test.db,\n"
    "which holds the question banks and the register of users.\n"
    "\n"
    "  --demo     start on your own copy of the installed demo course, made in\n"
    "             $XDG_DATA_HOME/textbook/course (~/.local/share/textbook/course) at the first\n"
    "             start; its pages follow the installed course, its database stays yours\n"
    "  --help     show this and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "Environment:\n"
    "  TEXTBOOK_DATABASE  a lab's shared course database on a PostgreSQL server, used instead\n"
    "                     of Base/test.db: postgresql://USER[:PASSWORD]@HOST[:PORT]/DATABASE\n"
    "\n"
    "Qt's -platform and -display options are taken; other arguments are ignored.\n"
    "See textbook(1); coursedb(1) is the course team's tool.\n";

// What the command line asks for. The textbook takes no options of its own beyond these, the
// package's; Qt gets only those that say where to show the windows, never one that would change
// how they look (-style, -reverse, -qwindowgeometry ...).
struct CommandLine {
    bool help = false;
    bool version = false;
    bool demo = false;
    std::vector<char*> forQt;  // argv[0], Qt's options with their values, and a closing null
    std::vector<std::string_view> ignored;
};

CommandLine readCommandLine(int argc, char* argv[]) {
    CommandLine line;
    line.forQt.push_back(argv[0]);
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        if (argument == "--help" || argument == "-h") {
            line.help = true;
        } else if (argument == "--version") {
            line.version = true;
        } else if (argument == "--demo") {
            line.demo = true;
        } else if ((argument == "-platform" || argument == "-display") && i + 1 < argc) {
            line.forQt.push_back(argv[i]);
            line.forQt.push_back(argv[++i]);
        } else {
            line.ignored.push_back(argument);
        }
    }
    line.forQt.push_back(nullptr);
    return line;
}

}  // namespace

int main(int argc, char* argv[]) {
    // Before anything can start another program: the address may hold a password.
    TakeCourseDatabaseVariable();
    CommandLine line = readCommandLine(argc, argv);
    // Said before Qt starts: neither needs a display.
    if (line.help || line.version) {
        std::fputs(line.help ? kHelp : "textbook " TEXTBOOK_VERSION "\n", stdout);
        return 0;
    }
    for (const std::string_view argument : line.ignored)
        std::fprintf(stderr, "textbook: ignoring \"%.*s\" (textbook --help lists the options)\n", int(argument.size()),
                     argument.data());

    // The browser engine refuses to start as root unless its sandbox is off; whoever runs it so
    // (a test machine, say) is told that course pages then run without it.
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        std::fputs("textbook: running as root, the browser's sandbox is off\n", stderr);
    }
    // The desktop knows the program by a plain name: its standard folders, the window manager's
    // class and the menu entry textbook.desktop, whose name is the title the menu and the task list
    // show. No display name is set: Qt would append it to every window's title.
    QApplication::setApplicationName(QStringLiteral("textbook"));
    QApplication::setApplicationVersion(QStringLiteral(TEXTBOOK_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("textbook"));
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    int qtArgc = int(line.forQt.size()) - 1;
    QApplication application(qtArgc, line.forQt.data());
    // Hiding every window does not end the program: only closing the language window does.
    application.setQuitOnLastWindowClosed(false);

    // The menu's entry starts in the user's copy of the demo course; without one there is no course.
    if (line.demo) {
        bool entered = false;
        platform::runGuarded([&entered] {
            EnterDemoCourse(QCoreApplication::applicationDirPath());
            entered = true;
        });
        if (!entered) return 1;
    }

    EnableBrowserWarmUp();
    CreateWindowSet();
    Form1->show();
    application.exec();
    DestroyWindowSet();
    // The browser profile goes with the application; no page of it may outlive it.
    ReleaseBrowserWarmUp();
    return 0;
}
