#pragma once

#include <QStringList>
#include <QTextStream>
#include <functional>

namespace quenda::app {

// Command-line tools never need a display: fonts, images and even widgets work on Qt's offscreen
// platform. Chooses it unless the user chose a platform. Call before the Qt application is made.
void UseOffscreenPlatformUnlessSet();

// Readies a command-line tool of the suite before its Qt application is made: the offscreen
// platform (as above), and standard error kept for the tool's own errors. Qt's debug, info and
// warning messages (for example "XDG_RUNTIME_DIR not set" on a machine without a desktop
// session) are about a session the tool does not use and are dropped; its critical and fatal
// messages still reach standard error.
void PrepareCommandLineTool();

// What a tool tells of itself. Its usage text opens with the lines a misuse repeats: those that
// start with "usage:" and the indented ones that go on from them.
struct TToolInfo {
  const char* Name;
  const char* Usage;
};

// The body of a tool: its arguments after its name, standard output and standard error; the exit
// status.
using TToolBody = std::function<int(const QStringList& args, QTextStream& out, QTextStream& err)>;

// Runs a tool as every tool of the suite behaves: --help or -h prints the usage on standard
// output and --version the version, both with status 0; a TUsageError prints the reason, the
// usage lines and a pointer to --help on standard error, status 2; any other exception prints
// "NAME: reason" on standard error, status 1. What the body wrote to standard output is flushed
// before any message.
int RunTool(const TToolInfo& tool, const QStringList& args, const TToolBody& body);

}  // namespace quenda::app
