// quenda-pages: page files (".ppv") for users and scripts: what is in them, one page out as an
// EMF file, EMF files packed into a page file, one page drawn as a PNG image, every page as a
// multi-page TIFF file or a PDF file, printed on a printer; and the printers there are.

#include <QGuiApplication>
#include <QTextStream>
#include <exception>
#include <map>

#include "platform/app/command_line_tool.h"
#include "preview/tool/pages_commands.h"

namespace {

const char* const kUsage =
    "Usage: quenda-pages info FILE\n"
    "  or:  quenda-pages extract FILE PAGE -o OUT.emf\n"
    "  or:  quenda-pages pack -o FILE [--size W H] [--landscape] PAGE.emf...\n"
    "  or:  quenda-pages render FILE PAGE -o OUT.png [--dpi N]\n"
    "  or:  quenda-pages tiff FILE -o OUT.tif [--dpi N]\n"
    "  or:  quenda-pages pdf FILE -o OUT.pdf\n"
    "  or:  quenda-pages print FILE [--printer NAME] [--pages LIST] [--wait]\n"
    "  or:  quenda-pages printers\n"
    "W and H are the paper's width and height as shown, in hundredths of a millimetre\n"
    "(A4 portrait when not given); PAGE counts from 1. N is from 1 to 1200; render draws at 96\n"
    "dots per inch and tiff at each page's own resolution when it is not given. LIST is like\n"
    "3,1,3 or 2-5 (all pages when not given); print uses the system's default printer when\n"
    "--printer is not given, and printers marks it. print says the spooler's request id of the\n"
    "job; --wait waits until the job has ended and says how.\n";

// Printing reports its progress on standard error, beside the tool's messages.
int PrintWithProgress(const QStringList& args, QTextStream& out) {
  QTextStream progress(stderr);
  return quenda::preview::tool::PrintCommand(args, out, progress);
}

}  // namespace

int main(int argc, char* argv[]) {
  // Drawing text needs a GUI application, never a display: the tool draws only into images.
  quenda::app::PrepareCommandLineTool();
  QGuiApplication application(argc, argv);
  using namespace quenda::preview::tool;
  const std::map<QString, int (*)(const QStringList&, QTextStream&)> commands{
      {"info", InfoCommand},        {"extract", ExtractCommand},  {"pack", PackCommand},
      {"render", RenderCommand},    {"tiff", TiffCommand},        {"pdf", PdfCommand},
      {"print", PrintWithProgress}, {"printers", PrintersCommand}};
  return quenda::app::RunTool({"quenda-pages", kUsage}, QGuiApplication::arguments().mid(1),
                              [&commands](QStringList args, QTextStream& out, QTextStream&) {
                                const QString name = args.isEmpty() ? QString() : args.takeFirst();
                                const auto command = commands.find(name);
                                if (command == commands.end()) {
                                  quenda::app::RefuseCommand(name);
                                }
                                return command->second(args, out);
                              });
}
