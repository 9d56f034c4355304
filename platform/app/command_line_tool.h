#pragma once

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

}  // namespace quenda::app
